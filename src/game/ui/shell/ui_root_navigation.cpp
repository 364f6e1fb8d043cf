// The UI root's navigation after the reward page, the gift of a special vehicle unlocked by experience, and the
// shell's popups: daily bonus, help, not enough currency, social log-in and loading.
#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/config/unlocking/unlocking_manager.h"
#include "game/core/prefs/encrypted_player_prefs.h"
#include "game/core/time_manager.h"
#include "game/core/time_source.h"
#include "game/hud/reward/ui_reward_page.h"
#include "game/online/pl_social_api_manager.h"
#include "game/online/torvane_pl_social_api_data.h"
#include "game/pages/currency/ui_currency_bar_item.h"
#include "game/pages/currency/ui_currency_popup.h"
#include "game/progression/achievements/torvane_achievements.h"
#include "game/progression/daily/torvane_daily_bonus_manager.h"
#include "game/progression/ui/ui_level_bar.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/social/social_popup_steps.h"
#include "game/social/torvane_facebook_manager.h"
#include "game/social/torvane_fb_login_popup_manager.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_exp_animation.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/shell/ui_small_popups.h"
#include "game/ui/text/ui_text_field.h"

#include <array>
#include <utility>

namespace {
using torvane::ShopPopupTypes;

/// Seconds before the daily bonus shows over the start page, which is still coming in.
constexpr float kDailyBonusDelayOnStartPage = 1.6f;

// Null when no popup is in front, so callers test the result before they look for children under
// it.
engine::Node* FrontPopupNode(const UIManager& ui) {
  UIPopup* front = ui.FrontPopup();
  return front ? front->GetNode() : nullptr;
}

// An empty popup stack matches no name: the answer is then false.
bool FrontPopupIs(const UIManager& ui, std::string_view name) {
  engine::Node* front = FrontPopupNode(ui);
  return front && front->GetName() == name;
}

// The message goes out by name from the UI manager's node, so the sender needs no pointer to the
// popup that reacts to it.
void BroadcastFromUIManager(UIManager& ui, std::string_view message, bool value) {
  ui.GetNode()->Broadcast(engine::Name(message), value);
}

// Localisation keys, not finished texts; the caller passes them through LocaleText.
struct WarningTexts {
  const char* message;
  const char* button;
};

// Both keys are set or both are null. Fuel, for example, gives "not_enough_fuel" with "buy_fuel",
// while None falls to the default and gives two nulls, which the caller has to test before
// LocaleText.
WarningTexts WarningTextsOf(ShopPopupTypes currency) {
  switch (currency) {
    case ShopPopupTypes::Fuel: return {"not_enough_fuel", "buy_fuel"};
    case ShopPopupTypes::Diamonds: return {"not_enough_diamonds", "buy_diamonds"};
    case ShopPopupTypes::Money: return {"not_enough_coins", "buy_coins"};
    default: return {nullptr, nullptr};
  }
}

// The flag is static on the popup's class, so it can be set before any currency popup is open.
// Both ways to the shop set it for Money only.
void SetFromNotEnoughCoins() { UICurrencyPopup::isFromNotEnoughCoins = true; }

// Null is accepted and means silence, which lets callers pass whatever GetReferences found.
void Click(TorvaneInterfaceSounds* sounds) {
  if (sounds) {
    sounds->GetNode()->Send(engine::Name("PlayGeneralInterfaceSound"),
                            TorvaneInterfaceSounds::InterfaceSoundsType::Click);
  }
}
}  // namespace

// ---- leaving the reward page ----

void UIRoot::OnMissionPageAdvance() {
  UIRewardPage::alreadyEntered = false;
  if (UIExpAnimation* animation = GetNode()->Get<UIExpAnimation>()) animation->DisableFloatingStuff();
  if (UIPage* page = uiManager->ActivePage(); page && page->GetNode()->GetName() == kRewardPage) {
    if (UIRewardPage* reward = page->GetNode()->Get<UIRewardPage>()) reward->StopAllAnimations();
  }
  // Has to come before the click, since it fills interfaceSounds where that is still unset.
  GetReferences();
  Click(interfaceSounds.Get());
  if (UILevelBar* bar = LevelBar(); bar && bar->startedAnimation) bar->StopExperienceLevelAnimation();
  if (uiManager->FrontPopup()) {
    advanceToNextPage = true;
  } else {
    AdvanceToNextPage();
  }
}

void UIRoot::AdvanceToNextPage() {
  // Cleared before the routine starts, so the request left by OnMissionPageAdvance counts for one
  // advance only.
  advanceToNextPage = false;
  // Only asks whether a vehicle is waiting to be announced; the mark that ends this is written by
  // ShowSpecialVehicleUnlockedPopup. Until then each advance leads to the special vehicles' page
  // instead of the garage.
  if (CheckForSpecialVehicleUnlockedPopup()) {
    StartRoutine(GoToSpecialVehiclesPage());
  } else {
    StartRoutine(GoToGarage());
  }
}

// The page names are taken by value because the routine outlives the call that started it:
// references to a caller's temporaries would dangle after the first co_await. The order matters
// too: the old page's exit is started, its animations run out, and only then does the UI manager
// switch pages. Note that OnPageExiting takes (from, to) but OnPageChanged takes (to, from).
engine::Routine UIRoot::ChangePage(std::string from, std::string to, float extraDelay) {
  transitionManager->OnPageExiting(from, to);
  // The counter is shared by all enter and exit animations, so one that belongs to another piece
  // also holds the page change back.
  co_await engine::Until([] { return UIEnterExitAnimations::activeAnimationsCounter <= 0; });
  if (extraDelay > 0) co_await engine::Seconds(extraDelay);
  uiManager->GoToPage(to);
  transitionManager->OnPageChanged(to, from);
}

namespace {
// Back in the garage, the missions or the special vehicles: the social log-in pacing gets its next check.
void MarkGarageReentry() {
  if (TorvaneFBLoginPopupManager* pacing = TorvaneFBLoginPopupManager::Instance()) pacing->justEnteredInGarage = true;
}
}  // namespace

engine::Routine UIRoot::GoToGarage() {
  MarkGarageReentry();
  co_await ChangePage(std::string(kRewardPage), std::string(kGaragePage), TorvaneUITransitionManager::changePageDelay);
}

engine::Routine UIRoot::GoToSpecialVehiclesPage() {
  MarkGarageReentry();
  // Records the garage, not the reward page being left, as the last page shown. It is set before
  // the change starts, so it already holds while the transition runs.
  lastPageShown = kGaragePage;
  co_await ChangePage(std::string(kRewardPage), std::string(kTrucksPage), TorvaneUITransitionManager::changePageDelay);
}

engine::Routine UIRoot::GoToMissionPage() {
  MarkGarageReentry();
  co_await ChangePage(std::string(kRewardPage), std::string(kMissionsPage),
                      TorvaneUITransitionManager::changePageDelay);
}

// Goes back from the missions to the reward page. The extra delay of 0 skips the timed wait in
// ChangePage, so the pages switch as soon as the animations have ended, and the log-in pacing is
// not told of a garage entry.
engine::Routine UIRoot::SkipMissionsPage() {
  co_await ChangePage(std::string(kMissionsPage), std::string(kRewardPage), 0);
}

// ---- the gift of a special vehicle ----

UIRoot::TrasformType UIRoot::SpecialVehicleJustUnlockedByXPPopup() const {
  // The unlocking manager is used without a null check, so it must exist before any of the special
  // vehicle methods is called.
  return UnlockingManager::Instance()->GetUnlockedVehicleByXP();
}

namespace {
// These names become part of the stored preference keys. Renaming or reordering them would
// separate players from the marks already saved, and their order has to follow the enum's values:
// value 0 gives "Bigfoot", value 1 "Tank". Anything outside the range gives "None".
std::string_view TrasformTypeName(torvane::TrasformType type) {
  static constexpr std::array<std::string_view, torvane::kSpecialVehicleCount> kNames{"Bigfoot", "Tank", "Firetruck",
                                                                                      "Ufo", "Plane"};
  const int index = static_cast<int>(type);
  return index >= 0 && index < torvane::kSpecialVehicleCount ? kNames[static_cast<size_t>(index)] : "None";
}
}  // namespace

bool UIRoot::CheckForSpecialVehicleUnlockedPopup() const {
  const TrasformType type = SpecialVehicleJustUnlockedByXPPopup();
  if (type == TrasformType::None) return false;
  // With the default base id the key for the tank is "kbsunlck_bsid_Tank".
  // ShowSpecialVehicleUnlockedPopup builds the same key, so both places must change together.
  const std::string key = alreadyUnlockedBaseId + "_" + std::string(TrasformTypeName(type));
  // A key that was never written reads as 0, which means the vehicle has not been announced yet.
  return EncryptedPlayerPrefs::GetInt(key, 0) == 0;
}

// Announces and grants the vehicle. The type is read once and kept, so the mark, the popup and the
// unlock all concern the same vehicle even if the unlocking manager's answer changes on the way.
// The mark is written here but not tested: a caller that wants the gift announced once asks
// CheckForSpecialVehicleUnlockedPopup first.
void UIRoot::ShowSpecialVehicleUnlockedPopup() {
  const TrasformType type = SpecialVehicleJustUnlockedByXPPopup();
  if (type == TrasformType::None) return;
  EncryptedPlayerPrefs::SetInt(alreadyUnlockedBaseId + "_" + std::string(TrasformTypeName(type)), 1);
  const torvane::CarId car = UnlockingManager::FromTrasformTypeToCarId(type);
  // The gift takes the ordinary purchase path with an amount of 0, which brings the purchase popup
  // with its own title and text; the car itself is unlocked by the separate call below.
  PlayerPersistentData::Instance()->BuyItem(torvane::CurrencyType::SecondCurrency, 0,
                                            {.showPopup = true,
                                             .titleText = LocaleText("popup_amazing"),
                                             .descriptionText = LocaleText("popup_unlocked_special"),
                                             .itemBougth = PlayerPersistentData::ItemBought::SpecialUnlock,
                                             .itemName = TorvaneGameplay::GetCarLocalizedStr(car)});
  UnlockingManager::Instance()->UnlockSpecialCar(car);
  TorvaneAchievements::Notify(torvane::AchievementType::BUY_SPECIAL_VEHICLE, 1);
}

// ---- popups ----

void UIRoot::ShowDailyBonusPopup() {
  const bool onStartPage = uiManager->ActivePageName() == kStartPage;
  // The active page's name is copied into the routine now, so that after the wait it can be
  // compared with the page showing then.
  StartRoutine(ShowDelayedDailyBonusPopup(onStartPage ? kDailyBonusDelayOnStartPage : 0,
                                          std::string(uiManager->ActivePageName())));
}

engine::Routine UIRoot::ShowDelayedDailyBonusPopup(float seconds, std::string page) {
  if (seconds > 0) {
    co_await engine::Seconds(seconds);
  } else {
    // Even without a delay the popup waits a frame, so it does not open inside the caller's own
    // call.
    co_await engine::NextFrame();
  }
  GetReferences();
  // Cleared before the page is compared, so the run's pending check is dropped even when the
  // player has moved on and no popup opens.
  if (gameplayManager) gameplayManager->checkForDailyBonusAfterPause = false;
  // A player who left the page meanwhile (Play on the title) is not stopped in a run by a reward: the day stays due
  // and the next page that asks shows it.
  if (uiManager->ActivePageName() != page) co_return;
  TorvaneDailyBonusManager* daily = TorvaneDailyBonusManager::Instance();
  if (!daily) co_return;
  TorvaneUITransitionManager* transitions = transitionManager.Get();
  // Both flags end cleared; only one that is set is written, as each write seals and stores a value anew.
  const bool dailyDue = daily->DailyPopupHasToShow();
  const bool sequenceDue = daily->DailyBonusSequencePopupHasToShow();
  if (dailyDue) {
    daily->DailyPopupHasToShow(false);
    transitions->OpenPopup(kDailyBonusPopup);
  } else if (sequenceDue) {
    daily->DailyBonusSequencePopupHasToShow(false);
    transitions->OpenPopup(kDailyBonusSequencePopup);
  }
  if (sequenceDue) daily->DailyBonusSequencePopupHasToShow(false);
}

void UIRoot::OpenHelpPopup() {
  UIManager* ui = uiManager.Get();
  const TimeManager* time = TimeManager::Instance();
  // A missing time manager or master source counts as not paused.
  const bool paused = time && time->MasterSource() && time->MasterSource()->IsPaused();
  if (paused) {
    // While the master clock is paused the popup is pushed directly and its content put at the
    // origin by hand, instead of being opened through the transition manager.
    ui->PushPopup(kHelpPopup, true);
    if (engine::Node* front = FrontPopupNode(*ui)) {
      if (engine::Node* content = front->FindChild("content")) content->SetLocalPosition(engine::Vec3(0));
    }
  } else {
    transitionManager->OpenPopup(kHelpPopup);
  }
  // Fetched again because either branch may have put a new popup in front; the texts below are
  // written into that one, whichever way it was opened.
  engine::Node* front = FrontPopupNode(*ui);
  if (!front) return;
  static constexpr std::array<std::pair<const char*, const char*>, 8> kTexts{{
      {"content/moveTitle", "web_help_directions"},
      {"content/collectTitle", "web_help_collectbolts"},
      {"content/collectText", "web_help_bolttext"},
      {"content/slipstreamTitle", "web_help_slipstream"},
      {"content/trucksTitle", "web_help_trucks"},
      {"content/slipstreamDesc", "web_help_slipstreamtext"},
      {"content/trucksDesc", "web_help_truckstext"},
      {"content/OkButton/tfTextField", "web_help_back"},
  }};
  for (const auto& [path, key] : kTexts) ShowTextUnder(front->FindChild(path), LocaleText(key));
}

void UIRoot::OpenCurrencyPopup(ShopPopupTypes popupType) {
  // The shop is opened by the bar's own component, so without the bar the request ends in a
  // warning and no page changes.
  UICurrencyBarItem* bar = UICurrenciesGO ? UICurrenciesGO->Get<UICurrencyBarItem>() : nullptr;
  if (!bar) {
    engine::Log::Warning("UIRoot: there is no currency bar to open the shop from");
    return;
  }
  // The bar's routine runs on the UI root, so that it goes on while the bar itself is hidden.
  StartRoutine(bar->GoToNextPage(std::string(kCurrencyPopup), popupType));
}

void UIRoot::ShowWarningPopup(ShopPopupTypes currency) {
  // Set before the routine starts, because AfterPopupClosed takes the currency from this member
  // when its wait ends, not from an argument. A later warning that arrives during the wait
  // therefore decides the tab.
  currencyMissing = currency;
  StartRoutine(AfterPopupClosed());
  if (currency == ShopPopupTypes::Money) SetFromNotEnoughCoins();
}

// Shared by the direct warning and the buy button of the asked one. Waiting for the counter to
// reach zero keeps the shop from opening while a popup is still animating out.
engine::Routine UIRoot::AfterPopupClosed() {
  co_await engine::Until([] { return UIEnterExitAnimations::activeAnimationsCounter <= 0; });
  OpenCurrencyPopup(currencyMissing);
}

void UIRoot::ShowWarningPopupReally(ShopPopupTypes currency) {
  UIManager& ui = *uiManager;
  // Must be asked before OpenPopup, which puts the warning in front of the wheel and would make
  // this test fail. Signal_CloseWarningPopup sends the matching false.
  if (FrontPopupIs(ui, kWheelPopup)) BroadcastFromUIManager(ui, "SetBackCurrencyPopupFlag", true);
  transitionManager->OpenPopup(kSinglePopup);
  const WarningTexts texts = WarningTextsOf(currency);
  engine::Node* front = FrontPopupNode(ui);
  if (!front) return;
  engine::Node* ok = front->FindChild("content/OkButton");
  engine::Node* cancel = front->FindChild("content/CancelButton");
  // For a currency without texts the label, the cancel label and the message are all written
  // blank, so nothing from an earlier use of this popup remains.
  ShowTextUnder(ok ? ok->FindChild("TextField") : nullptr, texts.button ? LocaleText(texts.button) : std::string());
  ShowTextUnder(cancel ? cancel->FindChild("TextField") : nullptr, texts.button ? LocaleText("cancel") : std::string());
  ShowTextUnder(front->FindChild("content/popupTextField"), texts.message ? LocaleText(texts.message) : std::string());
  // Kept for Signal_OpenCurrencyPopup, which receives only the button and learns from here which
  // tab to open.
  currencyMissing = currency;
  if (UIButton* button = ok ? ok->Get<UIButton>() : nullptr) {
    button->onReleaseEvent.AddTarget(GetNode(), engine::Name("Signal_OpenCurrencyPopup"));
  }
  if (UIButton* button = cancel ? cancel->Get<UIButton>() : nullptr) {
    button->onReleaseEvent.AddTarget(GetNode(), engine::Name("Signal_CloseWarningPopup"));
  }
}

void UIRoot::Signal_OpenCurrencyPopup(UIButton* button) {
  if (currencyMissing == ShopPopupTypes::Money) SetFromNotEnoughCoins();
  GetReferences();
  Click(interfaceSounds.Get());
  transitionManager->ClosePopup();
  // ShowWarningPopupReally adds this target at each opening, so it is taken off once it has been
  // used.
  if (button) button->onReleaseEvent.RemoveTarget(GetNode());
  StartRoutine(AfterPopupClosed());
}

void UIRoot::Signal_CloseWarningPopup(UIButton* /*button*/) {
  UIManager& ui = *uiManager;
  // Searches the whole stack, not just the front, since the wheel popup lies beneath the warning
  // at this point.
  if (ui.IsPopupInStack(kWheelPopup)) BroadcastFromUIManager(ui, "SetBackCurrencyPopupFlag", false);
  if (engine::Node* front = FrontPopupNode(ui)) {
    if (engine::Node* ok = front->FindChild("content/OkButton")) {
      // After a cancel the buy target goes too; otherwise it would stay on the OK button and a
      // later release could still open the shop.
      if (UIButton* okButton = ok->Get<UIButton>()) okButton->onReleaseEvent.RemoveTarget(GetNode());
    }
  }
}

void UIRoot::ShowFBLoginSequence(std::function<void(bool)> successCallback) {
  // One callback is kept at a time: a new sequence replaces one that has not been answered yet.
  successCallbackBackup = std::move(successCallback);
  transitionManager->OpenPopup("FBLoginRequest");
}

void UIRoot::ShowFBLogin(UIButton* /*button*/) {
  ShowLoadingPopup();
  TorvaneFacebookManager* network = TorvaneFacebookManager::Instance();
  // Without a network the loading popup comes down again at once, and the kept callback is neither
  // called nor dropped.
  if (!network) {
    HideLoadingPopup();
    return;
  }
  // The log-in answers later, when the UI root may be gone, so the callbacks hold a Ref and test
  // it instead of capturing a bare pointer.
  engine::Ref<UIRoot> self(this);
  auto hide = [self] {
    if (UIRoot* root = self.Get()) root->HideLoadingPopup();
  };
  // The kept callback hears how the social API's log-in, that is the cloud backend's bind, ended; the loading popup
  // comes down with that answer, which the manager gives once, on failure and after its time-out too.
  network->Login(
      [self] {
        social::HandOffToSocialApi([self](bool success) {
          UIRoot* root = self.Get();
          if (!root) return;
          // Comes down before the kept callback runs, so a popup opened by that callback is not
          // stacked above the loading one.
          root->HideLoadingPopup();
          // The exchange empties the member before the call. The callback thus runs once, and if
          // it starts another log-in sequence, the new callback it stores is not wiped afterwards.
          if (root->successCallbackBackup) std::exchange(root->successCallbackBackup, nullptr)(success);
        });
      },
      hide, hide);
}

void UIRoot::ShowLoadingPopup() {
  UIManager& ui = *uiManager;
  // Keeps a single loading popup in the stack however often this is called, so one
  // HideLoadingPopup is enough to remove it.
  if (ui.IsPopupInStack(kLoadingPopup)) return;
  ui.PushPopup(kLoadingPopup, true);
  if (engine::Node* front = FrontPopupNode(ui)) {
    if (UILoadingPopup* loading = front->Get<UILoadingPopup>()) loading->SetText("");
  }
}

void UIRoot::HideLoadingPopup() {
  // Removes the popup by name, wherever it lies in the stack, and does nothing when it is not
  // there, so the different ends of a log-in may each call it.
  if (uiManager->IsPopupInStack(kLoadingPopup)) uiManager->RemovePopupFromStack(kLoadingPopup);
}
