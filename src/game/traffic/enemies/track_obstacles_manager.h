#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/run/game_enums.h"

#include <span>

namespace engine {
class Collider;
}

class TorvaneGameplay;
class TorvaneEnvironment;
class PlayerKinematics;

/// The static obstacles of two locations, scheduled by the player's z: in New York stretches of road works close one
/// lane (two big coin pick-ups, then a barrier every 14); in the USA a central guard rail (start, middles every 49,
/// end) closes the middle lane, with gaps between rails. Each piece is placed by the spawn manager.
///
/// The spawn manager beside it places what it decides on; it is asked for at each placement and may be missing (a
/// test's road without the traffic), and then nothing is placed.
class TrackObstaclesManager : public engine::Component {
  TORVANE_COMPONENT(TrackObstaclesManager, engine::Component)

 public:
  /// The argument of "SpawnSingleObstacle".
  struct SpawnObstacleData {
    torvane::ObjectType obstaclesType = torvane::ObjectType::None;
    int selectedLane = -1;
    float zOffset = 0;
  };

  static void Describe(engine::TypeInfo<TrackObstaclesManager>& type);

  void OnCreate();
  void OnBegin();
  void OnFrame();
  void RaceStarted();

  int RoadWorksLane() const { return roadWorksLane; }

  float roadWorksMinLenght = 200, roadWorksMaxLenght = 400;
  float roadWorksMinDistance = 300, roadWorksMaxDistance = 600;
  float roadWorksObstaclesFixedDistance = 14;
  float guardRailMinLenght = 300, guardRailMaxLenght = 600;
  float guardRailHoleMinDistance = 100, guardRailHoleMaxDistance = 200;
  float roadGuardRailFixedDistance = 49;

  static constexpr float kStartPieceSpacing = 24;

 private:
  PlayerKinematics* Player();
  bool SpecialVehicleBlocks() const;
  void UpdateRoadWorks(float z);
  void UpdateGuardRail(float z);
  void StartRoadWorks(float p);
  void PlaceRoadWorkItem(float p);
  void StartGuardRail(float p);
  void PlaceGuardRailPiece(torvane::ObjectType type, float p, float spacing);
  void EndStretch();
  void Send(const SpawnObstacleData& data);

  engine::Ref<TorvaneGameplay> gameplayManager;
  engine::Ref<TorvaneEnvironment> environmentManager;
  engine::Ref<PlayerKinematics> playerKin;
  float nextRoadWorksDistance = 0;
  float nextObstacleDistance = -1;
  float roadWorksEndDistance = -1;
  int roadWorksLane = -1;
  int firstTwoBigCoinCounter = 0;
};

/// A wooden road-works barrier: slows the player's car that hits it, breaks and goes back to its pool; it is
/// recycled too once the car is 30 past it.
///
/// Optional, asked for where used: the objects pool (then a passed or hit barrier is hidden, with no splinters), the
/// run's manager and sounds, and the level root that hears a hit.
class RoadWorkBehaviour : public engine::Component {
  TORVANE_COMPONENT(RoadWorkBehaviour, engine::Component)

 public:
  enum class DamageLevel : int32_t { Low = 0, Medium = 1, High = 2 };

  static void Describe(engine::TypeInfo<RoadWorkBehaviour>& type);

  void OnFrame();
  void OnTriggerEnter(engine::Collider& other);
  void OnChangePlayerCar() { player = nullptr; }

  DamageLevel damageLevel = DamageLevel::Medium;
  static constexpr float kRecycleBehind = 30;

 private:
  PlayerKinematics* Player();
  void Recycle();

  engine::Ref<PlayerKinematics> player;
};

inline constexpr engine::EnumEntry<RoadWorkBehaviour::DamageLevel> kDamageLevelNames[] = {
    {RoadWorkBehaviour::DamageLevel::Low, "Low"},
    {RoadWorkBehaviour::DamageLevel::Medium, "Medium"},
    {RoadWorkBehaviour::DamageLevel::High, "High"}};
constexpr std::span<const engine::EnumEntry<RoadWorkBehaviour::DamageLevel>> EnumNamesOf(
    RoadWorkBehaviour::DamageLevel) {
  return kDamageLevelNames;
}
