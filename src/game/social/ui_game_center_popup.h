#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/type_info.h"

class TorvaneInterfaceSounds;
class UIButton;

/// A popup with three buttons: the platform's leaderboards, its achievements, and close.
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
};
