#pragma once

#include "engine/scene/ref.h"
#include "game/config/economy/price_data.h"
#include "game/run/types/booster_type.h"

#include <memory>
#include <string>
#include <vector>

class TorvaneGameplay;
namespace engine {
class Component;
class ParticleSystem;
}  // namespace engine

/// The eight pre-run boosters: buying, equipping, and handing the equipped ones to the run at its start. A bought
/// booster is remembered (enciphered "boost_" + name := 1) until a run starts, so it comes back equipped after a
/// restart. The two packs are used up at once: the surprise pack starts the shop's draw, the multiple pack gives and
/// equips every other booster.
///
/// Collaborators (docs/architecture.md, "Collaborators"): the manager is no component and outlives the scenes it
/// serves, so it keeps none and asks for each where it uses it. May be missing: the shell's `UIRoot`, the UI manager
/// and its transitions (outside the menus: then no warning, no "you already have" popup and no currencies refresh),
/// the celebrations (then none), the level root and the run (before a run: then nothing is handed over).
class TorvaneBooster {
 public:
  using BoosterType = torvane::BoosterType;

  struct Booster {
    Booster(TorvaneBooster& manager, BoosterType type, int quantity);
    /// Buys `howMany` through the manager; `skipFlyier` has no effect.
    bool TryBuying(int howMany, bool avoidPaying, bool skipFlyier);
    /// Equips an owned booster or unequips an equipped one; false when neither.
    bool TryEquipping();
    static PriceData::PriceDataId GetPriceDataIdFromBoosterType(BoosterType type) {
      return static_cast<PriceData::PriceDataId>(type);
    }

    BoosterType type;
    std::string name;
    std::string displayedName;
    std::string description;
    bool equipped = false;
    int quantity = 0;
    PriceData priceData;
    TorvaneBooster* boosterManager;
    /// The booster shop's item that shows this booster; the shop sets it.
    engine::Component* shopItemComp = nullptr;
    /// For the packs: used up by a multiple pack, or by equipping all six others; cleared at a run's start.
    bool used = false;
  };

  /// Built by Instance; finds the purchase effect and reads the saved keys.
  TorvaneBooster();
  /// The manager, built on first use.
  static TorvaneBooster& Instance();
  /// For tests: the next Instance builds the records again from the saved keys.
  static void ResetForTests();

  /// Rebuilds the eight records from the saved keys.
  void Load();
  Booster* GetBoosterById(BoosterType type);
  bool IsBoosterEquipped(BoosterType type);
  /// Buys a booster, or applies a pack. False when the player cannot pay (the warning opens) or already has it
  /// (the "you already have" popup opens).
  bool OnBuyBooster(BoosterType type, int quantityBought, bool avoidPaying, Booster* boosterRef, bool skipFlyier);
  /// Equips or unequips; the new quantity, or -1 for a pack or an unknown type.
  int EquippingBooster(BoosterType type, bool equipped);
  /// The start of a run: each equipped booster is counted, told to the level ("OnEquipBooster") and cleared; every
  /// key goes back to 0.
  void ActivateEquippedBoosters();
  void SaveBoosters() {}
  void DebugResetBoosters();

  std::vector<Booster>& Boosters() { return boosters; }
  static std::string SavedKey(BoosterType type);

 private:
  TorvaneGameplay* GameplayManager();
  void ApplyMultiplePack();

  std::vector<Booster> boosters;
  engine::Ref<engine::ParticleSystem> buyEffect;
};
