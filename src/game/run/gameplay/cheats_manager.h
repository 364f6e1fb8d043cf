#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class Node;
}
class TorvaneFBFriendsSpawner;
class TorvaneGameplay;
class TorvaneIngameHiScoreCheck;
class TorvaneSingleRunMissions;
class TorvaneUITransitionManager;
class UIManager;
class UIRoot;
class UISharedData;

/// Debug entry points for the run; nothing in the game calls them.
///
/// Collaborators (docs/architecture.md, "Collaborators"), all required and resolved as it begins, all or none: the
/// run's `TorvaneGameplay` and the chase's road markers beside it on the object tagged "GameplayManagers", the main
/// camera, the UI manager, the shell's UI root, transition manager and shared data on "UI", the single-run missions
/// and the chase. A scene that lacks one reports it, and the shortcuts then do nothing.
class CheatsManager : public engine::Component {
  TORVANE_COMPONENT(CheatsManager, engine::Component)

 public:
  static void Describe(engine::TypeInfo<CheatsManager>& type);

  void OnBegin();

  /// Ends the run on the object tagged "GameplayManagers" at once, with a rich score, and goes to the reward page.
  void SkipToReward();
  void HandleCheats() {}

 private:
  engine::Ref<TorvaneGameplay> gameplay;
  engine::Ref<TorvaneFBFriendsSpawner> markers;
  engine::Ref<engine::Node> camera;
  engine::Ref<UIManager> ui;
  engine::Ref<UIRoot> root;
  engine::Ref<TorvaneUITransitionManager> transitions;
  engine::Ref<UISharedData> shared;
  engine::Ref<TorvaneSingleRunMissions> missions;
  engine::Ref<TorvaneIngameHiScoreCheck> chase;
};
