#pragma once

#include "engine/base/enum_names.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {
class Animation;
class Node;
}  // namespace engine

class TorvaneInterfaceSounds;
class UIRoot;
class UITextField;

/// Makes rewards visible: small copies of a coin, fuel, star or diamond icon appear at a start object, fly to the
/// matching icon of the currency bar or level bar, and the counters on screen count up as each copy lands. The five
/// kinds (coins, fuel, stars, decorative stars, diamonds) run side by side from one frame step. It sits on the UI
/// root.
///
/// Collaborators (docs/architecture.md, "Collaborators"). Required, from each time it is enabled: the `UIRoot` beside
/// it on "UI", whose bars it updates (without it neither the level bar nor the currency bar is told). May be missing:
/// the interface sounds (then silent), the time manager (then the frame's clock) and the UI manager (then the reward
/// page hears of no new record).
///
/// Coins are credited to the profile when their fly-in starts; diamonds by the caller; experience by the level bar.
class UIExpAnimation : public engine::Component {
  TORVANE_COMPONENT(UIExpAnimation, engine::Component)

 public:
  enum class FloatingObjectsUpdateTypes : int32_t { LERP = 0, SLERP = 1, MOVE_TOWARDS = 2 };
  friend constexpr std::span<const engine::EnumEntry<FloatingObjectsUpdateTypes>> EnumNamesOf(
      FloatingObjectsUpdateTypes) {
    return kUpdateTypeNames;
  }
  static constexpr int POOL_SIZE = 10;
  /// Closer than this (world units) to its target, an item lands.
  static constexpr float kLandingDistance = 0.15f;

  static void Describe(engine::TypeInfo<UIExpAnimation>& type);

  void OnEnable();
  void OnFrame();

  /// Flies coins from `startPositionObj` into the bar, which counts up to the profile's coins: the caller has
  /// credited and saved them already.
  void StartCoinsAnimation(int coinsToAdd, engine::Node* startPositionObj, float coinsCoeff, float delay);
  void StartFuelsAnimation(int fuelsToAdd, engine::Node* startPositionObj, float fuelsCoeff, float delay);
  /// Flies `valueToDisplay` as stars into the level bar, which shows `expToAdd` coming in: the caller has credited
  /// and saved the points already.
  void StartExpAnimation(int expToAdd, int valueToDisplay, engine::Node* startPositionObj, float expCoeff, float delay,
                         bool updateText, bool isMetersAnim);
  void StartExpAnimationFake(int starsToDisplay, engine::Node* startPositionObj, float expCoeff, float delay);
  /// Flies diamonds into the bar; the caller credits them to the profile, right after this call, or, with
  /// `alreadyCredited`, before it.
  void StartDiamondsAnimation(int diamondsToAdd, engine::Node* startPositionObj, float diamondsCoeff, float delay,
                              bool alreadyCredited = false);
  void PauseAnimations() { pauseAnimations = true; }
  void ResumeAnimations() { pauseAnimations = false; }
  /// Skips the running coin, fuel and star fly-ins; diamonds fly on. The bar shows the profile's coins after it.
  void DisableFloatingStuff();

  /// Which kind of item: the pools, targets and counters are indexed by it.
  enum class Kind : int32_t { Coin = 0, Fuel, Star, FakeStar, Diamond, Count };
  /// Items of a kind in the air now.
  int ActiveItems(Kind kind) const;
  int Collected(Kind kind) const;
  int ToCollect(Kind kind) const;

  FloatingObjectsUpdateTypes FloatingObjectsUpdateType = FloatingObjectsUpdateTypes::LERP;
  float UPDATE_TIMEOUT = 0.06f;
  float EXP_COEFF = 0.03f;
  float FUELS_COEFF = 1;
  float COINS_COEFF = 0.02f;
  float FLOATING_FUELS_SPEED = 12;
  float FLOATING_COINS_SPEED = 11;
  float FLOATING_STARS_SPEED = 10;
  float SPAWN_OFFSET = 0.4f;
  float FUELS_ALPHA = 1;
  float COINS_ALPHA = 0.7f;
  float STARS_ALPHA = 0.8f;
  float Delay = 0.4f;
  bool pauseAnimations = false;
  bool metersAnimationEnded = false;
  bool updateTextfield = false;
  bool meterAnim = false;
  /// Shown for a second at the coin icon when a coin lands.
  engine::Ref<engine::Node> CoinEffect;

 private:
  static constexpr std::array<engine::EnumEntry<FloatingObjectsUpdateTypes>, 3> kUpdateTypeNames{
      {{FloatingObjectsUpdateTypes::LERP, "LERP"},
       {FloatingObjectsUpdateTypes::SLERP, "SLERP"},
       {FloatingObjectsUpdateTypes::MOVE_TOWARDS, "MOVE_TOWARDS"}}};
  static constexpr int kKinds = static_cast<int>(Kind::Count);

  struct KindState {
    std::vector<engine::Ref<engine::Node>> pool;
    engine::Ref<engine::Node> start;
    engine::Ref<engine::Node> target;
    engine::Ref<engine::Animation> targetAnim;
    int collected = 0;
    int toCollect = 0;
  };

  void FindReferences();
  void CreatePools();
  void Spawn(Kind kind);
  void MoveAndLand(Kind kind, float dt);
  void Land(Kind kind);
  float Speed(Kind kind) const;
  float Alpha(Kind kind) const;
  void ReplayTargetAnim(Kind kind);
  void StopTargetAnim(Kind kind);
  void Restart(Kind kind, engine::Node* start, int amount, float delay);
  double Now() const;
  void SetText(UITextField* field, int value) const;
  KindState& State(Kind kind) { return kinds[static_cast<size_t>(kind)]; }
  const KindState& State(Kind kind) const { return kinds[static_cast<size_t>(kind)]; }

  std::array<KindState, kKinds> kinds;
  engine::Ref<TorvaneInterfaceSounds> interfaceSounds;
  engine::Ref<UIRoot> m_pUIRoot;
  engine::Ref<UITextField> m_pCoinsText;
  engine::Ref<UITextField> m_pMetersText;
  engine::Ref<UITextField> m_pDiamondsText;
  engine::Ref<UITextField> m_pCoinsCollectedText;
  int m_iOldPlayerCoins = 0;
  int m_iOldPlayerDiamonds = 0;
  double m_fUpdateTimer = 0;
  double m_fGeneralTimer = 0;
  bool poolsCreated = false;
};
