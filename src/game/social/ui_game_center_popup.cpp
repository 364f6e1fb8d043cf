/*
 * Forwards two of its buttons to the platform's social service and closes the popup on the third.
 * The uiManager ref is renewed at each showing, and only the close handler depends on it.
 */
#include "game/social/ui_game_center_popup.h"

#include "engine/base/log.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/core/collaborators.h"
#include "game/social/social_popup_steps.h"
#include "game/social/torvane_social.h"
#include "game/ui/manager/ui_manager.h"

TORVANE_REGISTER(UIGameCenterPopup);

void UIGameCenterPopup::Describe(engine::TypeInfo<UIGameCenterPopup>& type) {
  type.Field("interfaceSounds", &UIGameCenterPopup::interfaceSounds)
      .Handler("Signal_OnLeaderboardRelease", &UIGameCenterPopup::Signal_OnLeaderboardRelease)
      .Handler("Signal_OnAchievementsRelease", &UIGameCenterPopup::Signal_OnAchievementsRelease)
      .Handler("Signal_OnCloseRelease", &UIGameCenterPopup::Signal_OnCloseRelease);
}

void UIGameCenterPopup::OnEnable() {
  uiManager = KVX::Core::Require(*this, UIManager::Instance(), "UIManager");
  // Only an unset ref is looked up, so sounds assigned through the described field, or found at an
  // earlier showing, are kept.
  if (!interfaceSounds) interfaceSounds = social::FindInterfaceSounds();
}

void UIGameCenterPopup::Signal_OnLeaderboardRelease(UIButton* /*button*/) {
  social::PlayClick(interfaceSounds.Get());
  engine::Log::Info("LEADERBOARD: Signal_OnLeaderboardRelease");
  // Nothing is popped here: this popup stays on the stack until Signal_OnCloseRelease runs.
  if (TorvaneSocial* platform = TorvaneSocial::Instance()) platform->ShowLeaderboards();
}

void UIGameCenterPopup::Signal_OnAchievementsRelease(UIButton* /*button*/) {
  social::PlayClick(interfaceSounds.Get());
  engine::Log::Info("ACHIEVEMENTS: Signal_OnAchievementsRelease");
  if (TorvaneSocial* platform = TorvaneSocial::Instance()) platform->ShowAchievements();
}

void UIGameCenterPopup::Signal_OnCloseRelease(UIButton* /*button*/) {
  if (!uiManager) return;
  social::PlayClick(interfaceSounds.Get());
  uiManager->PopPopup();
}
