/*
 * Stands in for a rewarded video: opens a popup, counts down and hands one outcome to the caller's
 * callback. `Present` stores the callback and pushes the popup, `OnEnable` resets the countdown
 * and `OnFrame` runs it down. The end of the countdown, the close button and the back button all
 * meet in `Finish`, which closes the popup before it reports.
 */
#include "game/services/ui_video_placeholder_popup.h"

#include "engine/scene/frame_time.h"
#include "engine/scene/node.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/core/collaborators.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_popup.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/text/ui_text_field.h"

#include <fmt/format.h>

#include <cmath>

void UIVideoPlaceholderPopup::Describe(engine::TypeInfo<UIVideoPlaceholderPopup>& type) {
  type.Field("seconds", &UIVideoPlaceholderPopup::seconds)
      .Field("tfTitle", &UIVideoPlaceholderPopup::tfTitle)
      .Field("tfText", &UIVideoPlaceholderPopup::tfText)
      .Field("tfCountdown", &UIVideoPlaceholderPopup::tfCountdown)
      .Handler("Signal_OnCloseRelease", &UIVideoPlaceholderPopup::Signal_OnCloseRelease)
      .Handler("OnBackButtonAction", &UIVideoPlaceholderPopup::OnBackButtonAction);
}

void UIVideoPlaceholderPopup::Present(std::function<void(bool)> done) {
  UIManager* ui = UIManager::Instance();
  UIPopup* popup = ui ? ui->GetPopup(kVideoPlaceholderPopup) : nullptr;
  UIVideoPlaceholderPopup* self = popup ? popup->GetNode()->Get<UIVideoPlaceholderPopup>() : nullptr;
  // A popup already in the stack may still owe its earlier caller an answer, so `done_` is not
  // replaced; the new caller gets true at once.
  if (!self || ui->IsPopupInStack(popup)) {
    done(true);
    return;
  }
  // Stored before the push, since `OnFrame` does not count while `done_` is empty.
  self->done_ = std::move(done);
  ui->PushPopup(popup, false);
}

void UIVideoPlaceholderPopup::OnEnable() {
  uiManager = KVX::Core::Require(*this, UIManager::Instance(), "UIManager");
  remaining_ = seconds;
  // No countdown value is below 0, so -1 makes `ShowCountdown` write the text at each showing.
  shownSeconds_ = -1;
  ShowText(tfTitle.Get(), LocaleText("video_placeholder_title"));
  ShowText(tfText.Get(), LocaleText("video_placeholder_text"));
  ShowCountdown();
}

void UIVideoPlaceholderPopup::OnFrame() {
  if (!done_ || !uiManager) return;
  // Real time: the video plays on while the game under it is paused.
  remaining_ -= Time().UnscaledDelta();
  if (remaining_ <= 0) {
    Finish(true);
    return;
  }
  ShowCountdown();
}

void UIVideoPlaceholderPopup::ShowCountdown() {
  // Rounds up, so 2.1 seconds left read as 3, and 0 never shows while time remains.
  const int left = std::max(0, static_cast<int>(std::ceil(remaining_)));
  if (left == shownSeconds_) return;
  shownSeconds_ = left;
  ShowText(tfCountdown.Get(), fmt::format("{} {}", LocaleText("video_placeholder_reward_in"), left));
}

void UIVideoPlaceholderPopup::Signal_OnCloseRelease(UIButton* /*button*/) {
  if (uiManager) Finish(false);
}

void UIVideoPlaceholderPopup::OnBackButtonAction() {
  if (uiManager) Finish(false);
}

void UIVideoPlaceholderPopup::Finish(bool watched) {
  // Moved out and cleared before the call, so the callback runs once and may itself call `Present`
  // again.
  std::function<void(bool)> done = std::move(done_);
  done_ = nullptr;
  UIPopup* self = GetNode()->Get<UIPopup>();
  if (self && uiManager->FrontPopup() == self) {
    uiManager->PopPopup();
  } else if (self) {
    // Another popup is in front, and popping would take that one away instead.
    uiManager->RemovePopupFromStack(self);
    GetNode()->SetActive(false);
  }
  if (done) done(watched);
}

TORVANE_REGISTER(UIVideoPlaceholderPopup);
