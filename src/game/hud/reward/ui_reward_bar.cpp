/*
 * Runs the button bar of the reward page and carries the player on to the wheel, the garage or the
 * rankings. A press first has to pass `LeavesFromRewardPage`, which also proves that the shared
 * references were bound. The page routines then announce the exit, wait until no enter or exit
 * animation runs, switch the page and report the change, in that order. Play is the exception: it
 * only sends a message to the "UI" node, which takes over from there.
 */
#include "game/hud/reward/ui_reward_bar.h"

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/core/collaborators.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_enter_exit_animations.h"
#include "game/ui/shell/ui_exp_animation.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

TORVANE_REGISTER(UIRewardBar);

namespace {
using engine::Name;

void SetCaption(engine::Node* button, std::string_view key) {
  ShowTextOn(button ? button->FindChild("TextField") : nullptr, LocaleText(key));
}

/// True while no enter or exit animation runs.
bool AnimationsIdle() { return UIEnterExitAnimations::activeAnimationsCounter <= 0; }
}  // namespace

void UIRewardBar::Describe(engine::TypeInfo<UIRewardBar>& type) {
  type.Field("playButton", &UIRewardBar::playButton)
      .Field("continueButton", &UIRewardBar::continueButton)
      .Field("RewardRankingItem", &UIRewardBar::RewardRankingItem)
      .Field("RewardWheelItem", &UIRewardBar::RewardWheelItem)
      .Handler("ActivateContinueButton", &UIRewardBar::ActivateContinueButton)
      .Handler("RefreshSpinWheelButton", &UIRewardBar::RefreshSpinWheelButton)
      .Handler("Signal_OnPlayRelease", &UIRewardBar::Signal_OnPlayRelease)
      .Handler("Signal_OnContinueRelease", &UIRewardBar::Signal_OnContinueRelease)
      .Handler("Signal_OnHallRelease", &UIRewardBar::Signal_OnHallRelease)
      .Handler("Signal_OnRankingsRelease", &UIRewardBar::Signal_OnRankingsRelease)
      .Handler("Singal_SpinButton", &UIRewardBar::Singal_SpinButton)
      .Handler("OnSpacePressed", &UIRewardBar::OnSpacePressed);
}

// The node is found by this exact spelling, so the scene's name must match it letter for letter.
// The result is null without a current world, without the node or without the component on it.
UIRewardBar* UIRewardBar::Find() {
  engine::World* world = engine::World::Current();
  engine::Node* bar = world ? world->Find("RewarBottomBar") : nullptr;
  return bar ? bar->Get<UIRewardBar>() : nullptr;
}

void UIRewardBar::OnCreate() {
  KVX::Core::Requirements required(*this);
  UIManager* ui = required(UIManager::Instance(), "UIManager");
  UIRoot* root = required(UIRoot::Instance(), "UIRoot on the object \"UI\"");
  TorvaneUITransitionManager* shell =
      required(TorvaneUITransitionManager::Instance(), "TorvaneUITransitionManager on the object \"UI\"");
  // The fly-ins sit on the root's node, so a missing root passes null here and counts as a missing
  // requirement instead of being dereferenced.
  UIExpAnimation* rewards = required(root ? root->GetNode()->Get<UIExpAnimation>() : nullptr,
                                     "UIExpAnimation (the reward fly-ins) on the object \"UI\"");
  if (required.Complete()) {
    uiManager = ui;
    uiRoot = root;
    transitions = shell;
    flyIns = rewards;
  }
  // The captions are set outside the block above, so the buttons are labelled even when a required
  // object is missing.
  SetCaption(continueButton.Get(), "btContinue");
  SetCaption(playButton.Get(), "btPlay");
  if (engine::Node* web = GetNode()->FindChild("ContinueButtonWeb")) web->SetActive(false);
}

// The two buttons exclude each other: activating one hides the other. A reference that is not set
// is skipped.
void UIRewardBar::ActivateContinueButton(bool activate) {
  if (playButton) playButton->SetActive(!activate);
  if (continueButton) continueButton->SetActive(activate);
}

void UIRewardBar::UpdateSpinWheelButton() {
  engine::Node* badge = GetNode()->FindChild("BottomLeftAnchor/SpinWheelButton/Remaining");
  if (!badge) return;
  const PlayerPersistentData* profile = PlayerPersistentData::Instance();
  const int spins = profile->ExtraSpin();
  badge->SetActive(spins > 0);
  // At zero the badge is already hidden, so its old number can stay; with 3 spins it is shown and
  // reads "3".
  if (spins <= 0) return;
  ShowTextOn(badge->FindChild("tfRemaining"), std::to_string(spins));
}

void UIRewardBar::RefreshSpinWheelButton() {
  // Without the root, neither the badge nor the bounce is updated.
  if (!uiRoot) return;
  UpdateSpinWheelButton();
  uiRoot->SetupWheelButtonBounce(GetNode()->FindChild("BottomLeftAnchor/SpinWheelButton"));
}

// Uses `flyIns` unchecked. Its callers pass `LeavesFromRewardPage` first, which needs `uiManager`,
// and `OnCreate` binds the two together.
void UIRewardBar::StopFlyIns() { flyIns->DisableFloatingStuff(); }

// The bar slides out for a few frames after the page has gone, and a press then would change pages from one that is
// no longer there: the shared pieces would be set for the reward page over the one in front.
bool UIRewardBar::LeavesFromRewardPage() const {
  return uiManager && uiManager->ActivePageName() == kRewardPage && !transitions->ButtonsCantWork();
}

void UIRewardBar::Click() {
  if (TorvaneInterfaceSounds* sounds = TorvaneInterfaceSounds::Instance()) {
    sounds->PlayGeneralInterfaceSound(TorvaneInterfaceSounds::InterfaceSoundsType::Click);
  }
}

void UIRewardBar::Signal_OnPlayRelease(UIButton* /*button*/) {
  if (!LeavesFromRewardPage()) return;
  if (engine::Node* root = GetWorld().Find("UI")) root->Send(Name("OnMissionPageAdvance"));
}

// Passing null is fine because the handler ignores its button; the key press goes through the same
// page check as a click.
void UIRewardBar::OnSpacePressed() { Signal_OnPlayRelease(nullptr); }

void UIRewardBar::Signal_OnContinueRelease(UIButton* /*button*/) {}

void UIRewardBar::Singal_SpinButton(UIButton* /*button*/) {
  if (!LeavesFromRewardPage()) return;
  Click();
  StartRoutine(GoToNextPage(std::string(kWheelPopup), false), Name("GoToNextPage"));
}

// The page name is taken by value so that the coroutine owns it across the wait. A reference to
// the caller's temporary string would dangle by the time the page is switched.
engine::Routine UIRewardBar::GoToNextPage(std::string nextPage, bool /*fadeOutBg*/) {
  if (!transitions || transitions->ButtonsCantWork()) co_return;
  transitions->OnPageExiting(kRewardPage, nextPage);
  // The counter is shared by all enter and exit animations, so one running elsewhere in the
  // interface prolongs this wait too.
  co_await engine::Until(AnimationsIdle);
  // The shell lives as long as the bar, which the wait may have outlived.
  if (!uiManager || !transitions) co_return;
  // The wheel is a popup, so it is pushed over the current page; other names replace the page.
  if (nextPage == kWheelPopup) {
    uiManager->PushPopup(nextPage, true);
  } else {
    uiManager->GoToPage(nextPage);
  }
  transitions->OnPageChanged(nextPage, kRewardPage);
  // Set only after the switch, with a check of its own because the wait has passed since the
  // routine began.
  if (uiRoot) uiRoot->lastPageShown = kStartPage;
}

// Follows the same sequence as `GoToNextPage`, but does not ask whether buttons work: the two
// handlers that start it here have already done so through `LeavesFromRewardPage`.
engine::Routine UIRewardBar::ChangePage(std::string nextPage) {
  if (!transitions) co_return;
  transitions->OnPageExiting(kRewardPage, nextPage);
  co_await engine::Until(AnimationsIdle);
  if (!uiManager || !transitions) co_return;
  uiManager->GoToPage(nextPage);
  transitions->OnPageChanged(nextPage, kRewardPage);
}

// Not a coroutine itself: it hands back the routine of `ChangePage`, which owns the name passed to
// it.
engine::Routine UIRewardBar::GoToGaragePage() { return ChangePage(std::string(kGaragePage)); }

engine::Routine UIRewardBar::GoToRankingPage() { return ChangePage(std::string(kRankingsPage)); }

void UIRewardBar::Signal_OnHallRelease(UIButton* /*button*/) {
  if (!LeavesFromRewardPage()) return;
  // The fly-ins are stopped before the page change begins, so the rewards do not go on flying over
  // the next page.
  StopFlyIns();
  Click();
  StartRoutine(GoToGaragePage(), Name("GoToGaragePage"));
}

void UIRewardBar::Signal_OnRankingsRelease(UIButton* /*button*/) {
  if (!LeavesFromRewardPage()) return;
  StopFlyIns();
  Click();
  // Read before the routine starts, while the check above still guarantees that the reward page is
  // active. Both fields therefore record the reward page, whereas the way to the wheel records
  // `kStartPage` as the last page shown.
  const std::string active = uiManager->ActivePageName();
  uiRoot->lastPageVisited = active;
  uiRoot->lastPageShown = active;
  StartRoutine(GoToRankingPage(), Name("GoToRankingPage"));
}
