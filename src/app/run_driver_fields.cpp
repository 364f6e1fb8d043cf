#include "app/run_driver_fields.h"

#include "app/driver_fields.h"
#include "engine/base/enum_names.h"
#include "engine/physics/rigidbody.h"
#include "game/run/environment/torvane_environment.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/player/player_kinematics.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

constexpr double kUnitsPerSecondToKmh = 3.6;

PlayerKinematics* Car() {
  TorvaneGameplay* gameplay = TorvaneGameplay::Instance();
  return gameplay ? gameplay->Player() : nullptr;
}

/// Rounded to a thousandth, so that scripts compare what they print.
double Rounded(double value) { return std::round(value * 1000) / 1000; }

}  // namespace

void AddRunDriverFields() {
  DriverFields::Add("runState", [](engine::World&) -> FieldValue {
    const TorvaneGameplay* gameplay = TorvaneGameplay::Instance();
    return gameplay ? std::string(engine::EnumName(gameplay->GameState())) : std::string("none");
  });
  DriverFields::Add("location", [](engine::World&) -> FieldValue {
    const TorvaneGameplay* gameplay = TorvaneGameplay::Instance();
    const TorvaneEnvironment* environment = gameplay ? gameplay->GetNode()->Get<TorvaneEnvironment>() : nullptr;
    return environment ? std::string(engine::EnumName(environment->currentEnvironment)) : std::string("none");
  });
  DriverFields::Add("car", [](engine::World&) -> FieldValue {
    const PlayerKinematics* car = Car();
    return car && car->GetNode()->ActiveInHierarchy() ? std::string(engine::EnumName(car->carId)) : std::string("none");
  });
  DriverFields::Add("distance", [](engine::World&) -> FieldValue {
    const PlayerKinematics* car = Car();
    return Rounded(car ? car->Distance() : 0.0);
  });
  DriverFields::Add("speed", [](engine::World&) -> FieldValue {
    const PlayerKinematics* car = Car();
    const engine::Rigidbody* body = car && car->GetNode()->ActiveInHierarchy() ? car->Body() : nullptr;
    return Rounded(body ? body->Velocity().z * kUnitsPerSecondToKmh : 0.0);
  });
  DriverFields::Add("lane", [](engine::World&) -> FieldValue {
    const PlayerKinematics* car = Car();
    return static_cast<int64_t>(car ? car->CurrentLane() : -1);
  });
  DriverFields::Add("timeLeft", [](engine::World&) -> FieldValue {
    const TorvaneGameplay* gameplay = TorvaneGameplay::Instance();
    return Rounded(gameplay ? gameplay->GameplayTime() : 0.0);
  });
  DriverFields::Add("checkpoints", [](engine::World&) -> FieldValue {
    const TorvaneGameplay* gameplay = TorvaneGameplay::Instance();
    // The counter stands at 1 once a run has started; each checkpoint adds one.
    return static_cast<int64_t>(gameplay ? std::max(0, gameplay->CheckpointCounter() - 1) : 0);
  });
  DriverFields::Add("runCoins", [](engine::World&) -> FieldValue {
    const TorvaneGameplay* gameplay = TorvaneGameplay::Instance();
    return static_cast<int64_t>(gameplay ? gameplay->CoinsCollected() : 0);
  });
}

}  // namespace app
