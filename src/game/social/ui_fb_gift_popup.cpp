/*
 * Drives a popup that tells the player a friend has sent fuel, credits it on accept and may send
 * some back. OnEnable resolves the UI objects and picks the background fade, while Initialize
 * stores the sender and the send-back flag that the accept handler reads later. Initialize must
 * therefore run before the accept press, or friendId and sendFuelBack still hold their defaults or
 * the previous gift's values.
 */
#include "game/social/ui_fb_gift_popup.h"

#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "game/config/fuel/torvane_fuel_manager.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/core/collaborators.h"
#include "game/online/pl_social_api_manager.h"
#include "game/online/torvane_notification_manager.h"
#include "game/online/torvane_pl_social_api_data.h"
#include "game/social/social_popup_steps.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/ui_enter_exit_animations.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

#include <algorithm>

TORVANE_REGISTER(UIFBGiftPopup);

void UIFBGiftPopup::Describe(engine::TypeInfo<UIFBGiftPopup>& type) {
  type.Field("tfTitle", &UIFBGiftPopup::tfTitle)
      .Field("tfYellowText", &UIFBGiftPopup::tfYellowText)
      .Field("tfWhiteText", &UIFBGiftPopup::tfWhiteText)
      .Field("tfAcceptButtonText", &UIFBGiftPopup::tfAcceptButtonText)
      .Field("icon", &UIFBGiftPopup::icon)
      .Field("blackAlphaBG", &UIFBGiftPopup::blackAlphaBG)
      .Handler("Signal_OnAcceptGiftRelease", &UIFBGiftPopup::Signal_OnAcceptGiftRelease);
}

void UIFBGiftPopup::OnCreate() {
  if (engine::Node* picture = GetNode()->FindChild("content/UserGroup/fb_user")) {
    friendPictureRenderer = picture->Get<engine::SpriteRenderer>();
  }
}

void UIFBGiftPopup::OnEnable() {
  KVX::Core::Requirements required(*this);
  UIManager* ui = required(UIManager::Instance(), "UIManager");
  UIRoot* root = required(UIRoot::Instance(), "UIRoot on the object \"UI\"");
  // The refs are assigned only when both lookups succeeded, and the accept handler tests uiRoot
  // before it does anything.
  if (!required.Complete()) return;
  uiManager = ui;
  uiRoot = root;
  if (ui->ActivePageName() == kStartPage) SetBackgroundFade(kStartPageFade, "alpha");
}

void UIFBGiftPopup::OnDisable() { SetBackgroundFade(1, ""); }

void UIFBGiftPopup::SetBackgroundFade(float endPoint, const std::string& coordinate) {
  UIEnterExitAnimations* background = blackAlphaBG.Get();
  if (!background) return;
  // At most the first two animations are retargeted: with three entries, indices 0 and 1 change
  // and 2 keeps its settings, and an empty list is left alone.
  const size_t count = std::min<size_t>(2, background->animations.size());
  for (size_t i = 0; i < count; ++i) {
    background->animations[i].endPoint = endPoint;
    background->animations[i].coordinateToMove = coordinate;
  }
}

void UIFBGiftPopup::Initialize(const std::string& senderId, const std::string& friendName,
                               const social::Picture& friendPicture, bool sendFuel) {
  sendFuelBack = sendFuel;
  friendId = senderId;
  ShowText(tfTitle.Get(), LocaleText("notification_popup_title"));
  // The limit of 20 applies to the name alone, because the localized text is appended after
  // trimming.
  ShowText(tfYellowText.Get(), TorvanePlSocialApiData::TrimStringAtMaxChars(friendName, kMaxNameChars) + " " +
                                   LocaleText("notification_popup_text1"));
  if (engine::SpriteRenderer* renderer = friendPictureRenderer.Get(); renderer && friendPicture) {
    renderer->sprite = friendPicture;
    social::FitAvatar(*renderer);
  }
  if (icon) icon->SetActive(true);
  // Written in both cases, so the send-back line of an earlier gift does not stay on screen.
  ShowText(tfWhiteText.Get(), sendFuel ? LocaleText("notification_popup_text2") : std::string());
  ShowText(tfAcceptButtonText.Get(),
           LocaleText(sendFuel ? "notification_popup_button" : "notification_popup_button_accept"));
}

void UIFBGiftPopup::Signal_OnAcceptGiftRelease(UIButton* /*button*/) {
  if (!uiRoot) return;
  social::PlayClick(social::FindInterfaceSounds());
  if (TorvaneFuelManager* fuel = TorvaneFuelManager::Instance()) fuel->SetFuel(fuel->Fuel() + 1);
  // The refresh follows the credit so that the bar can pick up the new amount.
  uiRoot->UpdateCurrenciesItem();
  TorvaneNotificationManager* gifts = TorvaneNotificationManager::Instance();
  if (!gifts) return;
  // The return gift goes out before PopupClosed, while friendId and sendFuelBack still describe
  // this gift.
  if (sendFuelBack) gifts->SendFuelGift(friendId);
  gifts->PopupClosed();
}
