#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/type_info.h"

class TorvaneInterfaceSounds;
class UIButton;
class UIManager;

/// A popup with three buttons: the platform's leaderboards, its achievements, and close.
///
/// Collaborators: required, from each time it is shown, the `UIManager` whose popup it is. May be missing: the
/// start-up scene's platform services (then the views open nothing) and the interface sounds (then silent).
class UIGameCenterPopup : public engine::Component {
  TORVANE_COMPONENT(UIGameCenterPopup, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIGameCenterPopup>& type);

  /// Looks the interface sounds up on the object tagged "Sounds" when they are not set yet.
  void OnEnable();
  void Signal_OnLeaderboardRelease(UIButton* button);
  void Signal_OnAchievementsRelease(UIButton* button);
  void Signal_OnCloseRelease(UIButton* button);

  engine::Ref<TorvaneInterfaceSounds> interfaceSounds;

 private:
  engine::Ref<UIManager> uiManager;
};
