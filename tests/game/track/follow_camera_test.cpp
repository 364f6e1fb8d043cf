#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "game/run/player/flying_behaviour.h"
#include "game/run/player/player_kinematics.h"
#include "game/track/camera/follow_character.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Vector3 = FollowCharacter::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// A camera that follows a car at z = 100, stepped by hand as its state machine would.
class FollowCamera : public ::testing::Test {
 protected:
  FollowCamera() {
    car = world->CreateNode("Car");
    car->SetTag(engine::Name("Player"));
    car->SetPosition({2, 0, 100});
    engine::Node* node = world->CreateNode("MainCamera");
    node->SetActive(false);
    node->Add<engine::Camera>();
    follow = node->Add<FollowCharacter>();
    follow->player = car;
    node->SetActive(true);
    follow->turboCameraActive = follow->slideshowActive = follow->finalCameraActive = true;
  }
  /// One follow step after `seconds` more of game time (frames are capped at 1/12 s, so long waits take several).
  void Exec(double seconds = 1.0 / 60) {
    const int frames = static_cast<int>(std::ceil(seconds * 20));
    world.Step(frames, seconds / frames);
    follow->OnFollowCharaExec(0);
  }
  engine::testing::TestWorld world;
  engine::Node* car = nullptr;
  FollowCharacter* follow = nullptr;
};

TEST_F(FollowCamera, StandsAtPresetThreeBehindAPivotThatIgnoresTheCarsSideAndHeight) {
  EXPECT_EQ(follow->ChangeCamera(), "camera 3 on");
  EXPECT_FLOAT_EQ(follow->CurrentFov(), 55);
  EXPECT_FLOAT_EQ(follow->GetNode()->Get<engine::Camera>()->fieldOfView, 55);
  car->SetPosition({2, 1, 100});
  Exec();
  ExpectNear(follow->GetNode()->Position(), {0, 8.5f, 100 - 6.7f});
  const Vector3 forward = follow->GetNode()->Forward();
  const Vector3 toTarget = (Vector3(0, 1.45f, 105.3f) - Vector3(0, 8.5f, 93.3f)).normalized();
  ExpectNear(forward, toTarget);
}

TEST_F(FollowCamera, InAJumpTheFixedPoseHangsBackByTheCarsSpeedWhateverItsHeightAndLane) {
  // The pose keeps to the road: a car high over the outer lane is framed from where a car on the ground would be,
  // only pulled back by a tenth of half its forward speed.
  auto* body = car->Add<engine::Rigidbody>();
  body->SetUseGravity(false);
  car->Add<PlayerKinematics>();
  follow->OnChangePlayerCar();
  struct Case {
    Vector3 position;
    float speed;
  };
  for (const Case& c : {Case{{0, 0, 100}, 0}, Case{{8.75f, 4.4f, 100}, 70}, Case{{-8.75f, 6.5f, 100}, 81}}) {
    car->SetPosition(c.position);
    body->SetVelocity({0, 0, c.speed});
    follow->OnFollowCharaExec(0);
    const float lag = 0.05f * c.speed;
    ExpectNear(follow->GetNode()->Position(), {0, 8.5f, 100 - 6.7f - lag});
    const Vector3 toTarget = (Vector3(0, 1.45f, 105.3f) - Vector3(0, 8.5f, 93.3f)).normalized();
    ExpectNear(follow->GetNode()->Forward(), toTarget);
  }
}

TEST_F(FollowCamera, AFlyingVehicleIsFramedFromTheRoadWhateverItsHeight) {
  // The pivot ignores the car's height in flight as on the road: the camera stands and looks where it would for a
  // car on the ground, and the vehicle rises in the picture.
  car->Add<engine::Rigidbody>()->SetUseGravity(false);
  car->Add<PlayerKinematics>();
  car->Add<FlyingBehaviour>()->StartFlying();
  follow->OnChangePlayerCar();
  const Vector3 toTarget = (Vector3(0, 1.45f, 105.3f) - Vector3(0, 8.5f, 93.3f)).normalized();
  for (const float height : {1.5f, 5.0f}) {
    car->SetPosition({8.75f, height, 100});
    follow->OnFollowCharaExec(0);
    ExpectNear(follow->GetNode()->Position(), {0, 8.5f, 93.3f});
    ExpectNear(follow->GetNode()->Forward(), toTarget);
  }
}

TEST_F(FollowCamera, AnEasingOfNoDurationOrALateFrameLandsOnTheGoal) {
  follow->StartEasing({0, 6, -2}, {0, 2, 2}, 0);
  Exec();
  ExpectNear(follow->LastSourceOffset(), {0, 6, -2});
  ExpectNear(follow->LastTargetOffset(), {0, 2, 2});
  EXPECT_FALSE(follow->Interpolating());
  EXPECT_FALSE(std::isnan(follow->GetNode()->Position().x));

  follow->StartEasing({0, 5, -1}, {0, 1, 1}, 0.5f);
  Exec(0.45);
  EXPECT_TRUE(follow->Interpolating());
  Exec(1.0 / 12);  // a slow last frame ends past the duration
  ExpectNear(follow->LastSourceOffset(), {0, 5, -1});
  ExpectNear(follow->LastTargetOffset(), {0, 1, 1});
  EXPECT_FALSE(follow->Interpolating());
}

TEST_F(FollowCamera, AResetAfterTurboAndShakeGivesTheNextRunTheDefaultPoseAndNoShake) {
  follow->OnTurboCameraEvent(true);
  follow->StartShakeCamera({10, 0.5f, 0});
  Exec(0.3);
  Exec(0.3);
  ASSERT_GT(follow->NoiseStrength(), 0);
  follow->OnReset();
  EXPECT_FALSE(follow->ShakeCameraActive());
  EXPECT_FLOAT_EQ(follow->NoiseStrength(), 0);
  Exec();
  ExpectNear(follow->LastSourceOffset(), follow->DefaultSourceOffset());
  ExpectNear(follow->GetNode()->Position(), Vector3(0, 0, 100) + follow->DefaultSourceOffset());
}

TEST_F(FollowCamera, AWeakerShakeIsIgnoredAndAStrongerOneTakesOverAtOnce) {
  follow->StartShakeCamera({1, 0.5f, 0});
  Exec();
  EXPECT_FLOAT_EQ(follow->NoiseStrength(), 0.5f) << "no smoothing: full strength in the first step";
  follow->StartShakeCamera({1, 0.2f, 0});
  Exec();
  EXPECT_FLOAT_EQ(follow->NoiseStrength(), 0.5f);
  follow->StartShakeCamera({1, 0.8f, 0.5f});
  Exec();
  EXPECT_GT(follow->NoiseStrength(), 0.5f);
  EXPECT_LT(follow->NoiseStrength(), 0.8f) << "smoothed toward the new strength";
  Exec(2);
  EXPECT_FALSE(follow->ShakeCameraActive()) << "ends with its duration";
  EXPECT_FLOAT_EQ(follow->NoiseStrength(), 0);
}

TEST_F(FollowCamera, TheEndOfRunViewMirrorsToTheCarsSideAndSharesTheShopToggle) {
  struct Case {
    float carX;
    Vector3 source, target;
  };
  for (const Case& c : {Case{-2, {4.5f, 5, -5.5f}, {2.5f, 1.7f, 0}}, Case{2, {-4.5f, 5, -5.5f}, {-2.5f, 1.7f, 0}}}) {
    car->SetPosition({c.carX, 0, 100});
    follow->OnResetCameraEvent();
    follow->OnFinalCameraEvent();
    ExpectNear(follow->GoalSourceOffset(), c.source);
    ExpectNear(follow->GoalTargetOffset(), c.target);
    follow->OnFinalCameraEvent();  // back to the default pose
  }
  follow->OnResetCameraEvent();
  follow->OnSlideshowEvent();
  follow->OnFinalCameraEvent();
  // The shop view flipped the toggle: the end-of-run event heads back to the default pose.
  ExpectNear(follow->GoalSourceOffset(), follow->DefaultSourceOffset());
  follow->OnSlideshowEvent();
  ExpectNear(follow->GoalSourceOffset(), {4, 5, -2});
}

}  // namespace
