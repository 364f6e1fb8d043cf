/*
 * Steps a small physics world and compares velocities and positions with values worked out by
 * hand. Bodies come from the PhysicsTest fixture; a test sets them up, applies forces or writes,
 * calls Step and then reads the result. Forces take effect only in a step, while direct writes to
 * velocity or position can be read at once. The expected numbers rest on the fixed step of 0.02 s,
 * so changing it would break the literal ones.
 */
#include "physics_fixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <limits>

namespace engine::testing {
namespace {

// One row of the table below: a mode and a mass, with the speed they must produce from the same
// push of 10.
struct ForceCase {
  ForceMode mode;
  float mass;
  float expectedSpeed;  // after one 0.02 s step of 10 units along x
};

class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityByMassAndStepAsTheModeSays) {
  const ForceCase& c = GetParam();
  Rigidbody* body = BodyBox("body", Vec3(0));
  body->SetMass(c.mass);
  body->AddForce(Vec3(10, 0, 0), c.mode);
  EXPECT_EQ(body->Velocity(), Vec3(0)) << "forces wait for the step";
  Step();
  EXPECT_NEAR(body->Velocity().x, c.expectedSpeed, 1e-4f);
  // The body stays level because a BodyBox does not fall until SetUseGravity(true) is called.
  EXPECT_NEAR(body->Velocity().y, 0, 1e-6f);
  Step();
  EXPECT_NEAR(body->Velocity().x, c.expectedSpeed, 1e-4f) << "a force acts for one step only";
}

constexpr float kInfinite = std::numeric_limits<float>::infinity();
// Force gives 10 * 0.02 / mass, so 0.2 for mass 1 and 0.05 for mass 4. Acceleration drops the
// mass: 0.2. Impulse drops the time: 10 / 4 = 2.5. VelocityChange drops both, so it gives 10 even
// to an infinite mass, which an impulse cannot move.
INSTANTIATE_TEST_SUITE_P(Table, ForceModes,
                         ::testing::Values(ForceCase{ForceMode::Force, 1, 0.2f}, ForceCase{ForceMode::Force, 4, 0.05f},
                                           ForceCase{ForceMode::Acceleration, 4, 0.2f},
                                           ForceCase{ForceMode::Impulse, 1, 10}, ForceCase{ForceMode::Impulse, 4, 2.5f},
                                           ForceCase{ForceMode::VelocityChange, 4, 10},
                                           ForceCase{ForceMode::Impulse, kInfinite, 0},
                                           ForceCase{ForceMode::VelocityChange, kInfinite, 10}));

TEST_F(PhysicsTest, VelocityWrittenOnABodyOrItsObjectReadsBackAtOnce) {
  Rigidbody* body = BodyBox("body", Vec3(0));
  body->SetVelocity(Vec3(1, 2, 3));
  EXPECT_EQ(body->Velocity(), Vec3(1, 2, 3));
  // Positions go both ways without a step: a write to the node shows on the body, and a write to
  // the body shows on the node.
  body->GetNode()->SetPosition(Vec3(5, 0, 0));
  EXPECT_EQ(body->Position(), Vec3(5, 0, 0));
  body->SetPosition(Vec3(7, 0, 0));
  EXPECT_EQ(body->GetNode()->Position(), Vec3(7, 0, 0));
  Step();
  EXPECT_NEAR(body->Position().x, 7 + 1 * kStep, 1e-4f) << "a write keeps the velocity";
}

TEST_F(PhysicsTest, GravityDragAndTheAngularCapShapeTheMotion) {
  Rigidbody* falling = BodyBox("falling", Vec3(0));
  falling->SetUseGravity(true);
  Rigidbody* dragged = BodyBox("dragged", Vec3(10, 0, 0));
  dragged->SetDrag(5);
  dragged->SetVelocity(Vec3(1, 0, 0));
  Rigidbody* spun = BodyBox("spun", Vec3(20, 0, 0));
  // VelocityChange ignores inertia, so this asks for 1000 rad/s and the result shows the cap
  // alone.
  spun->AddTorque(Vec3(0, 1000, 0), ForceMode::VelocityChange);
  Step();
  EXPECT_NEAR(falling->Velocity().y, -9.81f * kStep, 1e-4f);
  // Drag divides the speed: 1 / (1 + 5 * 0.02) = 0.9091. The tolerance is tight enough to tell
  // this from 1 - 0.1 = 0.9 and from exp(-0.1) = 0.9048.
  EXPECT_NEAR(dragged->Velocity().x, 1 / (1 + 5 * kStep), 1e-4f);
  EXPECT_NEAR(glm::length(spun->AngularVelocity()), 7, 1e-3f) << "angular speed is capped at 7 rad/s";
}

TEST_F(PhysicsTest, AForceAtAPointSpinsAboutTheCentreOfMassAndPointsMoveWithIt) {
  Rigidbody* body = BodyBox("body", Vec3(0), Vec3(2, 2, 2));
  body->SetMaxAngularVelocity(100);
  // With unit inertia the angular velocity equals the angular impulse, so the cross product below
  // can be compared directly.
  body->SetInertiaTensor(Vec3(1, 1, 1));
  // An impulse of 1 along z at one unit to the right: angular impulse r x J = (1,0,0) x (0,0,1) = (0,-1,0).
  body->AddForceAtPosition(Vec3(0, 0, 1), Vec3(1, 0, 0), ForceMode::Impulse);
  Step();
  EXPECT_NEAR(body->AngularVelocity().y, -1, 1e-3f);
  EXPECT_NEAR(body->Velocity().z, 1, 1e-3f);
  // Read after the step, because the body has already moved along z and the offset must start from
  // where the centre is now.
  const Vec3 centre = body->WorldCenterOfMass();
  // ω x r for r = (1,0,0): (0,-1,0) x (1,0,0) = (0,0,1), on top of the linear velocity.
  EXPECT_NEAR(body->GetPointVelocity(centre + Vec3(1, 0, 0)).z, 2, 1e-3f);

  // The centre of mass is given in the body's own space. The body has turned only about y, so an
  // offset along y still points straight down in the world.
  body->SetCenterOfMass(Vec3(0, -1, 0));
  EXPECT_EQ(body->CenterOfMass(), Vec3(0, -1, 0));
  EXPECT_NEAR(body->WorldCenterOfMass().y, body->Position().y - 1, 1e-4f);
}

TEST_F(PhysicsTest, AnExplosionPushesAwayAndFadesToNothingAtItsRadius) {
  Rigidbody* near = BodyBox("near", Vec3(0, 0, 3));
  // Its nearest face is 11.5 away, beyond the radius of 10, so it must get exactly nothing.
  Rigidbody* far = BodyBox("far", Vec3(0, 0, 12));
  near->AddExplosionForce(100, Vec3(0), 10, 0, ForceMode::VelocityChange);
  far->AddExplosionForce(100, Vec3(0), 10, 0, ForceMode::VelocityChange);
  Step();
  // The nearest face of `near` is 2.5 from the centre: a quarter of the radius.
  EXPECT_NEAR(near->Velocity().z, 100 * (1 - 2.5f / 10), 1e-2f);
  EXPECT_EQ(far->Velocity(), Vec3(0));

  Rigidbody* lifted = BodyBox("lifted", Vec3(0, 0, -3));
  // The last number before the mode lowers the centre to (0, -3, 0). Seen from there the box lies
  // upwards and towards negative z, which gives the two signs checked below.
  lifted->AddExplosionForce(100, Vec3(0), 10, 3, ForceMode::VelocityChange);
  Step();
  EXPECT_GT(lifted->Velocity().y, 0) << "the upward modifier lowers the centre, which lifts the body";
  EXPECT_LT(lifted->Velocity().z, 0);
}

TEST_F(PhysicsTest, FrozenAxesBindTheSolverButNotWritesAndKeepTheVelocityForTheirRelease) {
  Box("ground", Vec3(0, -1, 0), Vec3(100, 1, 100));
  Rigidbody* car = BodyBox("car", Vec3(0, 0.01f, 0));
  car->SetUseGravity(true);
  car->SetConstraints(kFreezeAll);
  car->SetVelocity(Vec3(0, 0, 60));
  Step(3);
  EXPECT_NEAR(car->Position().z, 0, 1e-5f) << "a frozen axis does not move";
  EXPECT_NEAR(car->Position().y, 0.01f, 1e-5f) << "gravity does not act on a frozen axis";
  // The written velocity is kept in full although the body has not moved; the release below
  // depends on it.
  EXPECT_EQ(car->Velocity(), Vec3(0, 0, 60));

  car->GetNode()->SetPosition(car->GetNode()->Position() + Vec3(0, 2, 0));  // the lift
  Step();
  EXPECT_NEAR(car->Position().y, 2.01f, 1e-5f) << "a write moves a frozen axis";

  // Only z is released. The car then moves one step's worth, 60 * 0.02 = 1.2, and does not catch
  // up on the four steps it spent frozen.
  car->SetConstraints(kFreezePositionX | kFreezePositionY | kFreezeRotation);
  Step();
  EXPECT_NEAR(car->Velocity().z, 60, 1e-3f);
  EXPECT_NEAR(car->Position().z, 60 * kStep, 1e-3f);
}

TEST_F(PhysicsTest, AHugeMassKeepsItsVelocityThroughAContactAndPushesTheOther) {
  Rigidbody* shield = BodyBox("shield", Vec3(0));
  shield->SetMass(std::numeric_limits<float>::infinity());
  shield->SetVelocity(Vec3(0, 0, 10));
  // The boxes are 1 unit deep, so the gap is 0.1, and the shield covers 0.2 a step: they meet
  // within the first step.
  Rigidbody* traffic = BodyBox("traffic", Vec3(0, 0, 1.1f));
  Step(5);
  // An infinite mass has an inverse of zero, so no contact impulse can slow it, and the other body
  // has to take up nearly all of its speed.
  EXPECT_NEAR(shield->Velocity().z, 10, 1e-3f);
  EXPECT_GT(traffic->Velocity().z, 9);
}

TEST_F(PhysicsTest, InterpolatedBodiesAreDrawnBetweenStepsAndReadTheSimulatedPose) {
  Rigidbody* body = BodyBox("body", Vec3(0));
  body->SetInterpolate(true);
  body->SetVelocity(Vec3(10, 0, 0));
  Step();                    // one step: simulated at 0.2
  world.Step(1, kStep / 2);  // half a step on: no step, drawn halfway between 0 and 0.2
  // The body gives the simulated pose, the node the drawn one. Drawing blends the last two
  // simulated poses by the time left over: half a step gives 0 + 0.5 * 0.2 = 0.1, so the drawn
  // pose trails the simulated one.
  EXPECT_NEAR(body->Position().x, 0.2f, 1e-4f);
  EXPECT_NEAR(body->GetNode()->Position().x, 0.1f, 1e-4f);
  world.Step(1, kStep / 2);  // the second step: simulated at 0.4, drawn at the step before it
  EXPECT_NEAR(body->Position().x, 0.4f, 1e-4f);
  EXPECT_NEAR(body->GetNode()->Position().x, 0.2f, 1e-4f);
}

TEST_F(PhysicsTest, AKinematicBodyMovedByMovePositionSweepsAndPushes) {
  Rigidbody* pusher = BodyBox("pusher", Vec3(0));
  pusher->SetKinematic(true);
  Rigidbody* pushed = BodyBox("pushed", Vec3(0, 0, 1.05f));
  for (int i = 0; i < 5; ++i) {
    // Each target starts from the position reached in the step before, so five moves of 0.1 end at
    // 0.5.
    pusher->MovePosition(pusher->Position() + Vec3(0, 0, 0.1f));
    Step();
  }
  EXPECT_NEAR(pusher->Position().z, 0.5f, 1e-4f);
  // The pusher's front face ends at z = 1.0, so a pushed box that just touches it has its centre
  // at 1.5; the limit of 1.3 leaves room for a soft contact.
  EXPECT_GT(pushed->Position().z, 1.3f);
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

/// A car knocked sideways by an impulse into a car driving alongside: the step that carries the impulse is split by
/// the speed the impulse gives, so the contact catches the car before it sinks deep into the other (cars of a road:
/// 2 x 1.5 x 4.5, rotation and height frozen).
TEST_F(PhysicsTest, AnImpulseIntoANeighbourSplitsTheStepSoTheCarDoesNotSinkIn) {
  const Vec3 car{2, 1.5f, 4.5f};
  // The impulse gives 2500 / 100 = 25 units a second, or 0.5 in one step, five times the gap. Both
  // cars share the forward speed, so they move against each other only sideways.
  const float gap = 0.1f, forward = 58, mass = 100, impulse = 2500;
  Rigidbody* hit = BodyBox("hit", {0, 0.75f, 0}, car);
  Rigidbody* beside = BodyBox("beside", {car.x + gap, 0.75f, 0}, car);
  for (Rigidbody* body : {hit, beside}) {
    body->SetMass(mass);
    body->SetConstraints(kFreezeRotation | kFreezePositionY);
    body->SetVelocity({0, 0, forward});
  }
  Step();
  hit->AddForce({impulse, 0, 0}, ForceMode::Impulse);
  Step();
  EXPECT_GT(physics->LastSubSteps(), 1) << "the impulse's speed counts for the step that carries it";
  float deepest = 0;
  for (int step = 0; step < 10; ++step) {
    // The width less the distance between centres is the overlap. It starts at 2 - 2.1 = -0.1, and
    // since deepest starts at 0, a gap never counts. Reading before Step includes the state left
    // by the impulse's own step.
    deepest = std::max(deepest, car.x - (beside->Position().x - hit->Position().x));
    Step();
  }
  // This is 25 * 0.02 = 0.5, so the overlap must stay under 0.25; a full step's move across the
  // 0.1 gap would reach 0.4.
  const float sidewaysPerStep = impulse / mass * kStep;
  EXPECT_LT(deepest, sidewaysPerStep / 2) << "a car does not sink half a step's move into its neighbour";
}

}  // namespace
}  // namespace engine::testing
