#pragma once

#include "engine/scene/type_info.h"
#include "game/run/game_enums.h"

/// One record of the spawn manager's schedule: what to place, how often (in run distance) and how it competes with
/// the other records due in the same step. Only the two minimum distances enter the gap; the maximum ones are kept
/// and tightened with them.
class SpawnableObjectClass {
 public:
  TORVANE_RECORD(SpawnableObjectClass)
  static void Describe(engine::TypeInfo<SpawnableObjectClass>& type);

  SpawnableObjectClass() = default;
  SpawnableObjectClass(torvane::ObjectType type, int priority, float startMin, float startMax, float endMin,
                       float endMax)
      : startMinSpawnDistance(startMin),
        startMaxSpawnDistance(startMax),
        endMinSpawnDistance(endMin),
        endMaxSpawnDistance(endMax),
        priority(priority),
        type(type) {}

  /// Not yet scheduled: the next step that sees the record only schedules it.
  void Reset() { newObjectDistance = -1; }
  float NextSpawnObjectDistance() const { return newObjectDistance; }
  void NextSpawnObjectDistance(float distance) { newObjectDistance = distance; }
  /// The advance between two placements: the end minimum distance, with no random spread.
  float Gap() const { return startMinSpawnDistance + (endMinSpawnDistance - startMinSpawnDistance); }

  float startMinSpawnDistance = 0;
  float startMaxSpawnDistance = 0;
  float endMinSpawnDistance = 0;
  float endMaxSpawnDistance = 0;
  /// Among records due together the lowest value wins.
  int priority = 0;
  torvane::ObjectType type = torvane::ObjectType::None;
  /// Wins over every record without the flag, and waits for the spacing instead of being dropped.
  bool alwaysSpawn = false;
  /// Paused while a turbo or a special vehicle runs, and moved on by the distance driven meanwhile.
  bool avoidSpecialEvents = false;
  float newObjectDistance = -1;
};
