/*
 * Checks the cell tree in which a level files its objects by their boxes, and the queries that
 * search it by box, category and layer mask. Place makes an object and notes its size; Build then
 * initializes the root and hands out the boxes, so a test places its objects first and calls Build
 * before it asks for cells. The moving object uses neither and is followed through a frame step.
 */
#include "game/track/level/level_root.h"
#include "engine/scene/node.h"
#include "game/track/level/level_object.h"
#include "support/test_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using engine::testing::TestWorld;
using KVX::Math::KVXBounds;
using KVX::Math::KVXVector3;

class LevelIndex : public ::testing::Test {
 protected:
  void SetUp() override {
    root = world->CreateNode("Level")->Add<LevelRoot>();
    root->worldBoundsMin = {-100, -10, -100};
    root->worldBoundsMax = {100, 10, 100};
    root->layersName = {"Road", "Props", "Cars"};
  }
  LevelObject* Place(const char* name, KVXVector3 centre, KVXVector3 size, const char* category, int mask) {
    engine::Node* node = world->CreateNode(name, root->GetNode());
    auto* object = node->Add<LevelObject>();
    object->Category(category);
    object->LayersMask(mask);
    node->SetPosition(centre);
    sizes.emplace_back(object, size);
    return object;
  }
  void Build() {
    root->Initialize();
    for (auto [object, size] : sizes) object->Bounds(KVXBounds(object->GetNode()->Position(), size));
  }
  TestWorld world;
  LevelRoot* root = nullptr;
  std::vector<std::pair<LevelObject*, KVXVector3>> sizes;
};

TEST_F(LevelIndex, AnObjectStraddlingTwoQuartersSitsInTheirCommonParent) {
  // Spans x from -1 to 1 but z only from -51 to -49, so it crosses one dividing line and lies in
  // two quarters.
  LevelObject* straddling = Place("straddling", {0, 0, -50}, {2, 2, 2}, "", 1);
  LevelObject* small = Place("small", {-90, 0, -90}, {1, 1, 1}, "", 1);
  Build();
  EXPECT_EQ(straddling->Cell(), root->RootCell()) << "x = 0 divides the root's quarters";
  EXPECT_NE(small->Cell(), root->RootCell());
  EXPECT_TRUE(small->Cell()->Children().empty()) << "a small box reaches a leaf";
}

TEST_F(LevelIndex, QueriesFilterByBoxCategoryAndLayerMask) {
  LevelObject* coin = Place("coin", {10, 0, 10}, {1, 1, 1}, "bonus", 2);
  LevelObject* car = Place("car", {-40, 0, 60}, {2, 2, 4}, "car", 4);
  LevelObject* gantry = Place("gantry", {10, 0, 12}, {18, 4, 1}, "", 1 | 2);
  Build();
  // The box reaches from -5 to 25 in x and z. The gantry, 11.5 to 12.5 in z, is inside; the car at
  // x = -40 is not.
  EXPECT_THAT(root->Query(KVXBounds({10, 0, 10}, {30, 5, 30})), ::testing::UnorderedElementsAre(coin, gantry));
  EXPECT_THAT(root->Query(KVXBounds({0, 0, 0}, {400, 40, 400})), ::testing::UnorderedElementsAre(coin, car, gantry));
  EXPECT_THAT(root->Query(std::string("car")), ::testing::ElementsAre(car));
  // One shared bit is enough: the gantry's mask of 3 holds bit 2, the car's 4 does not.
  EXPECT_THAT(root->Query(2), ::testing::UnorderedElementsAre(coin, gantry));
  EXPECT_TRUE(root->Query(0).empty()) << "mask 0 matches nothing";
  EXPECT_EQ(root->Query(-1).size(), 3u) << "mask -1 is no filter";
}

TEST_F(LevelIndex, LayersGetBitsInOrderAndMovingObjectsFollowTheirBounds) {
  auto* mover = world->CreateNode("mover", root->GetNode())->Add<MovableLevelObject>();
  mover->GetNode()->SetPosition({-90, 0, -90});
  root->Initialize();
  EXPECT_EQ(root->Layers().Names().size(), 3u);
  // A separate registry, so its bits start at 1 whatever the level's root has registered.
  KVX::Level::Layers fresh;
  EXPECT_EQ(fresh.Register("a"), 1);
  EXPECT_EQ(fresh.Register("b"), 2);
  EXPECT_EQ(fresh.Register("c"), 4);
  KVX::Level::LevelCell* before = mover->Cell();
  mover->GetNode()->SetPosition({90, 0, 90});
  world.Step();
  EXPECT_NE(mover->Cell(), before);
  EXPECT_THAT(root->Query(KVXBounds({90, 0, 90}, {2, 2, 2})), ::testing::ElementsAre(mover));
  // After the one step this still gives the place before the move.
  EXPECT_EQ(mover->PrevLocalToWorld().position(), KVXVector3(-90, 0, -90));
}

}  // namespace
