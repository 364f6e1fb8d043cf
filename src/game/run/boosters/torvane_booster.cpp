/*
 * Keeps one entry per booster type and moves it through buying, equipping and use at the start of
 * a run. A purchase goes through OnBuyBooster, which stocks a single booster or applies a pack at
 * once, takes the payment and tells the UI; equipping then moves the booster from stock to the
 * equipped flag. ActivateEquippedBoosters announces the equipped ones to the level and clears
 * them. Stock is held in memory, while one stored number per type carries a purchase over to the
 * next start.
 */
#include "game/run/boosters/torvane_booster.h"

#include "engine/base/enum_names.h"
#include "engine/base/log.h"
#include "engine/base/text_case.h"
#include "engine/render/particle_system.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_fireworks.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/core/prefs/encrypted_player_prefs.h"
#include "game/pages/shop/ui_in_app_page.h"
#include "game/pages/types/shop_offers.h"
#include "game/progression/achievements/torvane_achievements.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/track/level/level_root.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_page.h"
#include "game/ui/manager/ui_popup.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

namespace {
using torvane::BoosterType;
using torvane::CurrencyType;

constexpr int kTypeCount = static_cast<int>(BoosterType::Count);
constexpr int kMultiplePackFireworks = 25;

/// The text keys of a booster's name and description; the packs have none.
struct BoosterTexts {
  std::string_view name;
  std::string_view description;
};
// Rows are looked up by the numeric value of BoosterType, so they must stand in the order of its
// enumerators.
constexpr std::array<BoosterTexts, kTypeCount> kTexts{{
    {"booster_turbo_name", "booster_turbo_descr"},
    {"booster_shield_name", "booster_shield_descr"},
    {"booster_specialcar_name", "booster_specialcar_descr"},
    {"booster_doublecoins_name", "booster_doublecoins_descr"},
    {"booster_doubleexp_name", "booster_doubleexp_descr"},
    {"booster_moreckp_name", "booster_moreckp_descr"},
    {{}, {}},
    {{}, {}},
}};

bool IsPack(BoosterType type) { return type == BoosterType::SurprisePack || type == BoosterType::MultiplePack; }

CurrencyType CurrencyOf(BoosterType type) {
  return type == BoosterType::DoubleCoins || type == BoosterType::DoubleExp ? CurrencyType::SecondCurrency
                                                                            : CurrencyType::FirstCurrency;
}

// Holding the manager in a function's static means it is built on first use, and ResetForTests can
// drop it so that the next Instance call builds a new one.
std::unique_ptr<TorvaneBooster>& Slot() {
  static std::unique_ptr<TorvaneBooster> manager;
  return manager;
}
}  // namespace

// Copies the texts at construction, so the entry keeps the wording it was built with. The price is
// computed in the body, once priceData has its id and currency.
TorvaneBooster::Booster::Booster(TorvaneBooster& manager, BoosterType type, int quantity)
    : type(type),
      name(engine::EnumName(type)),
      displayedName(LocaleText(kTexts[static_cast<size_t>(type)].name)),
      description(LocaleText(kTexts[static_cast<size_t>(type)].description)),
      quantity(quantity),
      priceData(GetPriceDataIdFromBoosterType(type), CurrencyOf(type)),
      boosterManager(&manager) {
  priceData.ComputePrice();
}

// Passes itself as boosterRef, which is what makes OnBuyBooster broadcast the purchase animation.
bool TorvaneBooster::Booster::TryBuying(int howMany, bool avoidPaying, bool /*skipFlyier*/) {
  return boosterManager->OnBuyBooster(type, howMany, avoidPaying, this, false);
}

// Works as a toggle. An equipped booster has no stock left, so the test lets it through to be
// taken off again and refuses only one that is neither in stock nor equipped.
bool TorvaneBooster::Booster::TryEquipping() {
  if (quantity <= 0 && !equipped) return false;
  boosterManager->EquippingBooster(type, !equipped);
  return true;
}

TorvaneBooster& TorvaneBooster::Instance() {
  auto& manager = Slot();
  if (!manager) manager = std::make_unique<TorvaneBooster>();
  return *manager;
}

void TorvaneBooster::ResetForTests() { Slot().reset(); }

// Looks up the buy effect under the "UI" node and stops it; without a world or that node the
// manager still works, with no effect attached. Because of this lookup, the first Instance call is
// best made once the UI exists.
TorvaneBooster::TorvaneBooster() {
  if (engine::World* world = engine::World::Current()) {
    if (engine::Node* ui = world->Find("UI")) {
      if (engine::Node* effect = ui->FindChild("FxUIBuy")) buyEffect = effect->Get<engine::ParticleSystem>();
    }
  }
  if (engine::ParticleSystem* effect = buyEffect.Get()) effect->Stop();
  Load();
}

std::string TorvaneBooster::SavedKey(BoosterType type) { return "boost_" + std::string(engine::EnumName(type)); }

// Rebuilds the entries, so pointers from GetBoosterById do not survive a call. Stock starts at
// zero and a stored 1 comes back as equipped, even if the booster was bought but not yet equipped.
void TorvaneBooster::Load() {
  boosters.clear();
  // With the room reserved, adding entries does not move the earlier ones.
  boosters.reserve(kTypeCount);
  for (int i = 0; i < kTypeCount; ++i) {
    const auto type = static_cast<BoosterType>(i);
    Booster& booster = boosters.emplace_back(*this, type, 0);
    booster.equipped = EncryptedPlayerPrefs::GetInt(SavedKey(type), 0) == 1;
  }
}

// The pointer leads into the boosters vector and is null for a type that has no entry.
TorvaneBooster::Booster* TorvaneBooster::GetBoosterById(BoosterType type) {
  for (Booster& booster : boosters) {
    if (booster.type == type) return &booster;
  }
  return nullptr;
}

bool TorvaneBooster::IsBoosterEquipped(BoosterType type) {
  const Booster* booster = GetBoosterById(type);
  if (!booster) {
    engine::Log::Warning("IsBoosterEquipped Exception: no booster {}found.", static_cast<int>(type));
    return false;
  }
  return booster->equipped;
}

// Has three outcomes: bought (true), too expensive (false, with the shop popup for the missing
// currency), or already held (false, with a popup that says so). An unknown type gives false with
// no popup.
bool TorvaneBooster::OnBuyBooster(BoosterType type, int quantityBought, bool avoidPaying, Booster* boosterRef,
                                  bool /*skipFlyier*/) {
  Booster* booster = GetBoosterById(type);
  if (!booster) return false;
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  const CurrencyType currency = booster->priceData.Currency();
  const float price = booster->priceData.Price() * static_cast<float>(quantityBought);
  const bool affordable = profile->CanAfford(currency, price);
  // Here this means that none is held, neither in stock nor equipped. A pack is not stocked, so it
  // can be bought again and again.
  const bool free = booster->quantity <= 0 && !booster->equipped;
  if (free && (avoidPaying || affordable)) {
    // A pack takes effect at once and leaves no stored mark; any other booster is stored as 1 and
    // waits in stock to be equipped.
    if (IsPack(type)) {
      EquippingBooster(type, true);
    } else {
      EncryptedPlayerPrefs::SetInt(SavedKey(type), 1);
      // At most one is held: buying 3 with none in stock still leaves 1.
      booster->quantity = std::clamp(booster->quantity + quantityBought, 0, 1);
    }
    if (!avoidPaying && profile) {
      profile->BuyItem(currency, price, {});
    }
    if (engine::World* world = engine::World::Current()) {
      engine::Node* ui = world->Find("UI");
      if (ui && boosterRef) ui->Broadcast(engine::Name("PlayBoosterPurchasedAnim"), engine::Arg::Of(*boosterRef));
    }
    if (UIRoot* root = UIRoot::Instance()) root->UpdateCurrenciesItem();
    return true;
  }
  if (free) {
    if (UIRoot* root = UIRoot::Instance()) {
      root->ShowWarningPopup(currency == CurrencyType::SecondCurrency ? torvane::ShopPopupTypes::Diamonds
                                                                      : torvane::ShopPopupTypes::Money);
    }
    engine::Log::Info("TorvaneBooster: cannot afford {} {}", price, booster->name);
    return false;
  }
  if (UIManager* ui = UIManager::Instance()) {
    if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance()) {
      transitions->OpenPopup(kSingleButtonPopup);
    } else {
      ui->PushPopup(kSingleButtonPopup, false);
    }
    // Read after the popup was requested, so that the text goes to the new one; if there is no
    // front popup, field is null.
    UIPopup* front = ui->FrontPopup();
    engine::Node* field = front ? front->GetNode()->FindChild("content/popupTextField") : nullptr;
    ShowTextOn(field,
               LocaleText("you_already_have") + " " + engine::UpperCase(booster->name) + " " + LocaleText("boost"));
  }
  return false;
}

// Returns the stock after the change, or -1 for packs and unknown types. Packs ignore the equipped
// argument, as they are applied and not worn. Nothing is stored here; the saved number changes on
// purchase and at the start of a run.
int TorvaneBooster::EquippingBooster(BoosterType type, bool equipped) {
  if (type == BoosterType::SurprisePack) {
    // The draw runs on the booster shop's object, whichever page is in front.
    if (engine::World* world = engine::World::Current()) {
      engine::Node* shopPage = world->Find(kInAppPage);
      if (UIInAppPage* shop = shopPage ? shopPage->Get<UIInAppPage>() : nullptr) shop->SpinForSurprisePack();
    }
    return -1;
  }
  if (type == BoosterType::MultiplePack) {
    ApplyMultiplePack();
    return -1;
  }
  Booster* booster = GetBoosterById(type);
  if (!booster) {
    engine::Log::Warning("OnEquipBooster Exception: no booster {}found.", static_cast<int>(type));
    return -1;
  }
  booster->equipped = equipped;
  // Equipping takes the booster out of stock and unequipping puts it back: 1 becomes 0, then 1
  // again. The clamp holds the range when the same state is set twice.
  booster->quantity = std::clamp(booster->quantity + (equipped ? -1 : 1), 0, 1);
  return booster->quantity;
}

// Gives and equips every ordinary booster that is not equipped yet, without payment. The fireworks
// are decoration and are left out if the active page has no "fireworks" node.
void TorvaneBooster::ApplyMultiplePack() {
  UIManager* ui = UIManager::Instance();
  UIPage* page = ui ? ui->ActivePage() : nullptr;
  engine::Node* placeholders = page ? page->GetNode()->FindChild("fireworks") : nullptr;
  if (TorvaneFireworks* fireworks = TorvaneFireworks::Instance(); fireworks && placeholders) {
    fireworks->StartFireworksEffect(kMultiplePackFireworks, placeholders);
  }
  for (Booster& booster : boosters) {
    // Packs must be skipped here: buying the multiple pack again would call this method from
    // within itself without end.
    if (IsPack(booster.type)) {
      booster.used = true;
    } else if (!booster.equipped) {
      // The result is not checked, because a refusal means one is already in stock, and the next
      // call equips that one.
      booster.TryBuying(1, true, false);
      booster.TryEquipping();
    }
  }
}

void TorvaneBooster::ActivateEquippedBoosters() {
  LevelRoot* root = LevelRoot::Instance();
  for (Booster& booster : boosters) {
    if (booster.equipped) {
      TorvaneAchievements::Notify(torvane::AchievementType::USE_BOOST_EASY, 1);
      TorvaneAchievements::Notify(torvane::AchievementType::USE_BOOST_HARD, 1);
      if (TorvaneGameplay* gameplay = GameplayManager()) {
        gameplay->UpdateRunParameter(torvane::RunParameters::Booster, static_cast<int>(booster.type));
      }
      // Sent while the booster is still marked as equipped; the flag falls right after, so a
      // second call does not announce it again.
      if (root) root->GetNode()->Broadcast(engine::Name("OnEquipBooster"), booster.type);
      booster.equipped = false;
    }
    booster.used = false;
    // Cleared for each type, equipped or not, so that the next Load does not bring back a booster
    // from before this run.
    EncryptedPlayerPrefs::SetInt(SavedKey(booster.type), 0);
  }
}

void TorvaneBooster::DebugResetBoosters() {
  for (int i = 0; i < kTypeCount; ++i) {
    const std::string name(engine::EnumName(static_cast<BoosterType>(i)));
    EncryptedPlayerPrefs::DeleteKey(name + "_quantity");
    EncryptedPlayerPrefs::DeleteKey(name + "_equipped");
  }
}

TorvaneGameplay* TorvaneBooster::GameplayManager() { return TorvaneGameplay::Instance(); }
