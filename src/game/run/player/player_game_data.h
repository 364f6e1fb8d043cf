#pragma once

#include "engine/scene/component.h"

#include <string>

/// A garage car's name and the lowest and highest level of each of its four upgrades. The car's control raises the
/// saved levels to the minimums; the garage shows and caps the stats by it. Special vehicles have none.
class PlayerGameData : public engine::Component {
  TORVANE_COMPONENT(PlayerGameData, engine::Component)

 public:
  static void Describe(engine::TypeInfo<PlayerGameData>& type);

  std::string carName;
  int minAcceleration = 0, maxAcceleration = 10;
  int minMaxSpeed = 0, maxMaxSpeed = 10;
  int minResistance = 0, maxResistance = 10;
  int minTurboSpeed = 0, maxTurboSpeed = 10;
};
