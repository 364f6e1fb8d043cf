#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/online/types/pl_social_api_types.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Node;
class Prefab;
}  // namespace engine

class PlayerKinematics;
class TorvaneGameplay;
class UISharedData;

/// Places a marker with an opponent's picture on the road, 200 m ahead of the car, whenever the car comes within
/// 200 m of a leaderboard score of the chase. On the run's gameplay managers object.
///
/// Collaborators (docs/architecture.md, "Collaborators"), required from its first step: the run's `TorvaneGameplay`
/// beside it and the `UISharedData` on the object "UI"; a spawner without them stands down. May be missing: the social
/// services (offline: then no rows and no markers), the tutorial manager (then no run counts as a tutorial) and the
/// chase (then the default picture).
class TorvaneFBFriendsSpawner : public engine::Component {
  TORVANE_COMPONENT(TorvaneFBFriendsSpawner, engine::Component)

 public:
  static constexpr float kMarkerLeadMeters = 200;

  static void Describe(engine::TypeInfo<TorvaneFBFriendsSpawner>& type);
  /// The spawner on the object tagged "GameplayManagers", or null.
  static TorvaneFBFriendsSpawner* Find();

  void OnBegin();
  void OnFixedStep();

  /// Starts a run's markers from the leaderboard rows the social services hold, which it sorts in place by rank,
  /// the highest rank number (the nearest score) first.
  void Initialize();
  void Initialize(std::vector<PlSocialApiUtils::ScoreDataPtr>& rows);
  void DestroyAll();
  void PlaceFriendMarker(const std::string& facebookId);
  /// The markers placed since the chase began.
  int MarkersPlaced() const { return placed; }
  /// The markers of this run still on the road (not yet passed).
  int MarkersOnRoad() const;

  std::shared_ptr<engine::Prefab> friendMarkerRef;

 private:
  engine::Ref<TorvaneGameplay> gameplayManager;
  engine::Ref<PlayerKinematics> player;
  engine::Ref<UISharedData> uiSharedData;
  std::vector<int64_t> reverseOrderedScores;
  float nextFriendDistance = -1;
  int nextFriendDistanceIdx = -1;
  /// Every marker made; those passed are hidden until the next rival's.
  std::vector<engine::Ref<engine::Node>> markers;
  int placed = 0;
};

/// A road marker of the chase: hides once the car is 30 units past it.
class FriendMarkerBehaviour : public engine::Component {
  TORVANE_COMPONENT(FriendMarkerBehaviour, engine::Component)

 public:
  static constexpr float kPassedDistance = 30;

  static void Describe(engine::TypeInfo<FriendMarkerBehaviour>& type);

  void OnFrame();
  void OnChangePlayerCar();

 private:
  engine::Ref<PlayerKinematics> player;
};
