/*
 * Runs an offer to log in to the social network, with or without a reward. OnEnable resolves the
 * shell and fills the text fields that the layout has, and Initialize picks the value and currency
 * that the reward button later pays. The plain button hands the log-in to the active page; the
 * reward button saves a flag, pays, pops the offer and starts the log-in itself, with a loading
 * popup shown until the answer comes. Initialize has to choose a reward before that button is
 * pressed, or the amount paid is 0.
 */
#include "game/social/ui_facebook_login_popup.h"

#include "engine/base/text_case.h"
#include "engine/scene/node.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/core/prefs/encrypted_player_prefs.h"
#include "game/social/social_popup_steps.h"
#include "game/social/torvane_fb_login_popup_manager.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

#include <algorithm>

namespace {
std::string Upper(const std::string& text) { return engine::UpperCase(text); }
}  // namespace

void UIFacebookLoginPopup::Describe(engine::TypeInfo<UIFacebookLoginPopup>& type) {
  type.Field("FBIcon", &UIFacebookLoginPopup::FBIcon)
      .Field("TitleTextfield", &UIFacebookLoginPopup::TitleTextfield)
      .Field("DescriptionTextfield1", &UIFacebookLoginPopup::DescriptionTextfield1)
      .Field("DescriptionTextfield2", &UIFacebookLoginPopup::DescriptionTextfield2)
      .Field("RewardTextfield", &UIFacebookLoginPopup::RewardTextfield)
      .Field("GetTextfield", &UIFacebookLoginPopup::GetTextfield)
      .Field("loginButton", &UIFacebookLoginPopup::loginButton)
      .Field("CoinsIcon", &UIFacebookLoginPopup::CoinsIcon)
      .Field("DiamondIcon", &UIFacebookLoginPopup::DiamondIcon)
      .Handler("Signal_OnSkipRelease", &UIFacebookLoginPopup::Signal_OnSkipRelease)
      .Handler("Signal_OnLoginRelease", &UIFacebookLoginPopup::Signal_OnLoginRelease)
      .Handler("Signal_OnLoginWithRewardRelease", &UIFacebookLoginPopup::Signal_OnLoginWithRewardRelease)
      .Handler("OnBackButtonAction", &UIFacebookLoginPopup::OnBackButtonAction);
}

void UIFacebookLoginPopup::OnEnable() {
  interfaceSounds = social::FindInterfaceSounds();
  // The handlers for skip and both log-in buttons test the same shell, so they do nothing either
  // when it could not be resolved.
  if (!shell.Resolve(*this)) return;
  if (engine::Node* background = GetNode()->FindChild("background/bg_black_gradient")) {
    shell.transitions->InitializeBackground(background);
  }
  ShowTextOn(GetNode()->FindChild("content/SkipButton/tfLabel"), Upper(LocaleText("later")));
  ShowTextOn(GetNode()->FindChild("content/LoginButton/tfLabel"), LocaleText("login"));
  // The descriptions are blanked here and filled again only in the reward block below, so a layout
  // without a RewardTextfield keeps them empty.
  if (DescriptionTextfield1) {
    ShowText(DescriptionTextfield1.Get(), "");
    ShowText(DescriptionTextfield2.Get(), "");
    ShowText(TitleTextfield.Get(), LocaleText("facebook_login_popup_title"));
    ShowText(GetTextfield.Get(), LocaleText("facebook_login_popup_get"));
  }
  if (FBIcon && loginButton) social::PlaceIconOverButton(FBIcon.Get(), loginButton->GetNode());
  if (RewardTextfield) {
    ShowText(DescriptionTextfield1.Get(), LocaleText("facebook_login_popup_description_1"));
    ShowText(DescriptionTextfield2.Get(), LocaleText("facebook_login_popup_description_2"));
    ShowText(TitleTextfield.Get(), LocaleText("facebook_login_popup_title"));
  }
}

void UIFacebookLoginPopup::Initialize(int counter) {
  const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
  if (!loader) return;
  const auto& values = loader->GetFacebookReward();
  const auto& currencies = loader->GetFacebookRewardCurrency();
  // The two lists are read in parallel, and the shorter one sets the count, so a chosen index has
  // both a value and a currency.
  const size_t count = std::min(values.size(), currencies.size());
  // An empty list must stop here: the clamp below would get an upper bound of -1 under its lower
  // bound of 0, which is undefined. The reward chosen earlier, if there was one, stays.
  if (count == 0) return;
  // With three rewards and an appear-after value of 2, counter 1 gives -1 and is raised to index
  // 0, counter 3 gives index 1, and counter 9 gives 7 and is lowered to index 2.
  const int index = std::clamp(counter - loader->GetFacebookRewardAppearAfter(), 0, static_cast<int>(count) - 1);
  // A fraction in the configured value is dropped here, before both display and payment, so the
  // amount shown is the amount paid.
  rewardValue = static_cast<int>(values[static_cast<size_t>(index)]);
  rewardCurrency = currencies[static_cast<size_t>(index)];
  ShowText(RewardTextfield.Get(), std::to_string(rewardValue));
  // Each icon shows only for its own currency; another currency would hide both.
  if (CoinsIcon) CoinsIcon->SetActive(rewardCurrency == torvane::CurrencyType::FirstCurrency);
  if (DiamondIcon) DiamondIcon->SetActive(rewardCurrency == torvane::CurrencyType::SecondCurrency);
}

void UIFacebookLoginPopup::Signal_OnSkipRelease(UIButton* /*button*/) {
  if (!shell) return;
  social::PlayClick(interfaceSounds);
  shell.transitions->ClosePopup();
}

// This path pays nothing and leaves the reward flag alone.
void UIFacebookLoginPopup::Signal_OnLoginRelease(UIButton* button) {
  if (!shell) return;
  social::HandLoginToActivePage(*shell.ui, button);
}

void UIFacebookLoginPopup::Signal_OnLoginWithRewardRelease(UIButton* /*button*/) {
  if (!shell) return;
  EncryptedPlayerPrefs::SetInt(TorvaneFBLoginPopupManager::kShowFBRewardShowed, 1);
  // Paid up front: the reward stays whatever becomes of the log-in.
  PlayerPersistentData::Instance()->IncrementCurrency(rewardCurrency, static_cast<float>(rewardValue));
  // Popped before the loading popup is asked for, so that the pop cannot take that one away
  // instead.
  shell.ui->PopPopup();
  ShowLoadingPopup();
  // The answer may come after this component is gone, which the Ref then reports as null. The
  // success value is ignored, because the loading popup has to go after a failed log-in as well.
  engine::Ref<UIFacebookLoginPopup> self(this);
  social::LogInAndHandOff([self](bool) {
    if (UIFacebookLoginPopup* alive = self.Get()) alive->HideLoadingPopup();
  });
}

void UIFacebookLoginPopup::ShowLoadingPopup() {
  if (UIRoot* root = shell.root.Get()) root->ShowLoadingPopup();
}

// Also the answer of a log-in, which may come once the shell is gone.
void UIFacebookLoginPopup::HideLoadingPopup() {
  if (UIRoot* root = shell.root.Get()) root->HideLoadingPopup();
}

// Back presses the skip button by its node path, so renaming that node breaks this as well as the
// label lookup in OnEnable.
void UIFacebookLoginPopup::OnBackButtonAction() { social::PressButton(GetNode(), "content/SkipButton"); }

TORVANE_REGISTER(UIFacebookLoginPopup);
