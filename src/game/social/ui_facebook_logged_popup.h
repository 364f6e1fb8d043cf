#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "engine/scene/type_info.h"
#include "game/core/time/utc_date.h"

#include <string>
#include <string_view>

class TorvaneInterfaceSounds;
class TorvaneUITransitionManager;
class UIButton;
class UIManager;
class UIPopup;
class UITextField;
namespace engine {
class Node;
}

/// "FacebookLoggedPopup": reminds a logged-in player to invite friends, with the diamonds an invite earns, at most
/// once per session begin that is more than the configured days after the last showing.
///
/// Collaborators: required, from each time it is shown, the `UIManager` and the `TorvaneUITransitionManager` on
/// "UI". May be missing: the start-up scene's sessions, social network front and configuration (without it the rule
/// sees no session and nobody logged in, and the reward reads 1) and the interface sounds (then silent).
class UIFacebookLoggedPopup : public engine::Component {
  TORVANE_COMPONENT(UIFacebookLoggedPopup, engine::Component)

 public:
  static constexpr std::string_view kLastDayKeyShown = "ldks_pop";

  /// What the reminder rule looks at, so that it can be checked without a session.
  struct Inputs {
    KVX::Core::UtcDate sessionBegin;
    KVX::Core::TimeSpan sessionSpan{0};
    KVX::Core::UtcDate lastShown;
    size_t friends = 0;
    bool loggedIn = false;
  };
  struct Limits {
    float days = 2;
    float minutes = 3;
    float friends = 0;
  };

  static void Describe(engine::TypeInfo<UIFacebookLoggedPopup>& type);
  /// The reminder rule on the current session, the saved date and the configuration; `force` overrides it.
  static bool CanBeShown(bool force);
  /// The rule itself: logged in, and more whole days since the last showing, more minutes into the session and
  /// more friends than configured (each strictly).
  static bool Allows(const Inputs& inputs, const Limits& limits);

  void OnEnable();
  void Signal_OnShow(UIPopup* popup);
  void Signal_OnSkipRelease(UIButton* button);
  void Signal_OnInviteRelease(UIButton* button);
  void GoToFriendsPopup();
  void OnBackButtonAction();

  engine::Ref<UITextField> title;
  engine::Ref<UITextField> description;
  engine::Ref<UITextField> gettext;
  engine::Ref<UITextField> quantity;
  engine::Ref<UITextField> skipButtonText;
  engine::Ref<UITextField> inviteButtonText;
  engine::Ref<engine::Node> FBIcon;

 private:
  engine::Routine GoToNextPage(std::string nextPage);

  inline static KVX::Core::UtcDate lastDayShown;
  engine::Ref<UIManager> uiManager;
  engine::Ref<TorvaneUITransitionManager> transitions;
  TorvaneInterfaceSounds* interfaceSounds = nullptr;
  engine::Ref<engine::Node> loginButton;
};
