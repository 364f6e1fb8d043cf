/*
 * Steps small test worlds by a known time and compares the track's scenery components with values
 * worked out by hand: scrolling textures, spinning props, skies that follow a camera, and stored
 * marker poses. The components act on their own once their node is active, so the tests set the
 * fields, step or activate, and then read the scene. The last test needs no world and checks
 * static curve helpers.
 */
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/node.h"
#include "game/track/environment/ptf_point.h"
#include "game/track/environment/rotate.h"
#include "game/track/environment/set_scroll_speed.h"
#include "game/track/environment/tex_shift_manager.h"
#include "game/track/environment/torvane_sky_manager.h"
#include "game/track/vehicles/vehicle_utils.h"
#include "game/track/vehicles/water/buoyancy.h"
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
  // Each entry gives a material, an interval of 0.5 s, a shift per interval and whether it scrolls
  // smoothly. The node is off meanwhile, so the manager first becomes active with its list filled.
  manager->texShiftDescs = {{stepped, 0.5f, {0.25f, 0}, false}, {smooth, 0.5f, {0.25f, 0}, true}};
  node->SetActive(true);
  manager->AddMaterial(flat, 1, {-0.3f, 0.5f}, true);
  world.Step(60, 0.02);  // 1.2 s
  // 1.2 s holds two whole intervals of 0.5 s, so the stepped offset is 2 * 0.25 = 0.5; the smooth
  // one counts all 2.4 of them and reaches 0.6.
  EXPECT_NEAR(stepped->textureOffset.x, 0.5f, 1e-4f);
  EXPECT_NEAR(smooth->textureOffset.x, 0.6f, 1e-3f);
  // 1.2 intervals of -0.3 give -0.36, and adding 1 brings that to 0.64.
  EXPECT_NEAR(flat->textureOffset.x, 0.64f, 1e-3f) << "a negative shift wraps into [0, 1)";
  EXPECT_EQ(flat->textureOffset.y, 0) << "no scale along y, no offset";
  // The materials outlive the manager, so an offset must be put back both on removal and when the
  // manager is destroyed.
  manager->RemoveMaterial(smooth);
  EXPECT_EQ(smooth->textureOffset, engine::Vec2(0, 0));
  world->DestroyNow(node);
  EXPECT_EQ(stepped->textureOffset, engine::Vec2(0, 0));
  EXPECT_EQ(TexShiftManager::Instance(), nullptr);
}

TEST(Rotate, DrawsItsStartAngleWhenFirstShownNotWhenMadeAndSpinsOnScaledTime) {
  engine::testing::TestWorld world;
  // Made and put away at once, as a road block's props are copied into the track's cache.
  auto make = [&](const char* name) {
    engine::Node* prop = world->CreateNode(name);
    prop->Add<Rotate>()->speed = {0, 90, 0};
    prop->SetActive(false);
    return prop;
  };
  engine::Node* first = make("FanA");
  engine::Node* second = make("FanB");
  world.Step(10);
  EXPECT_EQ(first->Rotation(), engine::Quat(1, 0, 0, 0)) << "a waiting prop has not turned";
  // Both start before the same step, so they spin for the same time and only their start angles
  // can set them apart.
  first->SetActive(true);
  second->SetActive(true);
  world.Step(1, 0.1);
  const float a = glm::degrees(glm::angle(first->Rotation()));
  const float b = glm::degrees(glm::angle(second->Rotation()));
  for (const float angle : {a, b}) {
    EXPECT_GE(angle, 9 - 1e-3f) << "a random start of 0 to 90 degrees, then 9 for the frame";
    EXPECT_LE(angle, 99 + 1e-3f);
  }
  EXPECT_NE(a, b) << "copies start apart";
  world->Time().SetTimeScale(0);
  const engine::Quat held = first->Rotation();
  world.Step(10, 0.1);
  EXPECT_EQ(first->Rotation(), held) << "it stops with the game's time";
}

TEST(CameraSky, CentresTheSkyOnItsCameraAtTheSkysOwnHeightUnlessToldToFollowItAll) {
  engine::testing::TestWorld world;
  engine::Node* sky = world->CreateNode("Sky");
  sky->SetPosition({0, 40, 0});
  // The static round must come first: it expects the height of 40 set above, while the other round
  // leaves the sky at 13, the camera's 8 plus the offset's 5.
  for (const bool staticHeight : {true, false}) {
    engine::Node* camera = world->CreateNode("Camera");
    camera->SetActive(false);
    auto* follow = camera->Add<CameraSky>();
    follow->sky = sky;
    follow->offset = {0, 5, 10};
    follow->staticHeight = staticHeight;
    camera->SetActive(true);
    camera->SetPosition({3, 8, -20});
    world.Step();
    const engine::Vec3 expected = staticHeight ? engine::Vec3(3, 40, -10) : engine::Vec3(3, 13, -10);
    EXPECT_EQ(sky->Position(), expected) << "static height " << staticHeight;
    // Otherwise this round's camera would go on moving the sky in the next.
    world->DestroyNow(camera);
  }
}

TEST(SetScrollSpeed, RunsItsOwnMaterialsClockBackwardsWhenFlippedAndTheTextureFollowsIt) {
  engine::testing::TestWorld world;
  auto shared = std::make_shared<engine::Material>();
  shared->clockScroll = {0.25f, 0};
  engine::Node* band = world->CreateNode("Band");
  auto* renderer = band->Add<engine::MeshRenderer>();
  renderer->SetSharedMaterial(shared);
  auto* clock = band->Add<SetScrollSpeed>();
  clock->speed = 2;
  clock->flipDirection = true;
  world.Step(50, 0.02);  // 1 s
  EXPECT_NEAR(clock->timer, -2, 1e-4f);
  // Looked up after the stepping, because by then the renderer holds a material of its own in
  // place of the shared one.
  const engine::Material& own = *renderer->SharedMaterial(0);
  EXPECT_NEAR(own.GetFloat("_EnvTimer"), -2, 1e-4f);
  // The wrap hides the sign, since 0.25 * 2 would also give 0.5; the direction shows in the two
  // timer checks.
  EXPECT_NEAR(own.DrawnOffset().x, 0.5f, 1e-4f) << "0.25 a unit of -2, wrapped into [0, 1)";
  EXPECT_FALSE(shared->HasProperty("_EnvTimer")) << "the clock is the renderer's own";
  world.Step(25, 0.02);
  EXPECT_NEAR(clock->timer, -3, 1e-4f) << "never reset";
}

TEST(TorvaneSkyManager, StandsAtItsControllerPlusTheOffsetEachPhysicsStepAndKeepsItsTurn) {
  engine::testing::TestWorld world;
  engine::Node* camera = world->CreateNode("Camera");
  engine::Node* sky = world->CreateNode("Sky");
  const engine::Quat turn = glm::angleAxis(glm::radians(30.0f), engine::Vec3(0, 1, 0));
  sky->SetRotation(turn);
  auto* follow = sky->Add<TorvaneSkyManager>();
  follow->controller = camera;
  follow->startOffset = {0, -2, 170};
  for (const engine::Vec3 at : {engine::Vec3(0, 8.5f, -6.7f), engine::Vec3(-4, 9, 1200)}) {
    camera->SetPosition(at);
    // The sky moves on physics steps, which needn't fall in each frame, so a few frames are run
    // before the check.
    world.Step(3);
    EXPECT_EQ(sky->Position(), at + engine::Vec3(0, -2, 170));
  }
  EXPECT_NEAR(glm::dot(sky->Rotation(), turn), 1, 1e-5f);
  world->DestroyNow(camera);
  world.Step(3);
  EXPECT_EQ(sky->Position(), engine::Vec3(-4, 7, 1370)) << "without its controller it stays put";
}

TEST(PTFPoint, KeepsTheWorldPoseItsObjectHadWhenItWasMade) {
  engine::testing::TestWorld world;
  engine::Node* curve = world->CreateNode("Curve");
  curve->SetPosition({10, 0, 0});
  curve->SetRotation(glm::angleAxis(glm::radians(90.0f), engine::Vec3(0, 1, 0)));
  engine::Node* marker = world->CreateNode("Point", curve);
  marker->SetActive(false);
  marker->SetLocalPosition({0, 0, 5});
  auto* point = marker->Add<PTFPoint>();
  marker->SetActive(true);
  EXPECT_NEAR(point->position.x, 15, 1e-4f) << "the parent's turn takes local +z to world +x";
  EXPECT_NEAR(point->position.z, 0, 1e-4f);
  EXPECT_NEAR(glm::dot(point->rotation, curve->Rotation()), 1, 1e-5f);
  // With the curve at the origin the marker now stands at x = 5, so 15 can only be the pose kept
  // from before.
  curve->SetPosition({0, 0, 0});
  EXPECT_NEAR(point->position.x, 15, 1e-4f) << "a marker is read once";
}

TEST(VehicleUtils, BuildsCurvesWithFreeLinearOrSmoothedTangents) {
  using KVX::Racing::VehicleUtils;
  // The slopes between these keys are 1 and then -1. Free keeps the given tangents; Linear
  // replaces them with the slope on each side, and the first key, with nothing before it, takes
  // the slope after it.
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
  // The factor turns km/h into m/s: 360 km/h is 100 m/s.
  EXPECT_FLOAT_EQ(VehicleUtils::ToMetersPerSecs * 360, 100);
}

}  // namespace
