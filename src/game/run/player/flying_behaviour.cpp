#include "game/run/player/flying_behaviour.h"

#include "engine/physics/rigidbody.h"
#include "engine/scene/node.h"
#include "game/core/time_manager.h"

TORVANE_REGISTER(FlyingBehaviour);

void FlyingBehaviour::Describe(engine::TypeInfo<FlyingBehaviour>& type) {
  type.Field("flyingHeight", &FlyingBehaviour::flyingHeight)
      .Field("verticalSpeed", &FlyingBehaviour::verticalSpeed)
      .Handler("StartFlying", &FlyingBehaviour::StartFlying);
}

void FlyingBehaviour::TestFlying() {
  if (state == FlyingStates::Flying)
    state = FlyingStates::Landing;
  else if (state == FlyingStates::None)
    state = FlyingStates::TakeOff;
}

void FlyingBehaviour::OnFixedStep() {
  if (state == FlyingStates::None) return;
  // The master source's frame delta, as the flight has always been timed: its speed follows the frame rate.
  const TimeManager* time = TimeManager::Instance();
  const float dt = time && time->MasterSource() ? time->MasterSource()->DeltaTime() : 0;
  // The height is set on the simulated pose when the car has a body: the object shows the drawn one, a part of a step
  // behind, and writing that back would drag the flying car back along the road at every step.
  engine::Rigidbody* body = Get<engine::Rigidbody>();
  engine::Vec3 position = body ? body->Position() : GetNode()->Position();
  switch (state) {
    case FlyingStates::TakeOff:
      position.y += verticalSpeed * dt;
      if (position.y > flyingHeight) {
        position.y = flyingHeight;
        state = FlyingStates::Flying;
      }
      break;
    case FlyingStates::Flying: position.y = flyingHeight; break;
    case FlyingStates::Landing:
      position.y -= verticalSpeed * dt;
      if (position.y < 0) {
        position.y = 0;
        state = FlyingStates::None;
      }
      break;
    case FlyingStates::None: break;
  }
  if (body) {
    body->SetPosition(position);
  } else {
    GetNode()->SetPosition(position);
  }
}
