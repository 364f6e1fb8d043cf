#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/config/data/currency_type.h"
#include "game/progression/types/daily_bonus.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class TorvaneDailyBonusManager;
class UIButton;
class UIManager;
class UIPopup;
class UITextField;

namespace engine {
class SpriteRenderer;
}

/// One day of the daily calendar: its labels, its picture and the looks of a past day, today and a day to come.
/// Children: "tfDay", "tfPrize", "tfToday", "icon", "passed", "today", "normal", "fireworks".
class UIDailyBonusDay : public engine::Component {
  TORVANE_COMPONENT(UIDailyBonusDay, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIDailyBonusDay>& type);
  void OnCreate();

  UITextField* Field(std::string_view child) const;
  engine::Node* Child(std::string_view child) const;
  bool IsToday() const;
};

/// The daily bonus popup ("DailyBonusPopup"): five days in a row, today's highlighted and paid as the popup shows
/// (once per counted day), a mystery day revealed after a moment, and Collect, after which it closes by itself.
///
/// Collaborators (docs/architecture.md, "Collaborators"). Required, from its creation or its first showing,
/// whichever comes first: the `UIManager` and the main scene's `TorvaneDailyBonusManager`; without them it stands
/// down. May be missing: the main scene's fireworks (a popup shown without the main scene's celebrations: then none),
/// the shell's `UIRoot` and `TorvaneUITransitionManager` (a popup shown without the shell's interface: the spin
/// button is then not refreshed and the popup closes at once), the interface sounds (then silent) and the time
/// manager (then the reveal and the close run on real time, and the close waits for a master clock).
class UIDailyBonusPopup : public engine::Component {
  TORVANE_COMPONENT(UIDailyBonusPopup, engine::Component)

 public:
  using DailyBonusData = torvane::DailyBonusData;

  static void Describe(engine::TypeInfo<UIDailyBonusPopup>& type);

  void OnCreate();
  /// Fills the calendar however the popup was opened; showing it again the same day pays nothing more.
  void OnEnable();
  void OnFrame();

  void OnShow(UIPopup* popup);
  void Signal_OnOkRelease(UIButton* button);
  void Signal_OnDailyItemPressed(UIButton* button);
  void Signal_OnExit(UIPopup* popup);
  void OnBackButtonAction();
  /// The picture of the car a car day gives, or the big diamonds when there is none.
  std::string GetCarSprite() const;
  /// The picture and its scale for a day's reward.
  std::pair<std::string, float> DayIcon(const DailyBonusData& data) const;
  void SetDayIcon(engine::SpriteRenderer* renderer, const DailyBonusData& data, bool active);

  /// Pictures by reward size: small and big coins, fuel, spins and diamonds (ten, in the order the table reads).
  std::vector<std::string> dailyBonusIcons;
  /// One per booster kind (Turbo, Shield, SpecialCar, DoubleCoins, DoubleExp, MoreCheckpointTime).
  std::vector<std::string> boosterIcons;
  std::string misteryItemIcon = "sprites/ui.json#icon_gift";
  float animationDelay = 1;
  float alphaSpeed = 1.5f;
  float closeDelay = 2;

  int CurrentDayIndex() const { return currentDayIdx; }
  const std::optional<DailyBonusData>& MisteryReward() const { return misteryReward; }

 private:
  /// Resolves the required collaborators, once; false while one is missing.
  bool Resolve();
  void Collect(bool fromButton);
  /// Today's card pulses until the day is collected; only its own tween is stopped, never another part's.
  void PulseToday(bool on);
  void SetCollectVisible(bool visible);
  UIDailyBonusDay* Day(int index) const;

  engine::Ref<UIManager> uiManager;
  engine::Ref<TorvaneDailyBonusManager> daily;
  std::array<engine::Ref<UIDailyBonusDay>, 5> days;
  int currentDayIdx = -1;
  std::optional<DailyBonusData> misteryReward;
  float revealDelay = -1;
  float alphaValue = 1;
  int alphaFade = 0;
  float closeTimer = -1;
};

/// The streak buy-back ("DailyBonusSequencePopup"): a broken streak can be bought back before the daily popup pays
/// the day. It shows the days that were left of the cycle and the car of the cycle's car day.
///
/// Collaborators (docs/architecture.md, "Collaborators"). Required, from its creation or its first showing,
/// whichever comes first: the `UIManager` and the main scene's `TorvaneDailyBonusManager`; without them it stands
/// down. May be missing: the start-up scene's configuration (the main scene loaded without it: the price is then
/// `buyStreakBonusCost` as made), the shell's `UIRoot` (then no car picture from the daily popup) and
/// `TorvaneUITransitionManager` (then the daily popup does not follow), and the interface sounds.
class UIDailyBonusSequencePopup : public engine::Component {
  TORVANE_COMPONENT(UIDailyBonusSequencePopup, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIDailyBonusSequencePopup>& type);

  void OnCreate();
  void OnEnable() { Signal_OnEnter(nullptr); }
  void Signal_OnEnter(UIPopup* popup);
  void Signal_OnOkButtonRelease(UIButton* button);
  void Signal_OnBuyButtonRelease(UIButton* button);
  void Signal_OnExit(UIPopup*) {}
  void OnBackButtonAction();

  int buyStreakBonusCost = 5;
  /// The currency of the price; the buy button shows its "coin" or its "diamond".
  torvane::CurrencyType currency = torvane::CurrencyType::SecondCurrency;

 private:
  bool Resolve();
  engine::Ref<UIManager> uiManager;
  engine::Ref<TorvaneDailyBonusManager> daily;
  engine::Ref<UIDailyBonusPopup> dailyBonusPopup;
};
