/*
 * Shows the five-day calendar, pays the day's reward, and offers to buy back a broken streak.
 * OnShow does the main work: it reads the streak day from the bonus manager, paints the cards,
 * draws a mystery prize if one is due and credits the reward at once, while Collect only plays
 * effects and starts the close timer. OnFrame runs the mystery reveal and the delayed close. The
 * collect button's active state is the shared gate: while it is hidden, presses, card taps and the
 * back button do nothing. The buy-back popup restores the streak before it opens the calendar,
 * which then pays the restored day.
 */
#include "game/progression/daily/ui_daily_bonus_popup.h"
#include "game/core/prefs/encrypted_player_prefs.h"

#include "engine/animation/tween_system.h"
#include "engine/assets/asset.h"
#include "engine/base/log.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_fireworks.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/core/collaborators.h"
#include "game/core/core_utils.h"
#include "game/core/time_manager.h"
#include "game/progression/achievements/torvane_achievements.h"
#include "game/progression/daily/torvane_daily_bonus_manager.h"
#include "game/progression/missions/mission_texts.h"
#include "game/progression/ui/car_picture.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_popup.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

#include <algorithm>

using torvane::DailyBonus;
using torvane::DailyBonusData;

namespace {

// Positions matter, since DayIcon picks by fixed index: coins at 0, 3 and 8, fuel at 1 and 6,
// spins at 2 and 7, diamonds at 4 and 9. Entry 9 also stands in for a car without a picture.
const std::vector<std::string> kDefaultDayIcons = {"sprites/ui.json#icon_coin",    "sprites/ui.json#icon_fuel",
                                                   "sprites/ui.json#icon_wheel",   "sprites/ui.json#icon_coin",
                                                   "sprites/ui.json#icon_diamond", "sprites/ui.json#icon_gift",
                                                   "sprites/ui.json#icon_fuel",    "sprites/ui.json#icon_wheel",
                                                   "sprites/ui.json#icon_coin",    "sprites/ui.json#icon_diamond"};
// Indexed by the numeric value of BoosterType, so the order has to follow that enum.
const std::vector<std::string> kDefaultBoosterIcons = {"sprites/ui.json#icon_bolt", "sprites/ui.json#icon_shield",
                                                       "sprites/ui.json#icon_car",  "sprites/ui.json#icon_coin",
                                                       "sprites/ui.json#icon_star", "sprites/ui.json#icon_clock"};

void SetText(engine::Node* node, std::string_view path, const std::string& text) {
  ShowTextOn(node ? node->FindChild(path) : nullptr, text);
}

void Click() {
  if (TorvaneInterfaceSounds* sounds = TorvaneInterfaceSounds::Instance()) {
    sounds->PlayGeneralInterfaceSound(TorvaneInterfaceSounds::InterfaceSoundsType::Click);
  }
}

const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kYellow{1, 0.824f, 0.227f, 1};
const engine::Color kBlack{0, 0, 0, 1};

// Null when there is no time manager or it has no master source; callers then use 0 for the time.
// The pointer is borrowed, so it is fetched anew for each use.
const KVX::Core::TimeSource* Master() {
  const TimeManager* time = TimeManager::Instance();
  return time && time->MasterSource() ? time->MasterSource().get() : nullptr;
}

/// The two that both daily popups require, resolved together: false, keeping nothing, when one is missing.
bool ResolveDailyPopup(const engine::Component& owner, engine::Ref<UIManager>& uiManager,
                       engine::Ref<TorvaneDailyBonusManager>& daily) {
  KVX::Core::Requirements required(owner);
  UIManager* ui = required(UIManager::Instance(), "UIManager");
  TorvaneDailyBonusManager* manager =
      required(TorvaneDailyBonusManager::Instance(), "TorvaneDailyBonusManager on the object \"Progression\"");
  // Both references are assigned only after this test, so a set uiManager implies a set daily. The
  // Resolve methods and the handlers rely on that and test uiManager alone.
  if (!required.Complete()) return false;
  uiManager = ui;
  daily = manager;
  return true;
}

}  // namespace

// ---- one day ----

void UIDailyBonusDay::Describe(engine::TypeInfo<UIDailyBonusDay>&) {}
void UIDailyBonusDay::OnCreate() {}

engine::Node* UIDailyBonusDay::Child(std::string_view child) const { return GetNode()->FindChild(child); }

UITextField* UIDailyBonusDay::Field(std::string_view child) const {
  engine::Node* node = Child(child);
  return node ? node->Get<UITextField>() : nullptr;
}

// The answer comes from the card's own "today" child, which OnShow switches on for a single day,
// so there is no second flag to keep in step.
bool UIDailyBonusDay::IsToday() const {
  const engine::Node* today = Child("today");
  return today && today->ActiveSelf();
}

// ---- the calendar ----

void UIDailyBonusPopup::Describe(engine::TypeInfo<UIDailyBonusPopup>& type) {
  type.Field("dailyBonusIcons", &UIDailyBonusPopup::dailyBonusIcons)
      .Field("boosterIcons", &UIDailyBonusPopup::boosterIcons)
      .Field("misteryItemIcon", &UIDailyBonusPopup::misteryItemIcon)
      .Field("animationDelay", &UIDailyBonusPopup::animationDelay)
      .Field("alphaSpeed", &UIDailyBonusPopup::alphaSpeed)
      .Field("closeDelay", &UIDailyBonusPopup::closeDelay)
      .Handler("OnShow", &UIDailyBonusPopup::OnShow)
      .Handler("Signal_OnOkRelease", &UIDailyBonusPopup::Signal_OnOkRelease)
      .Handler("Signal_OnDailyItemPressed", &UIDailyBonusPopup::Signal_OnDailyItemPressed)
      .Handler("Signal_OnExit", &UIDailyBonusPopup::Signal_OnExit)
      .Handler("OnBackButtonAction", &UIDailyBonusPopup::OnBackButtonAction);
}

// Cheap to repeat: once uiManager is set nothing is looked up again. OnShow calls it again because
// a manager missing at creation may exist by then.
bool UIDailyBonusPopup::Resolve() { return uiManager || ResolveDailyPopup(*this, uiManager, daily); }

void UIDailyBonusPopup::OnCreate() {
  Resolve();
  // A configured list that is too short is replaced as a whole, not filled up, because DayIcon and
  // GetCarSprite index up to 9 without a check.
  if (dailyBonusIcons.size() < kDefaultDayIcons.size()) dailyBonusIcons = kDefaultDayIcons;
  if (boosterIcons.size() < kDefaultBoosterIcons.size()) boosterIcons = kDefaultBoosterIcons;
  // Nodes are named day1 to day5 but stored at 0 to 4. A missing node leaves its slot empty, which
  // is why users of Day() test for null.
  for (int day = 0; day < 5; ++day) {
    if (engine::Node* node = GetNode()->FindChild("content/Items/day" + std::to_string(day + 1))) {
      days[static_cast<size_t>(day)] = node->Get<UIDailyBonusDay>();
    }
  }
  // The last day, the cycle's big prize, stands out: its highlight and its sparks.
  if (const UIDailyBonusDay* last = Day(4)) {
    for (std::string_view child : {"dayten_bg", "fireworks"}) {
      if (engine::Node* node = last->Child(child)) node->SetActive(true);
    }
  }
}

UIDailyBonusDay* UIDailyBonusPopup::Day(int index) const {
  return index >= 0 && index < 5 ? days[static_cast<size_t>(index)].Get() : nullptr;
}

// Besides showing the button this opens or closes the gate that Collect and OnBackButtonAction
// test, so hiding it is what blocks collecting during a reveal.
void UIDailyBonusPopup::SetCollectVisible(bool visible) {
  if (engine::Node* collect = GetNode()->FindChild("content/CollectButton")) collect->SetActive(visible);
  if (visible) SetText(GetNode(), "content/CollectButton/tfLabel", LocaleText("collect"));
}

// Shared with the buy-back popup. The fallback entry 9 is also what DayIcon compares against to
// tell a real car picture from an icon.
std::string UIDailyBonusPopup::GetCarSprite() const {
  const std::string picture = daily ? torvane::CarPicturePath(daily->CurrentRewardCar()) : std::string();
  return picture.empty() ? dailyBonusIcons[9] : picture;
}

// Larger quantities get a richer icon: 100 coins use entry 0, 101 to 500 use entry 3, and 501 or
// more use entry 8. The second value is a scale that SetDayIcon multiplies into the node's size.
std::pair<std::string, float> UIDailyBonusPopup::DayIcon(const DailyBonusData& data) const {
  const int q = data.quantity;
  switch (data.bonusType) {
    case DailyBonus::Coin: return {dailyBonusIcons[q <= 100 ? 0 : q <= 500 ? 3 : 8], 0.7f};
    case DailyBonus::Diamond: return q <= 5 ? std::pair{dailyBonusIcons[4], 0.9f} : std::pair{dailyBonusIcons[9], 0.7f};
    case DailyBonus::Fuel: return {dailyBonusIcons[q <= 2 ? 1 : 6], 1.0f};
    case DailyBonus::ExtraSpin: return {dailyBonusIcons[q <= 1 ? 2 : 7], 1.0f};
    case DailyBonus::Boost: {
      const size_t booster = daily ? static_cast<size_t>(daily->CurrentRewardBooster()) : 0;
      // A booster value beyond the list takes the last icon instead of reading past the end.
      return {boosterIcons[std::min(booster, boosterIcons.size() - 1)], 1.0f};
    }
    case DailyBonus::SpecialCar: {
      // A car's picture is 128 design pixels wide: at 0.75 it fills the card's 86 as an icon does.
      std::string sprite = GetCarSprite();
      // 128 pixels at 0.75 make 96, the width of an icon at scale 1. The fallback is the diamond
      // icon, so it takes the 0.7 used for diamonds.
      const float scale = sprite == dailyBonusIcons[9] ? 0.7f : 0.75f;
      return {std::move(sprite), scale};
    }
    case DailyBonus::Mistery: return {misteryItemIcon, 1.0f};
  }
  return {misteryItemIcon, 1.0f};
}

// An inactive icon is hidden and nothing is loaded for it. OnFrame calls this a second time to
// swap the mystery icon for the drawn prize.
void UIDailyBonusPopup::SetDayIcon(engine::SpriteRenderer* renderer, const DailyBonusData& data, bool active) {
  if (!renderer) return;
  renderer->GetNode()->SetActive(active);
  if (!active) return;
  const auto [sprite, scale] = DayIcon(data);
  renderer->sprite = GetWorld().Assets().Load<engine::Sprite>(sprite);
  // The icons are 96 design pixels, drawn at most 86 wide in a day's card.
  renderer->GetNode()->SetLocalScale(engine::Vec3(0.009f * scale));
}

// Enabling and the OnShow handler lead to the same code, so it can run more than once for one
// opening. The paid stamp and keepMystery make a repeat neither pay nor draw again.
void UIDailyBonusPopup::OnEnable() { OnShow(nullptr); }

void UIDailyBonusPopup::OnShow(UIPopup*) {
  if (!Resolve()) return;
  // Drops a close still pending from an earlier show, which would otherwise shut this one.
  closeTimer = -1;
  if (TorvaneFireworks* fireworks = TorvaneFireworks::Instance()) fireworks->ClearFireworks();
  SetCollectVisible(true);
  SetText(GetNode(), "content/tfTitle", LocaleText("daily_bonus_title"));
  SetText(GetNode(), "content/tfSubtitle", LocaleText("daily_bonus_descr"));

  // DaysInARow gives 0 when no day is counted or the stored value is out of range; the clamp shows
  // that as day 1 and keeps currentDayIdx within the five cards.
  const int today = std::clamp(daily->DaysInARow(), 1, 5);
  // A second show of the same day keeps the mystery prize that was drawn and paid.
  const bool keepMystery = daily->TodayPaid() && currentDayIdx == today - 1 && misteryReward.has_value();
  // Has to come after keepMystery, which compares the day shown last with the new one.
  currentDayIdx = today - 1;
  if (!keepMystery) misteryReward.reset();
  alphaFade = 0;
  bool mysteryToday = false;
  for (int i = 1; i <= 5; ++i) {
    UIDailyBonusDay* day = Day(i - 1);
    const DailyBonusData* entry = daily->GetDailyBonusReward(i);
    if (!day) continue;
    const bool isToday = i == today;
    // A day to come: white day, yellow prize; today: white day, black prize; a day passed: yellow, yellow.
    if (UITextField* label = day->Field("tfDay")) label->color = i < today ? kYellow : kWhite;
    if (UITextField* label = day->Field("tfPrize")) label->color = isToday ? kBlack : kYellow;
    ShowText(day->Field("tfDay"), isToday ? std::string() : LocaleText("day") + " " + std::to_string(i));
    ShowText(day->Field("tfToday"), isToday ? LocaleText("today") : std::string());
    // A mystery's quantity stays hidden here; OnFrame writes the drawn prize's number when it
    // swaps the icon.
    const bool hidePrize = i < today || !entry || entry->bonusType == DailyBonus::Mistery;
    ShowText(day->Field("tfPrize"), hidePrize ? std::string() : torvane::FormatMissionNumber(entry->quantity));
    if (engine::Node* node = day->Child("passed")) node->SetActive(i < today);
    if (engine::Node* node = day->Child("today")) node->SetActive(isToday);
    if (engine::Node* node = day->Child("normal")) node->SetActive(!isToday);
    engine::Node* icon = day->Child("icon");
    if (entry) SetDayIcon(icon ? icon->Get<engine::SpriteRenderer>() : nullptr, *entry, i >= today);
    if (engine::Node* node = day->Child("check")) node->SetActive(i < today);
    if (isToday && entry && entry->bonusType == DailyBonus::Mistery) {
      mysteryToday = true;
      // Sparks over the mystery prize until it is revealed.
      if (engine::Node* sparks = day->Child("fireworks")) sparks->SetActive(true);
    }
  }
  if (today == 5) TorvaneAchievements::Notify(torvane::AchievementType::COME_BACK_MEDIUM, 1);
  PulseToday(true);

  const DailyBonusData* entry = daily->GetDailyBonusReward(today);
  // mysteryToday is set only when today's entry exists, so entry can be read below without a test.
  // The icon starts opaque, waits for animationDelay and then fades out, with the collect button
  // hidden until the reveal ends.
  if (mysteryToday) {
    SetCollectVisible(false);
    revealDelay = animationDelay;
    alphaFade = -1;
    alphaValue = 1;
    if (keepMystery) {
      // drawn already
    } else if (entry->misteryRewards && !entry->misteryRewards->empty()) {
      // The pool is known to hold at least one reward here, so the range for the index is not
      // empty.
      const auto& pool = *entry->misteryRewards;
      misteryReward =
          pool[static_cast<size_t>(torvane_detail::PlatformRandom().Range(0, static_cast<int>(pool.size())))];
      // AssignDailyBonusReward credits nothing for a mystery, so an undrawn one would leave the
      // day without a prize; 500 coins replace it.
      if (misteryReward->bonusType == DailyBonus::Mistery) {
        engine::Log::Warning("UIDailyBonusPopup: a mystery reward is another mystery; coins stand in");
        misteryReward = DailyBonusData{DailyBonus::Coin, 500, std::nullopt};
      }
    } else {
      engine::Log::Warning("UIDailyBonusPopup: the mystery day has no rewards to draw from; 500 coins stand in");
      misteryReward = DailyBonusData{DailyBonus::Coin, 500, std::nullopt};
    }
  }
  // Paid on show, once per counted day: reopening the popup shows the day again without paying it again.
  if (!daily->TodayPaid()) {
    daily->AssignDailyBonusReward(currentDayIdx, misteryReward);
    daily->MarkTodayPaid();
    PlayerPersistentData::Instance()->Save(true);
  }
}

// Without uiManager the popup was never resolved, so there is neither a reveal nor a close to run.
void UIDailyBonusPopup::OnFrame() {
  if (!uiManager) return;
  const KVX::Core::TimeSource* master = Master();
  // The popup never pauses the game, but may open over a paused one: the reveal then runs on real time.
  const float masterDt = master ? master->DeltaTime() : 0.0f;
  const float dt = masterDt > 0 ? masterDt : Time().UnscaledDelta();
  if (alphaFade != 0) {
    UIDailyBonusDay* day = Day(currentDayIdx);
    engine::Node* icon = day ? day->Child("icon") : nullptr;
    engine::SpriteRenderer* renderer = icon ? icon->Get<engine::SpriteRenderer>() : nullptr;
    // The delay is used up first. Then alphaFade gives the direction, -1 down and 1 up: with
    // alphaSpeed 2 and a frame of 0.1 seconds, alpha moves by 0.2 per frame.
    if (revealDelay >= 0) {
      revealDelay -= dt;
    } else {
      alphaValue += alphaSpeed * dt * static_cast<float>(alphaFade);
      if (alphaValue <= 0) {
        alphaValue = 0;
        // The prize is swapped in at alpha 0, while the icon is invisible, so the change is not
        // seen; the fade then turns upwards.
        if (misteryReward) {
          SetDayIcon(renderer, *misteryReward, true);
          ShowText(day ? day->Field("tfPrize") : nullptr, std::to_string(misteryReward->quantity));
        }
        alphaFade = 1;
      } else if (alphaValue >= 1) {
        alphaValue = 1;
        alphaFade = 0;
        // Only a fully visible prize can be collected, so the gate opens here and the sparks that
        // hid the mystery go out.
        SetCollectVisible(true);
        if (engine::Node* sparks = day ? day->Child("fireworks") : nullptr) sparks->SetActive(false);
      }
      if (renderer) renderer->color.a = alphaValue;
    }
  }
  const float now = master ? master->TotalTime() : 0;
  // closeTimer is a point on the master clock, as set by Collect, not a remaining time. If another
  // popup lies on top, the timer stays set and this one closes once it is in front again.
  if (closeTimer > 0 && now >= closeTimer) {
    if (uiManager->FrontPopup() == GetNode()->Get<UIPopup>()) {
      closeTimer = -1;
      if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance()) {
        // The transition manager closes the popup when there is one; the direct pop is for a scene
        // without it.
        transitions->ClosePopup();
      } else {
        uiManager->PopPopup();
      }
    }
  }
}

// Credits nothing, because OnShow has already paid. It hides the button on the way, so a second
// press, or a card tap after a button press, returns at the first test and neither repeats the
// effects nor moves the timer.
void UIDailyBonusPopup::Collect(bool fromButton) {
  engine::Node* collect = GetNode()->FindChild("content/CollectButton");
  if (!collect || !collect->ActiveSelf()) return;
  PulseToday(false);
  Click();
  if (fromButton) {
    if (UIRoot* root = UIRoot::Instance()) root->RefreshSpinWheelButton();
  }
  if (TorvaneFireworks* fireworks = TorvaneFireworks::Instance()) {
    fireworks->StartFireworksEffect(25, GetNode()->FindChild("content/fireworks"));
  }
  SetCollectVisible(false);
  const KVX::Core::TimeSource* master = Master();
  closeTimer = (master ? master->TotalTime() : 0) + closeDelay;
}

// Every card is stopped and set back to scale 1 first, because a cancelled pulse can leave its
// card between 1 and 1.1 and the pulsing card may belong to an earlier day.
void UIDailyBonusPopup::PulseToday(bool on) {
  engine::TweenSystem* tweens = GetWorld().Tweens();
  for (int index = 0; index < 5; ++index) {
    UIDailyBonusDay* day = Day(index);
    if (!day) continue;
    if (tweens) tweens->Cancel(*day->GetNode());
    day->GetNode()->SetLocalScale(engine::Vec3(1));
  }
  UIDailyBonusDay* today = Day(currentDayIdx);
  if (!on || !today || !tweens) return;
  tweens->Scale(*today->GetNode(), engine::Vec3(1.1f), 0.3f,
                {.loop = engine::TweenLoop::PingPong, .owner = engine::Ref<engine::Component>(this)});
}

void UIDailyBonusPopup::Signal_OnOkRelease(UIButton*) { Collect(true); }

void UIDailyBonusPopup::Signal_OnDailyItemPressed(UIButton* button) {
  // The button may sit anywhere inside a card, so the search climbs to the nearest node with a
  // UIDailyBonusDay. Cards of other days end the search without collecting.
  for (engine::Node* node = button ? button->GetNode() : nullptr; node; node = node->Parent()) {
    if (const UIDailyBonusDay* day = node->Get<UIDailyBonusDay>()) {
      if (day->IsToday()) Collect(false);
      return;
    }
  }
}

void UIDailyBonusPopup::Signal_OnExit(UIPopup*) {
  PulseToday(false);
  if (TorvaneFireworks* fireworks = TorvaneFireworks::Instance()) fireworks->ClearFireworks();
}

// Back acts as a press on the collect button, through the same event. During the reveal and after
// collecting the button is inactive, so back does nothing.
void UIDailyBonusPopup::OnBackButtonAction() {
  engine::Node* collect = GetNode()->FindChild("content/CollectButton");
  if (UIButton* button = collect && collect->ActiveSelf() ? collect->Get<UIButton>() : nullptr) {
    button->onReleaseEvent.Invoke(button);
  }
}

// ---- the buy-back ----

void UIDailyBonusSequencePopup::Describe(engine::TypeInfo<UIDailyBonusSequencePopup>& type) {
  type.Field("currency", &UIDailyBonusSequencePopup::currency)
      .Handler("Signal_OnEnter", &UIDailyBonusSequencePopup::Signal_OnEnter)
      .Handler("Signal_OnOkButtonRelease", &UIDailyBonusSequencePopup::Signal_OnOkButtonRelease)
      .Handler("Signal_OnBuyButtonRelease", &UIDailyBonusSequencePopup::Signal_OnBuyButtonRelease)
      .Handler("Signal_OnExit", &UIDailyBonusSequencePopup::Signal_OnExit)
      .Handler("OnBackButtonAction", &UIDailyBonusSequencePopup::OnBackButtonAction);
}

bool UIDailyBonusSequencePopup::Resolve() {
  if (uiManager) return true;
  if (!ResolveDailyPopup(*this, uiManager, daily)) return false;
  if (const TorvaneDataLoader* config = TorvaneDataLoader::Instance()) {
    // Kept at 0 or above because the purchase adds the negated cost: a cost of -50 would otherwise
    // credit 50.
    buyStreakBonusCost = std::max(0, config->GetRecoverStreakCost());
  }
  return true;
}

void UIDailyBonusSequencePopup::OnCreate() { Resolve(); }

// Texts, cost and button state are set again on entry, since the saved streak day and the car to
// win can differ from the last time.
void UIDailyBonusSequencePopup::Signal_OnEnter(UIPopup*) {
  if (!Resolve()) return;
  if (!dailyBonusPopup) {
    if (const UIRoot* root = UIRoot::Instance()) {
      // This local node hides the member daily inside the block; the calendar is looked up only
      // for its GetCarSprite.
      if (engine::Node* daily = root->GetNode()->FindChild("DailyBonusPopup")) {
        dailyBonusPopup = daily->Get<UIDailyBonusPopup>();
      }
    }
  }
  engine::Node* node = GetNode();
  SetText(node, "content/tfTitle", LocaleText("streak_bonus_title"));
  SetText(node, "content/tfDescription", LocaleText("streak_bonus_description"));
  SetText(node, "content/tfSave", LocaleText("streak_bonus_buy_text1"));
  SetText(node, "content/tfDaysLeftPrefix", LocaleText("streak_bonus_buy_text2"));
  // The remaining days come from the day saved at the break: had today been day 4, this shows 1.
  SetText(node, "content/tfDaysLeft", std::to_string(daily->DaysRemaining()));
  SetText(node, "content/tfDaysLeftPostfix", LocaleText("streak_bonus_buy_text3"));
  SetText(node, "content/content/BuyButton/tfTextfield", std::to_string(buyStreakBonusCost));
  if (engine::Node* coin = node->FindChild("content/content/BuyButton/coin")) {
    coin->SetActive(currency == torvane::CurrencyType::FirstCurrency);
  }
  if (engine::Node* diamond = node->FindChild("content/content/BuyButton/diamond")) {
    diamond->SetActive(currency == torvane::CurrencyType::SecondCurrency);
  }
  SetText(node, "content/content/OkButton/TextField", LocaleText("skip"));
  engine::Node* icon = node->FindChild("content/icon");
  engine::SpriteRenderer* picture = icon ? icon->Get<engine::SpriteRenderer>() : nullptr;
  if (const UIDailyBonusPopup* popup = dailyBonusPopup.Get(); popup && picture) {
    picture->sprite = GetWorld().Assets().Load<engine::Sprite>(popup->GetCarSprite());
  }
  if (engine::Node* buy = node->FindChild("content/content/BuyButton")) {
    // Undoes the disabling done by an earlier purchase, as the same popup object is used again.
    if (UIButton* button = buy->Get<UIButton>()) button->State(UIButton::StateType::Normal);
  }
}

// Declining leaves the streak at the day 1 that the break set. This popup is taken off the stack
// before the calendar opens, and the calendar then pays day 1.
void UIDailyBonusSequencePopup::Signal_OnOkButtonRelease(UIButton*) {
  if (!uiManager) return;
  Click();
  uiManager->PopPopup();
  if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance()) {
    transitions->OpenPopup(kDailyBonusPopup);
  }
}

void UIDailyBonusSequencePopup::Signal_OnBuyButtonRelease(UIButton* button) {
  if (!uiManager) return;
  Click();
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  if (!profile->CanAfford(currency, static_cast<float>(buyStreakBonusCost))) {
    // The buy-back stays in the stack beneath the currency popup, so the player can return to it
    // with the streak still unrestored.
    if (uiManager->GetPopup(kCurrencyPopup)) {
      uiManager->PushPopup(kCurrencyPopup, true);
      if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance()) {
        transitions->OnPageChanged(kCurrencyPopup, kDailyBonusSequencePopup);
      }
    }
    return;
  }
  {
    // The payment saves at once and the streak only sets its keys: held, both are written by the one flush after.
    EncryptedPlayerPrefs::SaveHold hold;
    profile->IncrementCurrency(currency, -static_cast<float>(buyStreakBonusCost));
    // Disabled right after the payment, so that another press cannot charge again before the popup
    // is gone.
    if (button) button->State(UIButton::StateType::Disabled);
    daily->RestoreDailyBonusStreak();
  }
  // Stands outside the block on purpose: the hold has to end before this save can write the
  // payment and the streak together.
  EncryptedPlayerPrefs::Save();
  uiManager->PopPopup();
  if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance()) {
    transitions->OpenPopup(kDailyBonusPopup);
  }
}

// Back means skip, through the OK button's own event, so leaving this way also opens the calendar
// and costs nothing.
void UIDailyBonusSequencePopup::OnBackButtonAction() {
  engine::Node* ok = GetNode()->FindChild("content/content/OkButton");
  if (UIButton* button = ok ? ok->Get<UIButton>() : nullptr) button->onReleaseEvent.Invoke(button);
}

TORVANE_REGISTER(UIDailyBonusDay);
TORVANE_REGISTER(UIDailyBonusPopup);
TORVANE_REGISTER(UIDailyBonusSequencePopup);
