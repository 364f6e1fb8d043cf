#include "engine/physics/physics_2d.h"
#include "engine/scene/node.h"
#include "support/test_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine::testing {
namespace {

class Physics2DTest : public ::testing::Test {
 protected:
  Physics2DTest() {
    physics = &world->AddSystem(std::make_unique<Physics2D>(*world));
    world->SetPhysics2D(physics);
  }
  /// A wheel on a hinge at the origin, driven by its motor.
  Rigidbody2D* Wheel(float motorSpeed) {
    Node* node = world->CreateNode("wheel");
    auto* body = node->Add<Rigidbody2D>();
    body->SetAngularDrag(0);
    auto* hinge = node->Add<HingeJoint2D>();
    hinge->SetUseMotor(true);
    hinge->SetMotorSpeed(motorSpeed);
    return body;
  }
  TestWorld world;
  Physics2D* physics = nullptr;
};

TEST_F(Physics2DTest, PointTestsFindAreasByCurrentTransformsInCreationOrderEvenWhenTimeStands) {
  world->Time().SetTimeScale(0);
  Node* back = world->CreateNode("back");
  back->Add<BoxCollider2D>()->SetSize(Vec2(10, 10));
  Node* button = world->CreateNode("button");
  button->SetPosition(Vec3(3, 0, 0));
  button->SetLocalScale(Vec3(2, 2, 1));
  button->Add<CircleCollider2D>()->SetRadius(0.5f);
  std::vector<Collider2D*> found;
  EXPECT_EQ(physics->OverlapPointAll(Vec2(3.9f, 0), found), 2) << "the scaled circle reaches 1 unit";
  EXPECT_EQ(found[0]->GetNode(), back);
  EXPECT_EQ(found[1]->GetNode(), button);
  button->SetPosition(Vec3(20, 0, 0));
  EXPECT_EQ(physics->OverlapPoint(Vec2(20, 0.5f))->GetNode(), button) << "moved just now, with no step between";
  EXPECT_EQ(physics->OverlapPoint(Vec2(30, 0)), nullptr);

  Node* tilted = world->CreateNode("tilted");
  tilted->SetPosition(Vec3(50, 0, 0));
  tilted->SetEulerAngles(Vec3(0, 0, 90));
  tilted->Add<BoxCollider2D>()->SetSize(Vec2(4, 1));
  EXPECT_TRUE(tilted->Get<BoxCollider2D>()->OverlapPoint(Vec2(50, 1.8f))) << "turned, the long side is upright";
  EXPECT_FALSE(tilted->Get<BoxCollider2D>()->OverlapPoint(Vec2(51.8f, 0)));
}

TEST_F(Physics2DTest, AMotorWithPositiveSpeedTurnsTheWheelClockwiseAndSpeedZeroBrakes) {
  Rigidbody2D* wheel = Wheel(90);
  world.Step(50, 0.02);  // one second
  EXPECT_NEAR(wheel->AngularVelocity(), -90, 1e-3f);
  EXPECT_NEAR(wheel->Rotation(), 270, 0.5f) << "clockwise from 0 is a falling angle, read in [0, 360)";
  wheel->GetNode()->Get<HingeJoint2D>()->SetMotorSpeed(0);
  world.Step(5, 0.02);
  EXPECT_NEAR(wheel->AngularVelocity(), 0, 1e-3f);
  const float stopped = wheel->Rotation();
  world.Step(5, 0.02);
  EXPECT_NEAR(wheel->Rotation(), stopped, 1e-3f);
}

TEST_F(Physics2DTest, AKinematicWheelKeepsItsOwnSpeedAndAFreeOneCoastsUnderDrag) {
  Rigidbody2D* wheel = Wheel(90);
  wheel->SetKinematic(true);
  wheel->SetAngularVelocity(45);
  world.Step(10, 0.02);
  EXPECT_NEAR(wheel->AngularVelocity(), 45, 1e-4f);
  EXPECT_NEAR(wheel->Rotation(), 9, 0.01f);
  wheel->SetKinematic(false);
  wheel->GetNode()->Get<HingeJoint2D>()->SetUseMotor(false);
  wheel->SetAngularDrag(1);
  world.Step(10, 0.02);
  EXPECT_LT(wheel->AngularVelocity(), 45);
  EXPECT_GT(wheel->AngularVelocity(), 30);
}

TEST_F(Physics2DTest, APegOnTheTurningWheelPushesTheSprungArrowAsideAndPassesIt) {
  Rigidbody2D* wheel = Wheel(180);
  wheel->SetInertia(10);
  Node* peg = world->CreateNode("peg", wheel->GetNode());
  peg->SetLocalPosition(Vec3(0, 1, 0));
  peg->Add<CircleCollider2D>()->SetRadius(0.1f);

  // The arrow hangs from a pivot above the wheel's rim, its tip reaching down into the pegs' path.
  Node* arrowNode = world->CreateNode("arrow");
  arrowNode->SetPosition(Vec3(0.3f, 1.6f, 0));
  auto* arrow = arrowNode->Add<Rigidbody2D>();
  arrow->SetInertia(0.05f);
  auto* hinge = arrowNode->Add<HingeJoint2D>();
  hinge->SetSpring(400, 20);
  hinge->SetLimits(-80, 80);
  arrowNode->Add<BoxCollider2D>()->SetOffset(Vec2(0, -0.3f));
  arrowNode->Get<BoxCollider2D>()->SetSize(Vec2(0.06f, 0.6f));

  float widest = 0;
  for (int i = 0; i < 50; ++i) {  // one second: half a turn
    world.Step(1, 0.02);
    widest = std::max(widest, hinge->JointAngle());
  }
  EXPECT_GT(widest, 10) << "the peg moving right pushed the tip right: a counter-clockwise swing";
  EXPECT_NEAR(hinge->JointAngle(), 0, 2) << "the spring brought it back once the peg passed";
  // Half a turn clockwise ends at 180; each tick against the arrow costs the wheel a little of it.
  EXPECT_GT(wheel->Rotation(), 175) << "the motor carried the wheel on past the arrow";
  EXPECT_LT(wheel->Rotation(), 215);
}

TEST_F(Physics2DTest, APegOnAFastWheelCannotJumpThroughTheArrowOrThrowItTheWrongWay) {
  // 700 degrees a second is 14 a step, 0.24 along the rim: more than the small peg and the thin blade are wide
  // together, so the step is cut up.
  Rigidbody2D* wheel = Wheel(700);
  wheel->SetInertia(10);
  Node* peg = world->CreateNode("peg", wheel->GetNode());
  peg->SetLocalPosition(Vec3(-0.5f, 0.866f, 0));  // 30 degrees short of the top
  peg->Add<CircleCollider2D>()->SetRadius(0.03f);
  Node* arrowNode = world->CreateNode("arrow");
  arrowNode->SetPosition(Vec3(0, 1.2f, 0));
  auto* arrow = arrowNode->Add<Rigidbody2D>();
  arrow->SetInertia(0.00001f);
  auto* hinge = arrowNode->Add<HingeJoint2D>();
  hinge->SetLimits(-70, 70);
  arrowNode->Add<BoxCollider2D>()->SetOffset(Vec2(0, -0.12f));
  arrowNode->Get<BoxCollider2D>()->SetSize(Vec2(0.04f, 0.24f));
  float widest = 0;
  float lowest = 0;
  for (int i = 0; i < 25; ++i) {  // 350 degrees: the peg passes the arrow once
    // A flapper that forgets its swing each step and is pulled back by a capped torque.
    arrow->SetAngularVelocity(0);
    arrow->AddTorque(std::clamp(-0.02f * hinge->JointAngle(), -0.4f, 0.4f));
    world.Step(1, 0.02);
    widest = std::max(widest, hinge->JointAngle());
    lowest = std::min(lowest, hinge->JointAngle());
  }
  EXPECT_GT(widest, 20) << "the peg caught the blade";
  EXPECT_GT(lowest, -2) << "and threw it anticlockwise, the way it moves";
}

TEST_F(Physics2DTest, AnAreaWithNoBodyPushesNothing) {
  // A button's area over a sprung arrow, and a peg with no wheel under its blade: neither moves it.
  Node* button = world->CreateNode("button");
  button->Add<BoxCollider2D>()->SetSize(Vec2(10, 10));
  Node* peg = world->CreateNode("peg");
  peg->SetPosition(Vec3(0.02f, -0.4f, 0));
  peg->Add<CircleCollider2D>()->SetRadius(0.1f);
  Node* arrowNode = world->CreateNode("arrow");
  auto* arrow = arrowNode->Add<Rigidbody2D>();
  arrow->SetInertia(0.05f);
  auto* hinge = arrowNode->Add<HingeJoint2D>();
  hinge->SetSpring(400, 20);
  arrowNode->Add<BoxCollider2D>()->SetOffset(Vec2(0, -0.3f));
  arrowNode->Get<BoxCollider2D>()->SetSize(Vec2(0.06f, 0.6f));
  world.Step(10, 0.02);
  EXPECT_NEAR(hinge->JointAngle(), 0, 1e-3f);
}

}  // namespace
}  // namespace engine::testing
