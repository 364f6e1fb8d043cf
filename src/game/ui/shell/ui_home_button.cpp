#include "game/ui/shell/ui_home_button.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/online/pl_social_api_manager.h"
#include "game/pages/currency/ui_currency_popup.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_popup.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_exp_animation.h"
#include "game/ui/shell/ui_root.h"

#include <array>

TORVANE_REGISTER(UIHomeButton);

namespace {
using torvane::GameplayStates;

std::string FrontPopupName(const UIManager& ui) { return ui.FrontPopupName(); }

/// The popups that the home button closes itself when they are in front.
constexpr std::array<std::string_view, 4> kClosedByHome{kWheelPopup, kOptionsPopup, kCurrencyPopup, kFBFriendsPopup};
bool ClosesFront(std::string_view popup) {
  return std::find(kClosedByHome.begin(), kClosedByHome.end(), popup) != kClosedByHome.end();
}

/// What lies under the currency shop, in the order it is looked for.
constexpr std::array<std::string_view, 5> kUnderCurrencyShop{kWheelPopup, kSaveMePopup, kOptionsPopup,
                                                             kDailyBonusSequencePopup, kFBFriendsPopup};
}  // namespace

void UIHomeButton::Describe(engine::TypeInfo<UIHomeButton>& type) {
  type.Handler("Signal_OnHomeRelease", &UIHomeButton::Signal_OnHomeRelease)
      .Handler("OnBackButtonAction", &UIHomeButton::OnBackButtonAction);
}

void UIHomeButton::OnCreate() {
  if (engine::Node* sounds = GetWorld().FindWithTag(engine::Name("Sounds"))) {
    interfaceSounds = sounds->GetInChildren<TorvaneInterfaceSounds>();
  }
}

void UIHomeButton::Signal_OnHomeRelease(UIButton* /*button*/) {
  UIRoot* root = UIRoot::Instance();
  if (root) {
    if (UIExpAnimation* animation = root->GetNode()->Get<UIExpAnimation>()) animation->DisableFloatingStuff();
  }
  const TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance();
  const UIManager* ui = UIManager::Instance();
  const bool blocked = transitions && transitions->ButtonsCantWork();
  if (blocked && !(ui && FrontPopupName(*ui) == kCurrencyPopup)) return;
  // A popup in front that this button does not close (the free coins over the shop, no more spins over the wheel,
  // the garage's buy question, the advice to reach a level) waits for its own answer: leaving the page from under it
  // would keep it, and any popup beneath, open on a page it does not belong to.
  // The skip-mission offer is the one that follows the way home, over the page it leads to.
  const std::string front = ui ? FrontPopupName(*ui) : std::string();
  if (ui && ui->FrontPopup() && !ClosesFront(front) && front != kSkipMissionPopup) return;
  StartRoutine(GoToNextPage());
}

bool UIHomeButton::ClosesPopup(std::string_view popup) { return ClosesFront(popup); }

bool UIHomeButton::ShopReturnsTo(std::string_view popup) {
  return std::find(kUnderCurrencyShop.begin(), kUnderCurrencyShop.end(), popup) != kUnderCurrencyShop.end();
}

void UIHomeButton::OnBackButtonAction() {
  // Leaving the friends popup while its list still loads aborts the social API's requests.
  if (const UIManager* ui = UIManager::Instance(); ui && ui->FrontPopupName() == kFBFriendsPopup) {
    const engine::Node* loading = ui->FrontPopup()->GetNode()->FindChild("stillLoading");
    if (PlSocialApiManager* social = PlSocialApiManager::Instance(); social && loading && loading->ActiveSelf()) {
      social->StopAnyRequest();
    }
  }
  if (UIButton* button = Get<UIButton>()) button->onReleaseEvent.Invoke(button);
}

engine::Routine UIHomeButton::GoToNextPage() {
  UIManager* ui = UIManager::Instance();
  UIRoot* root = UIRoot::Instance();
  TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance();
  if (!ui || !root || !transitions) co_return;
  if (!interfaceSounds) interfaceSounds = TorvaneInterfaceSounds::Instance();
  if (interfaceSounds) {
    interfaceSounds->GetNode()->Send(engine::Name("PlayGeneralInterfaceSound"),
                                     TorvaneInterfaceSounds::InterfaceSoundsType::Click);
  }
  std::string currentPage = ui->ActivePageName();
  std::string nextPage = root->lastPageShown;
  const std::string front = FrontPopupName(*ui);
  const bool wheelPopupActive = front == kWheelPopup;
  const bool optionsPopupActive = front == kOptionsPopup;
  const bool currencyPopupActive = front == kCurrencyPopup;
  const bool facebookFriendsPopupActive = front == kFBFriendsPopup;
  const bool skipMissionPopupActive = ui->IsPopupInStack(kSkipMissionPopup);
  // The popup this closes, if it closes one: it stays the one closed whatever opens over it meanwhile.
  const engine::Ref<UIPopup> closing(
      wheelPopupActive || optionsPopupActive || currencyPopupActive || facebookFriendsPopupActive ? ui->FrontPopup()
                                                                                                  : nullptr);

  if (currentPage == kRewardPage) nextPage = kRewardPage;
  if (wheelPopupActive) {
    currentPage = kWheelPopup;
    if (nextPage == kGaragePage) root->lastPageShown = kStartPage;
  } else if (facebookFriendsPopupActive) {
    if (currentPage == kGaragePage) {
      root->lastPageShown = kStartPage;
      nextPage = kGaragePage;
    }
    currentPage = kFBFriendsPopup;
  } else if (optionsPopupActive) {
    currentPage = kOptionsPopup;
    nextPage = ui->ActivePageName();
  } else if (currencyPopupActive) {
    UICurrencyPopup::isFromNotEnoughCoins = false;
    currentPage = kCurrencyPopup;
    nextPage = root->lastPageBeforePopup;
    for (std::string_view under : kUnderCurrencyShop) {
      if (ui->IsPopupInStack(under)) {
        nextPage = std::string(under);
        break;
      }
    }
  } else if (currentPage == kInAppPage) {
    nextPage = kGaragePage;
  }
  if (currentPage == kGaragePage && nextPage == kGaragePage) nextPage = kStartPage;

  transitions->OnPageExiting(currentPage, nextPage);
  co_await engine::Until([] { return UIEnterExitAnimations::activeAnimationsCounter <= 0; });

  TorvaneGameplay* gameplay = TorvaneGameplay::Instance();
  if (gameplay && gameplay->GameState() == GameplayStates::ReadyToRace && !ui->IsPopupInStack(kCurrencyPopup)) {
    gameplay->ChangeState(GameplayStates::Offgame);
  }
  UIPopup* frontPopup = ui->FrontPopup();
  if (UIPopup* covered = closing.Get(); covered && covered != frontPopup && ui->IsPopupInStack(covered)) {
    // A popup came up over the one this closes while its exit ran (a friend's gift, a prize's question): the closed
    // one leaves from under it, and the newcomer stays in front, over where the way home leads.
    if (wheelPopupActive) covered->GetNode()->Send(engine::Name("OnExitWheelPopup"));
    if (currencyPopupActive) covered->pausesGame = false;
    ui->RemovePopupFromStack(covered);
    if (currencyPopupActive) ui->GetNode()->Broadcast(engine::Name("OnCurrencyPopupClosed"));
    transitions->OnPageChanged(nextPage, currentPage);
  } else if (wheelPopupActive) {
    if (frontPopup) frontPopup->GetNode()->Send(engine::Name("OnExitWheelPopup"));
    ui->PopPopup();
    transitions->OnPageChanged(nextPage, currentPage);
  } else if (facebookFriendsPopupActive || optionsPopupActive) {
    ui->PopPopup();
    transitions->OnPageChanged(nextPage, currentPage);
  } else if (currencyPopupActive) {
    // Three steps, each needed: the shop's own exit pops, this pops again, then the popup below comes back.
    if (frontPopup) frontPopup->GetNode()->Send(engine::Name("OnExitCurrencyPopup"));
    ui->PopPopup();
    if (nextPage == kWheelPopup || nextPage == kSaveMePopup || nextPage == kOptionsPopup ||
        nextPage == kFBFriendsPopup) {
      ui->PushPopup(nextPage, true);
    } else if (nextPage == kDailyBonusSequencePopup) {
      ui->RemovePopupFromStack(nextPage);
      transitions->OpenPopup(nextPage);
    }
    transitions->OnPageChanged(nextPage, currentPage);
  } else {
    ui->GoToPage(nextPage);
    transitions->OnPageChanged(nextPage, currentPage);
    root->lastPageShown = kStartPage;
  }
  if (currentPage == kInAppPage && gameplay) gameplay->GetNode()->Send(engine::Name("ResetEnvironment"));
  // Once in the stack: a second entry would need a second answer.
  if (skipMissionPopupActive) {
    if (ui->IsPopupInStack(kSkipMissionPopup)) {
      ui->BringPopupToFront(kSkipMissionPopup);
    } else {
      ui->PushPopup(kSkipMissionPopup, true);
    }
  }
}
