/*
 * Checks how a chain of block containers keeps its neighbours, its token links and its layout in
 * step. The fixture builds three containers and links them. One test turns the first and has the
 * others laid out after it, the other takes the middle one out and inserts a new one in the gap.
 */
#include "engine/scene/node.h"
#include "game/track/environment/racing_block.h"
#include "game/track/racing/racing_block_container.h"
#include "game/track/road/token.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace {

/// Three racing blocks of one 20-long straight each, chained in containers.
class BlockChain : public ::testing::Test {
 protected:
  BlockChain() {
    for (int i = 0; i < 3; ++i) {
      engine::Node* node = world->CreateNode("Container" + std::to_string(i));
      auto* container = node->Add<RacingBlockContainer>();
      auto* block = node->Add<RacingBlock>();
      auto* token = world->CreateNode("Token", node)->Add<Token>();
      token->lengthOrRadius = 20;
      // With a single token, a block is entered and left through the same one.
      block->firstToken = block->lastToken = token;
      container->block = block;
      containers.push_back(container);
      tokens.push_back(token);
    }
    // The middle container is linked from both sides, once by SetNext and once by SetPrevious, so
    // both setters must fill in the other end and the tokens.
    containers[0]->SetNext(containers[1]);
    containers[2]->SetPrevious(containers[1]);
  }

  engine::testing::TestWorld world;
  std::vector<RacingBlockContainer*> containers;
  std::vector<Token*> tokens;
};

TEST_F(BlockChain, LinksTokensAndLaysEachBlockOnTheEndOfTheOneBefore) {
  ASSERT_EQ(tokens[0]->nextLinks.size(), 1u);
  EXPECT_EQ(tokens[0]->nextLinks[0], tokens[1]);
  EXPECT_EQ(tokens[2]->prevLinks[0], tokens[1]);
  // A yaw of 90 turns forward from +Z to +X, so blocks 20 long start at x = 20 and x = 40.
  containers[0]->GetNode()->SetEulerAngles({0, 90, 0});
  tokens[0]->OnMove();
  containers[0]->MoveNextBlocks();
  EXPECT_NEAR(glm::length(containers[1]->GetNode()->Position() - engine::Vec3(20, 0, 0)), 0, 1e-3f);
  EXPECT_NEAR(glm::length(containers[2]->GetNode()->Position() - engine::Vec3(40, 0, 0)), 0, 1e-3f);
  EXPECT_NEAR(glm::dot(containers[2]->GetNode()->Forward(), engine::Vec3(1, 0, 0)), 1, 1e-4f);
}

TEST_F(BlockChain, RemovingAContainerJoinsItsNeighboursAndDropsItsTokenLinks) {
  containers[1]->Remove();
  EXPECT_EQ(containers[0]->Next(), containers[2]);
  EXPECT_EQ(containers[2]->Prev(), containers[0]);
  // The containers close the gap, but token 0 is not linked on to token 2.
  EXPECT_TRUE(tokens[0]->nextLinks.empty());
  EXPECT_TRUE(tokens[1]->prevLinks.empty());
  EXPECT_TRUE(tokens[1]->nextLinks.empty());
  engine::Node* inserted = containers[0]->InsertAfter();
  EXPECT_EQ(containers[0]->Next(), inserted->Get<RacingBlockContainer>());
  EXPECT_EQ(inserted->Get<RacingBlockContainer>()->Next(), containers[2]);
  EXPECT_EQ(inserted->GetName(), "BlockNode");
}

}  // namespace
