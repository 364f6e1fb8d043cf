/*
 * Registers the component and binds the car name and the low and high level of each of the four
 * upgrades to text keys, each key spelled exactly like the member it fills.
 */
#include "game/run/player/player_game_data.h"

TORVANE_REGISTER(PlayerGameData);

void PlayerGameData::Describe(engine::TypeInfo<PlayerGameData>& type) {
  type.Field("carName", &PlayerGameData::carName)
      .Field("minAcceleration", &PlayerGameData::minAcceleration)
      .Field("maxAcceleration", &PlayerGameData::maxAcceleration)
      .Field("minMaxSpeed", &PlayerGameData::minMaxSpeed)
      .Field("maxMaxSpeed", &PlayerGameData::maxMaxSpeed)
      .Field("minResistance", &PlayerGameData::minResistance)
      .Field("maxResistance", &PlayerGameData::maxResistance)
      .Field("minTurboSpeed", &PlayerGameData::minTurboSpeed)
      .Field("maxTurboSpeed", &PlayerGameData::maxTurboSpeed);
}
