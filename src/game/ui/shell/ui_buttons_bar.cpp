/*
 * Turns presses on the menu's button row into changes of page, popups or a social login, and keeps
 * the row's labels, counters and badges current. The name of the pressed button's object picks the
 * destination; a routine then plays the exit tweens, waits for them, switches and plays the enter
 * tweens. OnCreate has to run first, because it finds the collaborators and records each button's
 * rest height, which the later reset relies on. Where the player came from is left in the UI root
 * before a change starts.
 */
#include "game/ui/shell/ui_buttons_bar.h"

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/core/collaborators.h"
#include "game/online/torvane_notification_manager.h"
#include "game/pages/garage/ui_garage_page.h"
#include "game/pages/rankings/ui_rankings_page.h"
#include "game/progression/achievements/torvane_achievements.h"
#include "game/run/scoring/ui_shared_data.h"
#include "game/services/analytic_controller.h"
#include "game/social/social_popup_steps.h"
#include "game/social/torvane_facebook_manager.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/shell_collaborators.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_exp_animation.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/shell/ui_small_popups.h"
#include "game/ui/text/ui_text_field.h"

TORVANE_REGISTER(UIButtonsBar);

namespace {
constexpr float kOverScale = 1.1f;
}  // namespace

// A missing transition manager counts as blocked. OnCreate sets the manager, the UI root and the
// UI manager together or not at all, so handlers that pass this check can use all three without
// testing them.
bool UIButtonsBar::ButtonsCantWork() const { return !transitionManager || transitionManager->ButtonsCantWork(); }

void UIButtonsBar::Describe(engine::TypeInfo<UIButtonsBar>& type) {
  type.Field("uiLayersGarage", &UIButtonsBar::uiLayersGarage)
      .Field("FBFriendsItem", &UIButtonsBar::FBFriendsItem)
      .Field("selectedDeltaPos", &UIButtonsBar::selectedDeltaPos)
      .Handler("Signal_OnChangePage", &UIButtonsBar::Signal_OnChangePage)
      .Handler("Signal_OnOver", &UIButtonsBar::Signal_OnOver)
      .Handler("Signal_OnOut", &UIButtonsBar::Signal_OnOut)
      .Handler("Signal_OnOptionsPage", &UIButtonsBar::Signal_OnOptionsPage)
      .Handler("Signal_OnHelpPage", &UIButtonsBar::Signal_OnHelpPage)
      .Handler("OnButtonActive", &UIButtonsBar::OnButtonActive)
      .Handler("OnShowButtonsBar", &UIButtonsBar::OnShowButtonsBar)
      .Handler("RefreshSpinWheelButton", &UIButtonsBar::RefreshSpinWheelButton)
      .Handler("OnReset", &UIButtonsBar::OnReset)
      .Handler("UpdateBarStatus", &UIButtonsBar::UpdateBarStatus)
      .Handler("UpdateFacebookButtonText", &UIButtonsBar::UpdateFacebookButtonText)
      .Handler("HideLoadingPopup", &UIButtonsBar::HideLoadingPopup);
}

void UIButtonsBar::OnCreate() {
  if (ShellCollaborators shell; shell.Resolve(*this)) {
    uiManager = shell.ui;
    uiRoot = shell.root;
    transitionManager = shell.transitions;
  }
  std::vector<UIButton*> found;
  GetNode()->GetAllInChildren(found);
  // The rest heights are stored in an array of fixed size, so the list is cut to fit before it is
  // filled. Buttons beyond the limit are neither switched on by OnShowButtonsBar nor put back by
  // OnReset.
  if (static_cast<int>(found.size()) > kMaxButtons) {
    engine::Log::Error("UIButtonsBar: {} buttons under {}; a bar holds at most {}", found.size(), GetNode()->Path(),
                       kMaxButtons);
    found.resize(kMaxButtons);
  }
  buttons.clear();
  for (size_t i = 0; i < found.size(); ++i) {
    buttons.emplace_back(found[i]);
    // The same index links a button to its rest height, so both lists must keep this order. The
    // height has to be read before OnButtonActive shifts a button, or the shifted place would
    // become the rest height.
    buttonsStartYPosition[i] = found[i]->GetNode()->LocalPosition().y;
  }
  if (engine::Node* sounds = GetWorld().FindWithTag(engine::Name("Sounds"))) {
    interfaceSounds = sounds->GetInChildren<TorvaneInterfaceSounds>();
  }
  SpinWheelItem = GetNode()->FindChild("SpinWheelButton");
  OptionsWebItem = GetNode()->FindChild("btOptionsWeb");
  HelpWebItem = GetNode()->FindChild("btHelpWeb");
  if (OptionsWebItem) OptionsWebItem->SetActive(false);
  if (HelpWebItem) HelpWebItem->SetActive(false);
  if (FBFriendsItem) {
    if (engine::Node* label = FBFriendsItem->FindChild("tfOptionsLabel")) tfLogin = label->Get<UITextField>();
  }
}

void UIButtonsBar::SetLabel(const char* path, const char* key) {
  ShowTextOn(GetNode()->FindChild(path), LocaleText(key));
}

// Texts are fetched at each enabling and not once at creation, so the labels show what LocaleText
// answers at that time.
void UIButtonsBar::OnEnable() {
  SetLabel("SpinWheelButton/text", "spin");
  SetLabel("btRankings/tfLabel", "ranking");
  SetLabel("btTrucks/tfLabel", "special_btn");
  SetLabel("btTiers/tfLabel", "tiers_btn");
  ShowText(tfLogin.Get(), LocaleText("friends"));
}

void UIButtonsBar::OnShowButtonsBar() {
  for (const engine::Ref<UIButton>& button : buttons) {
    if (button) button->GetNode()->SetActive(true);
  }
  UpdateFacebookButtonText();
  RefreshSpinWheelButton();
  // The loop above switches on every button of the bar, these two included if they are among them,
  // so they have to be hidden after it.
  if (OptionsWebItem) OptionsWebItem->SetActive(false);
  if (HelpWebItem) HelpWebItem->SetActive(false);
}

void UIButtonsBar::UpdateSpinWheelButton() {
  engine::Node* remaining = GetNode()->FindChild("SpinWheelButton/Remaining");
  if (!remaining) return;
  const int spins = PlayerPersistentData::Instance()->ExtraSpin();
  // With 3 spins the counter shows "3"; with 0 it is hidden and its old text stays unseen.
  remaining->SetActive(spins > 0);
  if (spins > 0) ShowTextOn(remaining->FindChild("tfRemaining"), std::to_string(spins));
}

void UIButtonsBar::RefreshSpinWheelButton() {
  UpdateSpinWheelButton();
  if (uiRoot) uiRoot->SetupWheelButtonBounce(SpinWheelItem.Get());
}

// Logged out, the item shows without a badge; logged in, the badge counts the pending
// notifications and hides at 0. This runs at every refresh of the bar and not just at a login, so
// the achievement event is sent again each time.
void UIButtonsBar::UpdateFacebookButtonText() {
  const TorvaneFacebookManager* social = TorvaneFacebookManager::Instance();
  if (!FBFriendsItem || !social || !TorvaneDataLoader::Instance()) return;
  FBFriendsItem->SetActive(true);
  engine::Node* badge = FBFriendsItem->FindChild("Remaining");
  if (!social->IsLoggedIn()) {
    if (badge) badge->SetActive(false);
    return;
  }
  if (TorvaneAchievements* achievements = TorvaneAchievements::Instance()) {
    achievements->AchievementEvent(torvane::AchievementType::FB_LOGIN, 1);
  }
  if (uiRoot) uiRoot->UpdateAvatarPicture();
  const TorvaneNotificationManager* gifts = TorvaneNotificationManager::Instance();
  const int pending = gifts ? gifts->PendingNotifications() : 0;
  // Tested this late so that the achievement and the avatar are updated even where the item has no
  // badge.
  if (!badge) return;
  badge->SetActive(pending > 0);
  if (pending > 0) ShowTextOn(badge->FindChild("tfRemaining"), std::to_string(pending));
}

// Undoes the hover scale and the shift of OnButtonActive. Only y is restored; x and z stay as they
// are. A destroyed button is skipped without moving the others' indices.
void UIButtonsBar::OnReset() {
  for (size_t i = 0; i < buttons.size(); ++i) {
    engine::Node* node = buttons[i] ? buttons[i]->GetNode() : nullptr;
    if (!node) continue;
    node->SetLocalScale(engine::Vec3(1));
    engine::Vec3 position = node->LocalPosition();
    position.y = buttonsStartYPosition[i];
    node->SetLocalPosition(position);
  }
}

void UIButtonsBar::Signal_OnOver(UIButton* button) {
  if (!ButtonsCantWork() && button) button->GetNode()->SetLocalScale(engine::Vec3(kOverScale));
}

void UIButtonsBar::Signal_OnOut(UIButton* button) {
  if (!ButtonsCantWork() && button) button->GetNode()->SetLocalScale(engine::Vec3(1));
}

void UIButtonsBar::OnButtonActive(UIButton* button) {
  if (!button) return;
  engine::Node* node = button->GetNode();
  node->SetLocalScale(engine::Vec3(1));
  // The shift is added to the present position, so calls without an OnReset between them add up:
  // with a selectedDeltaPos of 0.25, a button at -3 goes to -2.75 and then to -2.5.
  node->SetLocalPosition(node->LocalPosition() + engine::Vec3(0, selectedDeltaPos, 0));
}

void UIButtonsBar::Signal_OnOptionsPage(UIButton* /*button*/) {
  if (ButtonsCantWork()) return;
  if (interfaceSounds) interfaceSounds->PlayGeneralInterfaceSound(TorvaneInterfaceSounds::InterfaceSoundsType::Click);
  StartPage(kOptionsPopup);
}

void UIButtonsBar::Signal_OnHelpPage(UIButton* /*button*/) {
  if (ButtonsCantWork()) return;
  if (interfaceSounds) interfaceSounds->PlayGeneralInterfaceSound(TorvaneInterfaceSounds::InterfaceSoundsType::Click);
  // Help opens at once, without the exit and enter steps that the options popup goes through.
  uiRoot->OpenHelpPopup();
}

// The routine lives on over later frames, when the text behind the view may be gone, so it gets
// its own copy of the name.
void UIButtonsBar::StartPage(std::string_view page) { StartRoutine(GoToNextPage(std::string(page))); }

void UIButtonsBar::Signal_OnChangePage(UIButton* button) {
  if (ButtonsCantWork() || !button) return;
  UIRoot* root = uiRoot.Get();
  UIManager* ui = uiManager.Get();
  const std::string active = ui->ActivePageName();
  // The garage is the default for every button; the rankings and friends branches replace it. From
  // the start page, btRankings therefore leaves the start page in both fields.
  root->lastPageShown = kGaragePage;
  root->lastPageVisited = active;
  if (UIExpAnimation* animation = root->GetNode()->Get<UIExpAnimation>()) animation->DisableFloatingStuff();
  const std::string& name = button->GetNode()->GetName();
  if (name == "btConsumables") {
    if (interfaceSounds) interfaceSounds->PlayGeneralInterfaceSound(TorvaneInterfaceSounds::InterfaceSoundsType::Click);
    engine::Log::Info("CONSUMABLES: Signal_OnChangePage");
  } else if (name == "btGarage") {
    // In the garage already, no change is started and the press only resets the bar.
    if (active != kGaragePage) StartPage(kGaragePage);
  } else if (name == "btRankings") {
    root->lastPageShown = active;
    // The rankings take over the world last in view: index 2 in the garage gives
    // RankingsPageWorldId 2. Coming from any page but the garage and the reward page, the earlier
    // value stays.
    if (active == kGaragePage) {
      if (const UIGaragePage* garage = ui->ActivePage()->GetNode()->Get<UIGaragePage>()) {
        UIRankingsPage::RankingsPageWorldId = garage->CurrentSetIndex();
      }
    } else if (active == kRewardPage) {
      if (const UISharedData* shared = root->GetNode()->Get<UISharedData>()) {
        UIRankingsPage::RankingsPageWorldId = shared->LastGarageLocationIndex();
      }
    }
    if (AnalyticController* analytics = AnalyticController::s_Instance()) analytics->LogClickRanking();
    StartPage(kRankingsPage);
  } else if (name == "btTrucks") {
    StartPage(kTrucksPage);
  } else if (name == "btTiers") {
    StartPage(kStartPage);
  } else if (name == "SpinWheelButton") {
    root->lastPageShown = kGaragePage;
    StartPage(kWheelPopup);
  } else if (name == "btFBFriends") {
    if (AnalyticController* analytics = AnalyticController::s_Instance()) analytics->LogClickFbFriends();
    // The login answers later, when the bar may have been destroyed; the reference then gives null
    // and the answer is dropped.
    engine::Ref<UIButtonsBar> self(this);
    const TorvaneFacebookManager* social = TorvaneFacebookManager::Instance();
    if (social && social->IsLoggedIn()) {
      root->lastPageShown = kStartPage;
      StartPage(kFBFriendsPopup);
    } else {
      root->ShowFBLoginSequence([self](bool success) {
        if (UIButtonsBar* bar = self.Get()) bar->SuccessCallback(success);
      });
    }
  } else if (name == "btFBLogin") {
    // Logged in already: nothing to do.
    if (const TorvaneFacebookManager* social = TorvaneFacebookManager::Instance(); social && social->IsLoggedIn()) {
      OnReset();
      return;
    }
    ShowLoadingPopup();
    engine::Ref<UIButtonsBar> self(this);
    // The result is ignored because both outcomes need the same two steps, and
    // UpdateFacebookButtonText asks for the login state itself.
    social::LogInAndHandOff([self](bool) {
      if (UIButtonsBar* bar = self.Get()) {
        bar->HideLoadingPopup();
        bar->UpdateFacebookButtonText();
      }
    });
  }
  // Runs right after the routine is started, without waiting for it, so the pressed button loses
  // its hover scale at once. A name that matches no branch ends here too, with nothing started.
  OnReset();
}

void UIButtonsBar::ShowLoadingPopup() { uiRoot->ShowLoadingPopup(); }

void UIButtonsBar::HideLoadingPopup() {
  if (!uiManager) return;  // the bar is wired wrong, which it has said
  // The popup may not be open when this is called, so it is removed only if it is in the stack.
  // The daily bonus is asked for in both cases.
  if (uiManager->IsPopupInStack(kLoadingPopup)) uiManager->RemovePopupFromStack(kLoadingPopup);
  uiRoot->ShowDailyBonusPopup();
}

// After a failed login the player stays on the current page, and lastPageShown keeps the garage
// that the press had set.
void UIButtonsBar::SuccessCallback(bool success) {
  uiRoot->HideLoadingPopup();
  if (!success) return;
  uiRoot->lastPageShown = kStartPage;
  StartPage(kFBFriendsPopup);
}

// From the start page to the wheel: exit tweens start, the routine waits, the wheel is pushed over
// the start page, then OnPageChanged gets the wheel and the start page. OnPageExiting blocks
// input, so the routine must reach that last call.
engine::Routine UIButtonsBar::GoToNextPage(std::string nextPage) {
  if (interfaceSounds) interfaceSounds->PlayGeneralInterfaceSound(TorvaneInterfaceSounds::InterfaceSoundsType::Click);
  UIManager* ui = uiManager.Get();
  TorvaneUITransitionManager* transitions = transitionManager.Get();
  // Read before the switch, because after GoToPage the manager would name the new page and
  // OnPageChanged would lose where the player came from.
  const std::string current = ui->ActivePageName();
  transitions->OnPageExiting(current, nextPage);
  // The counter is shared by all enter and exit tweens, not kept per page. If none is running the
  // condition already holds, and no changePageDelay is added here.
  co_await engine::Until([] { return UIEnterExitAnimations::activeAnimationsCounter <= 0; });
  // These three lie over the current page, while any other name replaces it. A further popup
  // opened from the bar has to be added to this test, or it would be handed to GoToPage.
  if (nextPage == kOptionsPopup || nextPage == kWheelPopup || nextPage == kFBFriendsPopup) {
    ui->PushPopup(nextPage, true);
  } else {
    ui->GoToPage(nextPage);
  }
  transitions->OnPageChanged(nextPage, current);
}
