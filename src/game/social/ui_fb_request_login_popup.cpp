/*
 * Offers a Facebook log-in with a currency reward, or a way to put it off. OnEnable resolves the
 * shell and fills in the texts, and both press handlers do nothing while the shell is unresolved.
 * Skipping closes the popup through the transition manager, while logging in pays the reward, pops
 * the popup and hands over to the UI root.
 */
#include "game/social/ui_fb_request_login_popup.h"

#include "engine/scene/node.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/social/social_popup_steps.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

void UIFBRequestLoginPopup::Describe(engine::TypeInfo<UIFBRequestLoginPopup>& type) {
  type.Field("FBIcon", &UIFBRequestLoginPopup::FBIcon)
      .Field("TitleTextfield", &UIFBRequestLoginPopup::TitleTextfield)
      .Field("DescriptionTextfield1", &UIFBRequestLoginPopup::DescriptionTextfield1)
      .Field("DescriptionTextfield2", &UIFBRequestLoginPopup::DescriptionTextfield2)
      .Field("DescriptionTextfield3", &UIFBRequestLoginPopup::DescriptionTextfield3)
      .Field("loginButton", &UIFBRequestLoginPopup::loginButton)
      .Handler("Signal_OnSkipRelease", &UIFBRequestLoginPopup::Signal_OnSkipRelease)
      .Handler("Signal_OnLoginWithRewardRelease", &UIFBRequestLoginPopup::Signal_OnLoginWithRewardRelease)
      .Handler("OnBackButtonAction", &UIFBRequestLoginPopup::OnBackButtonAction);
}

void UIFBRequestLoginPopup::OnEnable() {
  // Looked up at each showing and before the shell check, so the raw pointer is renewed even when
  // the rest of the setup is skipped.
  interfaceSounds = social::FindInterfaceSounds();
  if (!shell.Resolve(*this)) return;
  if (engine::Node* background = GetNode()->FindChild("background/bg_black_gradient")) {
    shell.transitions->InitializeBackground(background);
  }
  if (loginButton) ShowTextOn(loginButton->GetNode()->FindChild("tfLabel"), LocaleText("login"));
  ShowTextOn(GetNode()->FindChild("content/SkipButton/tfLabel"), LocaleText("later"));
  ShowText(TitleTextfield.Get(), LocaleText("login_facebook_notlogged_title"));
  ShowText(DescriptionTextfield1.Get(), LocaleText("login_facebook_notlogged_compete"));
  ShowText(DescriptionTextfield2.Get(), LocaleText("login_facebook_notlogged_fuel"));
  ShowText(DescriptionTextfield3.Get(), LocaleText("login_facebook_notlogged_diamonds"));
  // Both refs are needed, since the icon is placed relative to the button's node.
  if (FBIcon && loginButton) social::PlaceIconOverButton(FBIcon.Get(), loginButton->GetNode());
}

void UIFBRequestLoginPopup::Signal_OnSkipRelease(UIButton* /*button*/) {
  if (!shell) return;
  social::PlayClick(interfaceSounds);
  shell.transitions->ClosePopup();
}

void UIFBRequestLoginPopup::Signal_OnLoginWithRewardRelease(UIButton* button) {
  if (!shell) return;
  // The credit comes before UpdateCurrenciesItem so that the bar can show it: a balance of 10
  // becomes 15.
  PlayerPersistentData::Instance()->IncrementCurrency(rewardCurrency, static_cast<float>(rewardValue));
  shell.root->UpdateCurrenciesItem();
  // The popup leaves the stack before ShowFBLogin runs, so the log-in does not start on top of it.
  shell.ui->PopPopup();
  // One press, one log-in: the UI root's, which answers the callback that the log-in sequence kept, over any page.
  // Handing the press to the page as well would start a second log-in that takes the first one's answers.
  shell.root->ShowFBLogin(button);
}

// Acts as a press of the skip button instead of closing the popup here, which keeps a single way
// of declining.
void UIFBRequestLoginPopup::OnBackButtonAction() { social::PressButton(GetNode(), "content/SkipButton"); }

TORVANE_REGISTER(UIFBRequestLoginPopup);
