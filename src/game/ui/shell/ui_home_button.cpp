#include "game/ui/shell/ui_home_button.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/core/collaborators.h"
#include "game/online/pl_social_api_manager.h"
#include "game/pages/currency/ui_currency_popup.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_popup.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/shell_collaborators.h"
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

/// One way home: the page or popup it leaves, where it leads, and which menu popup in front it closes.
struct HomeWay {
  std::string current;
  std::string next;
  bool wheel = false;
  bool options = false;
  bool currency = false;
  bool friends = false;
  bool skipMissionOpen = false;
  /// The popup this closes, if it closes one: it stays the one closed whatever opens over it meanwhile.
  engine::Ref<UIPopup> closing;

  bool ClosesPopup() const { return wheel || options || currency || friends; }
};

/// Where the button leads from what shows now, and what it leaves the UI root to remember.
HomeWay PlanWay(UIManager& ui, UIRoot& root) {
  HomeWay way;
  way.current = ui.ActivePageName();
  way.next = root.lastPageShown;
  const std::string front = FrontPopupName(ui);
  way.wheel = front == kWheelPopup;
  way.options = front == kOptionsPopup;
  way.currency = front == kCurrencyPopup;
  way.friends = front == kFBFriendsPopup;
  way.skipMissionOpen = ui.IsPopupInStack(kSkipMissionPopup);
  if (way.ClosesPopup()) way.closing = ui.FrontPopup();

  if (way.current == kRewardPage) way.next = kRewardPage;
  if (way.wheel) {
    way.current = kWheelPopup;
    if (way.next == kGaragePage) root.lastPageShown = kStartPage;
  } else if (way.friends) {
    if (way.current == kGaragePage) {
      root.lastPageShown = kStartPage;
      way.next = kGaragePage;
    }
    way.current = kFBFriendsPopup;
  } else if (way.options) {
    way.current = kOptionsPopup;
    way.next = ui.ActivePageName();
  } else if (way.currency) {
    UICurrencyPopup::isFromNotEnoughCoins = false;
    way.current = kCurrencyPopup;
    way.next = root.lastPageBeforePopup;
    for (std::string_view under : kUnderCurrencyShop) {
      if (ui.IsPopupInStack(under)) {
        way.next = std::string(under);
        break;
      }
    }
  } else if (way.current == kInAppPage) {
    way.next = kGaragePage;
  }
  if (way.current == kGaragePage && way.next == kGaragePage) way.next = kStartPage;
  return way;
}

/// Once the exit has run: closes the popup or leaves the page, and arrives where the way leads.
void Arrive(const HomeWay& way, UIManager& ui, UIRoot& root, TorvaneUITransitionManager& transitions) {
  UIPopup* frontPopup = ui.FrontPopup();
  if (UIPopup* covered = way.closing.Get(); covered && covered != frontPopup && ui.IsPopupInStack(covered)) {
    // A popup came up over the one this closes while its exit ran (a friend's gift, a prize's question): the closed
    // one leaves from under it, and the newcomer stays in front, over where the way home leads.
    if (way.wheel) covered->GetNode()->Send(engine::Name("OnExitWheelPopup"));
    if (way.currency) covered->pausesGame = false;
    ui.RemovePopupFromStack(covered);
    if (way.currency) ui.GetNode()->Broadcast(engine::Name("OnCurrencyPopupClosed"));
  } else if (way.wheel) {
    if (frontPopup) frontPopup->GetNode()->Send(engine::Name("OnExitWheelPopup"));
    ui.PopPopup();
  } else if (way.friends || way.options) {
    ui.PopPopup();
  } else if (way.currency) {
    // Three steps, each needed: the shop's own exit pops, this pops again, then the popup below comes back.
    if (frontPopup) frontPopup->GetNode()->Send(engine::Name("OnExitCurrencyPopup"));
    ui.PopPopup();
    if (way.next == kWheelPopup || way.next == kSaveMePopup || way.next == kOptionsPopup ||
        way.next == kFBFriendsPopup) {
      ui.PushPopup(way.next, true);
    } else if (way.next == kDailyBonusSequencePopup) {
      ui.RemovePopupFromStack(way.next);
      transitions.OpenPopup(way.next);
    }
  } else {
    ui.GoToPage(way.next);
    transitions.OnPageChanged(way.next, way.current);
    root.lastPageShown = kStartPage;
    return;
  }
  transitions.OnPageChanged(way.next, way.current);
}

/// The skip-mission offer that was open follows the way home, in front and once in the stack: a second entry would
/// need a second answer.
void KeepSkipMissionOffer(UIManager& ui) {
  if (ui.IsPopupInStack(kSkipMissionPopup)) {
    ui.BringPopupToFront(kSkipMissionPopup);
  } else {
    ui.PushPopup(kSkipMissionPopup, true);
  }
}
}  // namespace

void UIHomeButton::Describe(engine::TypeInfo<UIHomeButton>& type) {
  type.Handler("Signal_OnHomeRelease", &UIHomeButton::Signal_OnHomeRelease)
      .Handler("OnBackButtonAction", &UIHomeButton::OnBackButtonAction);
}

void UIHomeButton::OnCreate() {
  if (ShellCollaborators shell; shell.Resolve(*this)) {
    uiManager = shell.ui;
    uiRoot = shell.root;
    transitionManager = shell.transitions;
  }
  if (engine::Node* sounds = GetWorld().FindWithTag(engine::Name("Sounds"))) {
    interfaceSounds = sounds->GetInChildren<TorvaneInterfaceSounds>();
  }
}

void UIHomeButton::Signal_OnHomeRelease(UIButton* /*button*/) {
  if (!uiManager) return;  // wired wrong, which it has said
  if (UIExpAnimation* animation = uiRoot->GetNode()->Get<UIExpAnimation>()) animation->DisableFloatingStuff();
  const UIManager* ui = uiManager.Get();
  if (transitionManager->ButtonsCantWork() && FrontPopupName(*ui) != kCurrencyPopup) return;
  // A popup in front that this button does not close (the free coins over the shop, no more spins over the wheel,
  // the garage's buy question, the advice to reach a level) waits for its own answer: leaving the page from under it
  // would keep it, and any popup beneath, open on a page it does not belong to.
  // The skip-mission offer is the one that follows the way home, over the page it leads to.
  const std::string front = FrontPopupName(*ui);
  if (ui->FrontPopup() && !ClosesFront(front) && front != kSkipMissionPopup) return;
  StartRoutine(GoToNextPage());
}

bool UIHomeButton::ClosesPopup(std::string_view popup) { return ClosesFront(popup); }

bool UIHomeButton::ShopReturnsTo(std::string_view popup) {
  return std::find(kUnderCurrencyShop.begin(), kUnderCurrencyShop.end(), popup) != kUnderCurrencyShop.end();
}

void UIHomeButton::OnBackButtonAction() {
  // Leaving the friends popup while its list still loads aborts the social API's requests.
  if (uiManager && uiManager->FrontPopupName() == kFBFriendsPopup) {
    const engine::Node* loading = uiManager->FrontPopup()->GetNode()->FindChild("stillLoading");
    if (PlSocialApiManager* social = PlSocialApiManager::Instance(); social && loading && loading->ActiveSelf()) {
      social->StopAnyRequest();
    }
  }
  if (UIButton* button = Get<UIButton>()) button->onReleaseEvent.Invoke(button);
}

engine::Routine UIHomeButton::GoToNextPage() {
  UIManager* ui = uiManager.Get();
  UIRoot* root = uiRoot.Get();
  TorvaneUITransitionManager* transitions = transitionManager.Get();
  if (!ui) co_return;  // wired wrong, which it has said
  PlayClick();
  const HomeWay way = PlanWay(*ui, *root);
  transitions->OnPageExiting(way.current, way.next);
  co_await engine::Until([] { return UIEnterExitAnimations::activeAnimationsCounter <= 0; });

  TorvaneGameplay* gameplay = TorvaneGameplay::Instance();
  if (gameplay && gameplay->GameState() == GameplayStates::ReadyToRace && !ui->IsPopupInStack(kCurrencyPopup)) {
    gameplay->ChangeState(GameplayStates::Offgame);
  }
  Arrive(way, *ui, *root, *transitions);
  if (way.current == kInAppPage && gameplay) gameplay->GetNode()->Send(engine::Name("ResetEnvironment"));
  if (way.skipMissionOpen) KeepSkipMissionOffer(*ui);
}

void UIHomeButton::PlayClick() {
  if (!interfaceSounds) interfaceSounds = TorvaneInterfaceSounds::Instance();
  if (interfaceSounds) {
    interfaceSounds->GetNode()->Send(engine::Name("PlayGeneralInterfaceSound"),
                                     TorvaneInterfaceSounds::InterfaceSoundsType::Click);
  }
}
