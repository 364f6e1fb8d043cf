#pragma once

#include "engine/render/mesh_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/track/road/neverending_block.h"
#include "game/track/road/neverending_block_link.h"
#include "game/track/road/neverending_object.h"
#include "game/track/road/neverending_player.h"
#include "game/track/road/neverending_track_modified.h"
#include "game/track/road/token.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace track_testing {

using Layer = NeverendingBlock::Layer;

/// A straight block of one token along +z, with an entry at its origin and an exit at its end, and one road object
/// (with a child of its own) in layer 0.
struct BlockSpec {
  std::string name = "Block";
  float length = 50;
  std::vector<Layer> layers{Layer{"Layer", 0, 0, 100}};
  NeverendingBlock::Frequency frequency = NeverendingBlock::Frequency::Lowest;
  NeverendingBlock::CacheSize cacheSize = NeverendingBlock::CacheSize::Small;
  bool excludeFromRelax = false;
};

/// A world with a template shelf, a runner on a car tagged "Player", and a streamer built from the ambients given.
class RoadFixture : public ::testing::Test {
 protected:
  RoadFixture() {
    Token::ResetUniqueIds();
    shelf = world->CreateNode("Templates");
    shelf->SetActive(false);
    car = world->CreateNode("Car");
    car->SetTag(engine::Name("Player"));
    runner = car->Add<NeverendingPlayer>();
  }

  NeverendingBlock* MakeBlock(const BlockSpec& spec) {
    engine::Node* root = world->CreateNode(spec.name, shelf);
    auto* block = root->Add<NeverendingBlock>();
    block->frequency = spec.frequency;
    block->cacheSize = spec.cacheSize;
    block->excludeFromRelax = spec.excludeFromRelax;
    block->layers = spec.layers;
    engine::Node* tokenNode = world->CreateNode("Token", root);
    auto* token = tokenNode->Add<Token>();
    token->lengthOrRadius = spec.length;
    block->firstToken = token;
    block->links.push_back(AddLink(root, "Entry", 0));
    block->links.push_back(AddLink(root, "Exit", spec.length));
    engine::Node* prop = world->CreateNode("Prop", root);
    prop->Add<NeverendingObject>()->layersMask = 1;
    // A part it shows and hides by the block's layer.
    world->CreateNode("Lamp", prop)->Add<engine::MeshRenderer>();
    return block;
  }

  /// A block whose single token forks into two paths of `branchLength`, each ending at an exit.
  NeverendingBlock* MakeFork(float length, float branchLength) {
    NeverendingBlock* block = MakeBlock({.name = "Fork", .length = length});
    engine::Node* root = block->GetNode();
    block->links.pop_back();
    Token* stem = block->firstToken.Get();
    for (int side = 0; side < 2; ++side) {
      const float x = side == 0 ? -10.0f : 10.0f;
      engine::Node* node = world->CreateNode(side == 0 ? "Left" : "Right", root);
      node->SetLocalPosition({x, 0, length});
      auto* path = node->Add<Token>();
      path->lengthOrRadius = branchLength;
      stem->nextLinks.push_back(path);
      NeverendingBlockLink* exit = AddLink(root, side == 0 ? "ExitLeft" : "ExitRight", length + branchLength, x);
      exit->firstBranchToken = path;
      block->links.push_back(exit);
    }
    return block;
  }

  /// Adds the streamer on "Track" with the given ambients, then lets it build its caches.
  NeverendingTrackModified* MakeStreamer(std::vector<NeverendingTrackModified::AmbientData> ambients) {
    engine::Node* trackNode = world->CreateNode("Track");
    trackNode->SetActive(false);
    streamer = trackNode->Add<NeverendingTrackModified>();
    streamer->ambientsBlockList = std::move(ambients);
    streamer->minDistance = 120;
    streamer->distForDeletion = 30;
    trackNode->SetActive(true);
    return streamer;
  }

  NeverendingTrackModified::AmbientData Ambient(torvane::AmbientName id, std::vector<NeverendingBlock*> blocks,
                                                NeverendingBlock* opening = nullptr,
                                                NeverendingBlock* closing = nullptr) {
    NeverendingTrackModified::AmbientData data;
    data.ambientId = id;
    for (NeverendingBlock* block : blocks) data.blocks.emplace_back(block);
    data.firstAmbientBlock = opening;
    data.lastAmbientBlock = closing;
    return data;
  }

  /// The placed blocks of the first branch, head first.
  std::vector<NeverendingBlock*> Placed() const {
    std::vector<NeverendingBlock*> placed;
    const auto& branch = streamer->FirstBranch();
    for (auto node = branch ? branch->head : nullptr; node; node = node->next) placed.push_back(node->component.Get());
    return placed;
  }

  /// The template a placed instance was cloned from, by name.
  static std::string NameOf(const NeverendingBlock* block) { return block ? block->GetNode()->GetName() : "none"; }

  void DriveTo(float z, int frames = 1) {
    const float start = car->Position().z;
    for (int i = 1; i <= frames; ++i) {
      car->SetPosition({0, 0, start + (z - start) * i / frames});
      world.Step();
    }
  }

  engine::testing::TestWorld world;
  engine::Node* shelf = nullptr;
  engine::Node* car = nullptr;
  NeverendingPlayer* runner = nullptr;
  NeverendingTrackModified* streamer = nullptr;

 private:
  NeverendingBlockLink* AddLink(engine::Node* root, const char* name, float z, float x = 0) {
    engine::Node* node = world->CreateNode(name, root);
    node->SetLocalPosition({x, 0, z});
    return node->Add<NeverendingBlockLink>();
  }
};

}  // namespace track_testing
