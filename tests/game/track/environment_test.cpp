#include "engine/render/material.h"
#include "engine/scene/node.h"
#include "game/track/environment/tex_shift_manager.h"
#include "game/track/vehicles/vehicle_utils.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TexShift, ScrollsSharedMaterialsByTheClockInStepsOrSmoothlyAndResetsThemAtTheEnd) {
  engine::testing::TestWorld world;
  auto stepped = std::make_shared<engine::Material>();
  auto smooth = std::make_shared<engine::Material>();
  auto flat = std::make_shared<engine::Material>();
  flat->textureScale = engine::Vec2(1, 0);
  engine::Node* node = world->CreateNode("Scroller");
  node->SetActive(false);
  auto* manager = node->Add<TexShiftManager>();
  manager->texShiftDescs = {{stepped, 0.5f, {0.25f, 0}, false}, {smooth, 0.5f, {0.25f, 0}, true}};
  node->SetActive(true);
  manager->AddMaterial(flat, 1, {-0.3f, 0.5f}, true);
  world.Step(60, 0.02);  // 1.2 s
  EXPECT_NEAR(stepped->textureOffset.x, 0.5f, 1e-4f);
  EXPECT_NEAR(smooth->textureOffset.x, 0.6f, 1e-3f);
  EXPECT_NEAR(flat->textureOffset.x, 0.64f, 1e-3f) << "a negative shift wraps into [0, 1)";
  EXPECT_EQ(flat->textureOffset.y, 0) << "no scale along y, no offset";
  manager->RemoveMaterial(smooth);
  EXPECT_EQ(smooth->textureOffset, engine::Vec2(0, 0));
  world->DestroyNow(node);
  EXPECT_EQ(stepped->textureOffset, engine::Vec2(0, 0));
  EXPECT_EQ(TexShiftManager::Instance(), nullptr);
}

TEST(VehicleUtils, BuildsCurvesWithFreeLinearOrSmoothedTangents) {
  using KVX::Racing::VehicleUtils;
  const std::vector<engine::Keyframe> keys{{0, 0, 5, 5}, {10, 10, 0, 0}, {20, 0, 0, 0}};
  const engine::Curve free = VehicleUtils::CreateCurve(keys, VehicleUtils::CurveSmooth::Free);
  EXPECT_FLOAT_EQ(free.Keys()[0].outTangent, 5);
  const engine::Curve linear = VehicleUtils::CreateCurve(keys, VehicleUtils::CurveSmooth::Linear);
  EXPECT_FLOAT_EQ(linear.Keys()[0].inTangent, 1);
  EXPECT_FLOAT_EQ(linear.Keys()[1].inTangent, 1);
  EXPECT_FLOAT_EQ(linear.Keys()[1].outTangent, -1);
  EXPECT_NEAR(linear.Evaluate(5), 5, 1e-4f) << "straight between keys";
  const engine::Curve smoothed = VehicleUtils::CreateCurve(keys, VehicleUtils::CurveSmooth::Auto);
  EXPECT_FLOAT_EQ(smoothed.Keys()[1].outTangent, 0) << "the mean of the slopes on either side";
  EXPECT_FLOAT_EQ(VehicleUtils::ToMetersPerSecs * 360, 100);
}

}  // namespace
