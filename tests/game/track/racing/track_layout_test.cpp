#include "engine/physics/rigidbody.h"
#include "engine/scene/node.h"
#include "game/track/level/level_object.h"
#include "game/track/level/level_root.h"
#include "game/track/racing/racing_manager.h"
#include "game/track/racing/tokens_manager.h"
#include "game/track/racing/track.h"
#include "game/track/racing/vehicle_track_data.h"
#include "game/track/road/token.h"
#include "game/track/vehicles/inputs/vehicle_ai_base.h"
#include "game/track/vehicles/simple/vehicle_physics_simple.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// A stem of 20 that forks into parallel branches of 80 and 100, which meet again on two last straights of 20.
class ForkedTrack : public ::testing::Test {
 protected:
  ForkedTrack() {
    Token::ResetUniqueIds();
    level = world->CreateNode("Level");
    level->SetActive(false);
    root = level->Add<LevelRoot>();
    level->Add<TokensManager>();
    engine::Node* circuit = world->CreateNode("Circuit", level);
    track = circuit->Add<Track>();
    stem = AddToken(circuit, "Stem", {0, 0, 0}, 20);
    shortWay = AddToken(circuit, "Short", {-10, 0, 20}, 80);
    longWay = AddToken(circuit, "Long", {10, 0, 20}, 100);
    last = AddToken(circuit, "Last", {0, 0, 120}, 20);
    end = AddToken(circuit, "End", {0, 0, 140}, 20);
    // The longer way is listed first, so the walk takes the shorter one first and reaches the straights through it.
    Link(stem, longWay);
    Link(stem, shortWay);
    Link(shortWay, last);
    Link(longWay, last);
    Link(last, end);
    for (Token* token : {stem, shortWay, longWay, last, end}) {
      auto* node = world->CreateNode(token->GetNode()->GetName() + "Branch", circuit)->Add<BranchNode>();
      node->startToken = node->endToken = token;
    }
    engine::Node* grid = world->CreateNode("Grid", circuit);
    grid->SetPosition({0, 0, 5});
    track->startTransforms.emplace_back(grid);
    level->SetActive(true);
    root->Initialize();
    track->Build();
  }

  Token* AddToken(engine::Node* parent, const std::string& name, engine::Vec3 at, float length) {
    engine::Node* node = world->CreateNode(name, parent);
    node->SetPosition(at);
    auto* token = node->Add<Token>();
    token->lengthOrRadius = length;
    token->width = 10;
    node->Add<LevelObject>()->Category("tokens");
    return token;
  }
  static void Link(Token* from, Token* to) {
    from->nextLinks.emplace_back(to);
    to->prevLinks.emplace_back(from);
  }
  const KVX::Racing::TrackBranch& BranchOf(const Token* token) const {
    return track->GetNodeFromBranch(token->TrackBranch())->Branch();
  }

  engine::testing::TestWorld world;
  engine::Node* level = nullptr;
  LevelRoot* root = nullptr;
  Track* track = nullptr;
  Token *stem = nullptr, *shortWay = nullptr, *longWay = nullptr, *last = nullptr, *end = nullptr;
};

TEST_F(ForkedTrack, ParallelWaysSpanTheSameDistanceAndTheNextBranchStartsAfterTheScaledOne) {
  EXPECT_FLOAT_EQ(BranchOf(shortWay).LengthScale(), 1.25f);
  EXPECT_FLOAT_EQ(BranchOf(longWay).LengthScale(), 1);
  EXPECT_FLOAT_EQ(BranchOf(shortWay).startLength, 20);
  EXPECT_FLOAT_EQ(BranchOf(last).startLength, 120);
  EXPECT_FLOAT_EQ(BranchOf(end).startLength, 140);
  EXPECT_FLOAT_EQ(track->Length(), 160);
  EXPECT_FLOAT_EQ(track->GetStartOffset(), 5);
}

TEST_F(ForkedTrack, TheTokenSearchCountsEdgesWalksBreadthFirstAndKeepsAVehiclesPlaceOffTheTrack) {
  TokensManager* tokens = TokensManager::Instance();
  ASSERT_NE(tokens, nullptr);
  // The corner where the stem's end edge meets the short way's side edge lies on both.
  const KVX::Math::KVXVector3 corner(-5, 0, 20);
  const std::vector<TokensManager::TokenHit> both = tokens->GetTokens(corner, stem);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0].token.Get(), stem);
  EXPECT_FLOAT_EQ(both[0].longitudinal, 1);
  EXPECT_FLOAT_EQ(both[0].trasversal, -1);
  EXPECT_EQ(both[1].token.Get(), shortWay);
  EXPECT_FLOAT_EQ(both[1].longitudinal, 0);
  TokensManager::TokenHit hit;
  ASSERT_TRUE(tokens->GetToken(corner, last, hit));
  EXPECT_EQ(hit.token.Get(), shortWay) << "from the last straight the short way is nearer than the stem";
  EXPECT_TRUE(tokens->GetTokens({0, 0, 20.01f}, stem).empty()) << "past the end edge by more than the tolerance";
  EXPECT_FALSE(tokens->GetToken({0, 0, 20.01f}, stem, hit));
  EXPECT_EQ(hit.token.Get(), nullptr);

  // An apron beyond the end belongs to no branch: a car on it follows its token but keeps its track place.
  engine::Node* apronNode = world->CreateNode("Apron", level);
  apronNode->SetPosition({0, 0, 160});
  auto* apron = apronNode->Add<Token>();
  apron->lengthOrRadius = 20;
  apron->width = 10;
  apron->OnMove();
  Link(end, apron);
  auto* car = world->CreateNode("Car", level)->Add<VehicleTrackData>();
  car->GetNode()->SetPosition({2, 0, 5});
  car->UpdateTrackData();
  ASSERT_EQ(car->GetToken(), stem);
  EXPECT_FLOAT_EQ(car->TrackPosition(), 5);
  car->GetNode()->SetPosition({-1, 0, 170});
  car->UpdateTrackData();
  EXPECT_EQ(car->GetToken(), apron);
  EXPECT_FLOAT_EQ(car->Longitudinal(), 0.5f);
  EXPECT_EQ(car->TrackBranch(), stem->TrackBranch());
  EXPECT_FLOAT_EQ(car->TrackPosition(), 5);
  car->GetNode()->SetPosition({100, 0, 100});
  car->UpdateTrackData();
  EXPECT_FALSE(car->IsOnToken());
  EXPECT_EQ(car->TrackBranch(), stem->TrackBranch()) << "off every token the last place stays";
}

/// A simple vehicle's coefficients as the AI reads them, with aerodynamic drag set to nothing.
class AIFormulas : public ::testing::Test {
 protected:
  AIFormulas() {
    car = world->CreateNode("Car");
    car->Add<engine::Rigidbody>()->SetMass(100);
    physics = car->Add<VehiclePhysicsSimple>();
    physics->ResetPhysics();
    physics->friction = 0;
    physics->gravity = 10;
    ai = car->Add<VehicleAIBase>();
  }
  engine::testing::TestWorld world;
  engine::Node* car = nullptr;
  VehiclePhysicsSimple* physics = nullptr;
  VehicleAIBase* ai = nullptr;
};

TEST_F(AIFormulas, WithoutDragTheBrakingDistanceIsPlainBrakingAndAStraightHasNoRealLimit) {
  // 30 down to 10 at 10 x 0.5: (900 - 100) / 10.
  EXPECT_FLOAT_EQ(ai->GetBrakeDistance(30, 10, 0.5f), 80);
  // No token under the car counts as a straight of radius 10000.
  EXPECT_NEAR(ai->GetLimitSpeed(nullptr, 3), std::sqrt(10000.0f * 10 * 3), 0.01f);
  // Two below the limit asks 0.5 x (0.5 x skill + 0.7); the output moves at most 5 per second toward it.
  const float step = world->Time().FixedDelta() * 5;
  EXPECT_FLOAT_EQ(ai->ComputeThrottle(0, 0, 0.5f), step);
  EXPECT_FLOAT_EQ(ai->ComputeThrottle(0.6f, 0, 0.5f), 0.6f);
  EXPECT_FLOAT_EQ(ai->ComputeThrottle(0.6f, 1, 0), 0.6f - step);
}

}  // namespace
