/*
 * Presses keys on an input system installed in a test world and, after one world step, reads the
 * throttle, steering and handbrake they give from a component on a car node. Messages sent to that
 * node then switch the component off and on.
 */
#include "engine/input/input_system.h"
#include "engine/scene/node.h"
#include "game/track/vehicles/inputs/vehicle_inputs.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(KeyboardInputs, ArrowsDriveSpaceBrakesAndTheAIOfTheSameCarSwitchesItOff) {
  engine::testing::TestWorld world;
  auto* input = &world->AddSystem(std::make_unique<engine::InputSystem>());
  world->SetInput(input);
  engine::Node* car = world->CreateNode("Car");
  auto* keys = car->Add<KeyboardInputs>();

  struct Case {
    engine::Key held[2];
    float throttle, steering;
    bool handbrake;
  };
  using engine::Key;
  for (const Case& c : {Case{{Key::Up, Key::Unknown}, 1, 0, false}, Case{{Key::Down, Key::Left}, -1, -1, false},
                        Case{{Key::Right, Key::Space}, 0, 1, true}, Case{{Key::Left, Key::Right}, 0, 0, false},
                        Case{{Key::Up, Key::Down}, 0, 0, false}}) {
    for (Key key : c.held) {
      if (key != Key::Unknown) input->PressKey(key);
    }
    world.Step();
    EXPECT_FLOAT_EQ(keys->Throttle(), c.throttle);
    EXPECT_FLOAT_EQ(keys->Steering(), c.steering);
    EXPECT_EQ(keys->Handbrake(), c.handbrake);
    // Without the release and the extra step, Up from the first case would still be held in the
    // second, where it would cancel Down and give a throttle of 0, not -1.
    input->ReleaseAll();
    world.Step();
  }

  car->Send(engine::Name("SetAIEnabled"), true);
  EXPECT_FALSE(keys->Enabled()) << "the AI drives";
  car->Send(engine::Name("SetAIEnabled"), false);
  EXPECT_TRUE(keys->Enabled());
  car->Send(engine::Name("DisableInputs"));
  EXPECT_FALSE(keys->Enabled());
}

}  // namespace
