/*
 * Checks the car's effect copies and the slow motion in small worlds built in code, without baked
 * content. FxCar assembles an inactive car with its templates, and each test activates it when
 * ready, which creates the copies. The slow-motion test adds effects, steps the world and reads
 * the result from the master time source and the world's fixed step.
 */
#include "engine/render/mesh_renderer.h"
#include "engine/scene/node.h"
#include "game/core/time_manager.h"
#include "game/run/player/interpolated_time_effects.h"
#include "game/run/player/player_fx.h"
#include "game/run/player/player_kinematics.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace player_testing {
namespace {

/// A car with the effect placeholders and one template of each kind, shown by a mesh renderer.
struct FxCar {
  // Leaves the car inactive, so that the placeholders and template references are all in place
  // before PlayerFx wakes. The templates hang under an inactive shelf, which keeps them out of the
  // scene themselves.
  explicit FxCar(engine::World& world) {
    PlayerFx::ResetCameraTurboFx();
    engine::Node* shelf = world.CreateNode("Templates");
    shelf->SetActive(false);
    car = world.CreateNode("Car");
    car->SetActive(false);
    for (const char* name : {"TurboExplosion_pos", "RearTurbo_pos", "FrontTurbo_pos", "RearDraft_pos", "FrontDraft_pos",
                             "SlipStream_pos", "Shield_pos", "PlayerCar", "DirtDust_pos"}) {
      world.CreateNode(name, car);
    }
    fx = car->Add<PlayerFx>();
    auto make = [&](const char* name) {
      engine::Node* node = world.CreateNode(name, shelf);
      node->Add<engine::MeshRenderer>();
      return node;
    };
    fx->TurboExplosionRef = make("TurboBurst");
    fx->RearTurboBoostRef = make("RearFlame");
    fx->FrontTurboBoostRef = make("FrontFlame");
    fx->RearDraftRef = make("RearLines");
    fx->FrontDraftRef = make("FrontLines");
    fx->SlipStreamRef = make("TruckStreaks");
    fx->LandExplosionRef = make("LandBurst");
    fx->ShieldRef = make("Shield");
    fx->BrokenShieldRef = make("BrokenShield");
    fx->MagnetFxRef = make("Magnet");
  }
  engine::Node* car = nullptr;
  PlayerFx* fx = nullptr;
};

TEST(PlayerFxTest, KeepsTheShieldAndMagnetAskedForBeforeItsFirstFrame) {
  engine::testing::TestWorld world;
  FxCar swapped(*world);
  swapped.car->SetActive(true);  // created: the copies exist, all hidden
  EXPECT_FALSE(PlayerFx::IsShown(swapped.fx->ShieldInstance()));
  // Sent between activation and the first frame: the component's start must not hide again what
  // was already switched on.
  swapped.car->Send(engine::Name("ActivateShieldFx"), true);  // the swap hands over a live shield and magnet
  swapped.car->Send(engine::Name("ActivateMagnetFx"), true);
  world.Step();
  EXPECT_TRUE(PlayerFx::IsShown(swapped.fx->ShieldInstance()));
  EXPECT_TRUE(PlayerFx::IsShown(swapped.fx->MagnetInstance()));
  EXPECT_FALSE(PlayerFx::IsShown(swapped.fx->FrontTurboInstance())) << "what was not asked for starts off";
  // Switching off works at once; no step is needed before the check.
  swapped.car->Send(engine::Name("ActivateShieldFx"), false);
  EXPECT_FALSE(PlayerFx::IsShown(swapped.fx->ShieldInstance()));
}

TEST(PlayerFxTest, AReloadedCarReusesItsEffectCopies) {
  engine::testing::TestWorld world;
  FxCar car(*world);
  car.car->SetActive(true);
  world.Step();
  engine::Node* placeholder = car.car->FindChild("Shield_pos");
  ASSERT_EQ(placeholder->ChildCount(), 1);
  // A second component on the same car stands in for the reload. It must find the shield already
  // under the placeholder; making its own would raise the child count to 2.
  auto* second = car.car->Add<PlayerFx>();
  second->ShieldRef = car.fx->ShieldRef;
  world.Step();
  EXPECT_EQ(placeholder->ChildCount(), 1);
}

TEST(SlowMotion, RampsTheTimeFactorAndRestoresTheStepAndADurationOfZeroEndsAtOnce) {
  engine::testing::TestWorld world;
  engine::Node* managers = world->CreateNode("Managers");
  managers->Add<TimeManager>();
  auto* effects = managers->Add<InterpolatedTimeEffects>();
  world.Step();
  // Saved before any effect runs, as the base for the scaled step and the value to be restored.
  const float step = world->Time().FixedDelta();
  const auto& master = TimeManager::Instance()->MasterSource();
  // Goes from factor 1 to 0.05 in 0.75 s. Halfway the factor is (1 + 0.05) / 2 = 0.525; a frame of
  // 1/60 s moves it by about 0.02, so the tolerance allows roughly two frames.
  effects->AddInterpEffect(0.75f, 1, 0.05f);
  world.Step(23);  // about half of 0.75 s
  EXPECT_NEAR(master->TimeMultiplier(), 0.525f, 0.05f);
  // The physics step shrinks with the factor: at 0.525 it is 0.525 of the saved step.
  EXPECT_NEAR(world->Time().FixedDelta(), master->TimeMultiplier() * step, 1e-4f);
  world.Step(30);
  // After 53 frames, about 0.88 s, the ramp is over, yet the end value holds and slow motion still
  // counts as on until the effects are removed.
  EXPECT_FLOAT_EQ(master->TimeMultiplier(), 0.05f);
  EXPECT_TRUE(effects->IsRallenty());
  // Removal restores the factor and the step immediately, with no frame in between.
  effects->RemoveAllInterpEffects();
  EXPECT_FLOAT_EQ(master->TimeMultiplier(), 1);
  EXPECT_FLOAT_EQ(world->Time().FixedDelta(), step);
  // With no time to ramp through, a single step must reach the end value and take the effect off
  // the pending list.
  effects->AddInterpEffect(0, 1, 0.5f);
  world.Step();
  EXPECT_FLOAT_EQ(master->TimeMultiplier(), 0.5f);
  EXPECT_EQ(effects->PendingEffects(), 0u);
  effects->RemoveAllInterpEffects();
}

}  // namespace
}  // namespace player_testing
