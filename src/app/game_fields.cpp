#include "app/game_fields.h"

#include "app/driver_fields.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "game/audio/torvane_sounds_manager.h"
#include "game/config/fuel/torvane_fuel_manager.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/config/profile/progress_links.h"
#include "game/config/unlocking/unlocking_manager.h"
#include "game/core/sessions/torvane_sessions_manager.h"
#include "game/hud/ingame/ui_ingame_page.h"
#include "game/hud/reward/ui_new_missions_panel.h"
#include "game/hud/reward/ui_reward_page.h"
#include "game/hud/save_me/ui_save_me_popup.h"
#include "game/pages/shop/ui_in_app_page.h"
#include "game/progression/achievements/torvane_achievements.h"
#include "game/progression/daily/torvane_daily_bonus_manager.h"
#include "game/progression/missions/torvane_single_run_missions.h"
#include "game/progression/ui/ui_ingame_missions.h"
#include "game/progression/wheel/ui_wheel_popup.h"
#include "game/run/boosters/torvane_booster.h"
#include "game/run/tutorial/torvane_tutorial_manager.h"
#include "game/traffic/trucks/truck_behaviour.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_popup.h"
#include "game/ui/nine_slice/ui_nine_slice.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {
namespace {

constexpr int64_t kAbsent = -1;

const UIIngameMissionsAnimation* StartOfRunRows() {
  const UIIngamePage* page = UIIngamePage::Active();
  const engine::Node* rows = page ? page->GetNode()->FindChild("MissionsAnimation") : nullptr;
  return rows ? rows->Get<UIIngameMissionsAnimation>() : nullptr;
}

/// Reads the profile only once something loaded it: asking for it would otherwise make it.
FieldValue FromProfile(const std::function<FieldValue(const PlayerPersistentData&)>& read) {
  const PlayerPersistentData* profile = PlayerPersistentData::Existing();
  if (!profile || !profile->IsLoaded()) return kAbsent;
  return read(*profile);
}

}  // namespace

void AddGameFields() {
  DriverFields::Add("coins", [](engine::World&) {
    return FromProfile([](const PlayerPersistentData& p) -> FieldValue { return static_cast<double>(p.Coins()); });
  });
  DriverFields::Add("diamonds", [](engine::World&) {
    return FromProfile([](const PlayerPersistentData& p) -> FieldValue { return int64_t{p.Diamonds()}; });
  });
  DriverFields::Add("xp", [](engine::World&) {
    return FromProfile([](const PlayerPersistentData& p) -> FieldValue { return int64_t{p.Experience()}; });
  });
  DriverFields::Add("level", [](engine::World&) {
    return FromProfile([](const PlayerPersistentData& p) -> FieldValue { return int64_t{p.Level()}; });
  });
  // Experience earned over all levels, so that a payment reads the same across a level-up.
  DriverFields::Add("xpEarned", [](engine::World&) {
    return FromProfile([](const PlayerPersistentData& p) -> FieldValue {
      int64_t earned = p.Experience();
      for (int level = 1; level < p.Level(); ++level) earned += p.GetExperienceThresholdByLevel(level);
      return earned;
    });
  });
  DriverFields::Add("xpThreshold", [](engine::World&) {
    return FromProfile(
        [](const PlayerPersistentData& p) -> FieldValue { return int64_t{p.NextExperienceLevelThreshold()}; });
  });
  // The upgrade steps bought over all the garage's cars, so a script can see that a paid upgrade was kept.
  DriverFields::Add("upgrades", [](engine::World&) -> FieldValue {
    const PlayerPersistentData* existing = PlayerPersistentData::Existing();
    if (!existing || !existing->IsLoaded()) return kAbsent;
    int64_t steps = 0;
    for (const auto& [id, car] : PlayerPersistentData::Instance()->CarList()) {
      steps += car.acceleration + car.maxSpeed + car.resistance + car.turboSpeed;
    }
    return steps;
  });
  // How many of the links from the save game up to the menus, the run and the rank nobody has wired.
  DriverFields::Add("unwiredProgressLinks", [](engine::World&) -> FieldValue {
    const ProgressLinks& l = GetProgressLinks();
    const bool wired[] = {bool(l.addMissionTierConstrain),
                          bool(l.addMissionSpecialVehicleConstrain),
                          bool(l.onSpecialVehicleBought),
                          bool(l.reportAchievement),
                          bool(l.loadRank),
                          bool(l.saveRank),
                          bool(l.currentEnvironment),
                          bool(l.experienceMultiplier),
                          bool(l.playBuySound),
                          bool(l.openBuyPopup),
                          bool(l.openRankUpPopup),
                          bool(l.storeProgress),
                          bool(l.showCurrenciesItem),
                          bool(l.updateCurrenciesItem)};
    return static_cast<int64_t>(std::count(std::begin(wired), std::end(wired), false));
  });
  DriverFields::Add("fuel", [](engine::World&) -> FieldValue {
    const TorvaneFuelManager* fuel = TorvaneFuelManager::Instance();
    return fuel ? int64_t{fuel->Fuel()} : kAbsent;
  });
  DriverFields::Add("fuelRefillSeconds", [](engine::World&) -> FieldValue {
    const TorvaneFuelManager* fuel = TorvaneFuelManager::Instance();
    return fuel ? static_cast<int64_t>(std::lround(fuel->RemainingFuelTimerNextSlot())) : kAbsent;
  });
  DriverFields::Add("fuelFreeze", [](engine::World&) -> FieldValue {
    const TorvaneFuelManager* fuel = TorvaneFuelManager::Instance();
    return fuel && fuel->IsFuelFreezeActive();
  });
  DriverFields::Add("fuelMax", [](engine::World&) -> FieldValue {
    const TorvaneFuelManager* fuel = TorvaneFuelManager::Instance();
    return fuel ? int64_t{fuel->MaxFuel()} : kAbsent;
  });
  DriverFields::Add("fuelFreezeSeconds", [](engine::World&) -> FieldValue {
    const TorvaneFuelManager* fuel = TorvaneFuelManager::Instance();
    if (!fuel || !fuel->IsFuelFreezeActive()) return kAbsent;
    return std::chrono::duration_cast<std::chrono::seconds>(fuel->FuelFreezeTimer()).count();
  });
  DriverFields::Add("music", [](engine::World&) -> FieldValue {
    const TorvaneSoundsManager* sounds = TorvaneSoundsManager::Instance();
    return sounds ? FieldValue{sounds->MusicActive()} : kAbsent;
  });
  DriverFields::Add("sound", [](engine::World&) -> FieldValue {
    const TorvaneSoundsManager* sounds = TorvaneSoundsManager::Instance();
    return sounds ? FieldValue{sounds->SoundsActive()} : kAbsent;
  });
  DriverFields::Add("tutorial", [](engine::World&) -> FieldValue {
    const TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
    return tutorial ? FieldValue{tutorial->TutorialActive()} : kAbsent;
  });
  DriverFields::Add("sessions", [](engine::World&) -> FieldValue {
    const TorvaneSessionsManager* sessions = TorvaneSessionsManager::Instance();
    return sessions ? int64_t{sessions->GetSessionCounter()} : kAbsent;
  });
  // A session that has begun and not ended: a profile save then stores its end and its timers.
  DriverFields::Add("sessionOpen", [](engine::World&) -> FieldValue {
    const TorvaneSessionsManager* sessions = TorvaneSessionsManager::Instance();
    return sessions && sessions->SessionOpen() && !sessions->SessionBeginPending();
  });
  DriverFields::Add("configVersion", [](engine::World&) -> FieldValue {
    // Without asking for the loader's Instance, which would parse the configuration.
    const TorvaneDataLoader* loader = TorvaneDataLoader::Existing();
    return loader && loader->DataIsLoaded() ? int64_t{loader->ConfigurationVersion()} : kAbsent;
  });
  DriverFields::Add("configDownloading", [](engine::World&) -> FieldValue {
    const TorvaneDataLoader* loader = TorvaneDataLoader::Existing();
    return loader && loader->DownloadRunning();
  });
  DriverFields::Add("spins", [](engine::World&) -> FieldValue {
    const PlayerPersistentData* profile = PlayerPersistentData::Existing();
    return profile ? int64_t{profile->ExtraSpin()} : kAbsent;
  });
  DriverFields::Add("streakDay", [](engine::World&) -> FieldValue {
    const TorvaneDailyBonusManager* daily = TorvaneDailyBonusManager::Instance();
    return daily ? int64_t{daily->DaysInARow()} : kAbsent;
  });
  DriverFields::Add("mission", [](engine::World&) -> FieldValue {
    const TorvaneSingleRunMissions* missions = TorvaneSingleRunMissions::Instance();
    const torvane::DriverMission* mission = missions ? missions->CurrentTierMission() : nullptr;
    return mission ? FieldValue{mission->id} : kAbsent;
  });
  DriverFields::Add("missionCounter", [](engine::World&) -> FieldValue {
    const TorvaneSingleRunMissions* missions = TorvaneSingleRunMissions::Instance();
    const torvane::DriverMission* mission = missions ? missions->CurrentTierMission() : nullptr;
    return mission ? FieldValue{static_cast<double>(mission->Counter())} : kAbsent;
  });
  // Whether the in-run page shows its mission-passed badge (it comes up with the mission's completion).
  DriverFields::Add("hudMissionPassed", [](engine::World&) -> FieldValue {
    const UIIngamePage* page = UIIngamePage::Active();
    const engine::Node* badge = page ? page->missionStatusPassed.Get() : nullptr;
    return badge ? FieldValue{badge->ActiveInHierarchy()} : kAbsent;
  });
  DriverFields::Add("missionGoal", [](engine::World&) -> FieldValue {
    const TorvaneSingleRunMissions* missions = TorvaneSingleRunMissions::Instance();
    const torvane::DriverMission* mission = missions ? missions->CurrentTierMission() : nullptr;
    return mission ? FieldValue{int64_t{mission->checkCounter}} : kAbsent;
  });
  // The reward the reward page's mission panel shows, as a number; -1 with no page or no number on it.
  DriverFields::Add("missionRewardShown", [](engine::World&) -> FieldValue {
    const UIRewardPage* page = UIRewardPage::Active();
    const UINewMissionsPanel* panel = page ? page->missionRewardPanel.Get() : nullptr;
    const UITextField* value = panel ? panel->rewardValue.Get() : nullptr;
    if (!value) return kAbsent;
    int64_t shown = 0;
    bool any = false;
    for (const char c : value->text) {
      if (c >= '0' && c <= '9') {
        shown = shown * 10 + (c - '0');
        any = true;
      } else if (any && c != ',' && c != '.') {
        break;
      }
    }
    return any ? shown : kAbsent;
  });
  // What a run earns besides balances, so that a restart can be held to what the reward page showed: the best
  // distances of the four locations added up, the missions counted as passed, and every achievement's progress.
  DriverFields::Add("bestMeters", [](engine::World&) {
    return FromProfile([](const PlayerPersistentData& p) -> FieldValue {
      int64_t best = 0;
      for (int lot = 0; lot < PlayerPersistentData::kLots; ++lot) {
        best += p.GetBestMeters(static_cast<torvane::Environments>(lot));
      }
      return best;
    });
  });
  DriverFields::Add("missionsPassed", [](engine::World&) -> FieldValue {
    const TorvaneSingleRunMissions* missions = TorvaneSingleRunMissions::Instance();
    return missions ? int64_t{missions->MissionPassedCounter()} : kAbsent;
  });
  DriverFields::Add("achievements", [](engine::World&) -> FieldValue {
    TorvaneAchievements* achievements = TorvaneAchievements::Instance();
    if (!achievements) return kAbsent;
    double progress = 0;
    for (int type = 0; type < static_cast<int>(torvane::AchievementType::COUNT); ++type) {
      if (const auto* each = achievements->GetAchievement(static_cast<torvane::AchievementType>(type))) {
        progress += each->Counter() + (each->Done() ? 1e6 : 0);
      }
    }
    return static_cast<int64_t>(std::llround(progress));
  });
  DriverFields::Add("firstSession", [](engine::World&) -> FieldValue {
    const TorvaneSessionsManager* sessions = TorvaneSessionsManager::Instance();
    return sessions ? FieldValue{sessions->IsFirstSession()} : kAbsent;
  });
  DriverFields::Add("secondsAway", [](engine::World&) -> FieldValue {
    const TorvaneSessionsManager* sessions = TorvaneSessionsManager::Instance();
    return sessions ? FieldValue{sessions->GetSecondsPassedSinceLastSessionEnd()} : kAbsent;
  });
  DriverFields::Add("missionDone", [](engine::World&) -> FieldValue {
    const TorvaneSingleRunMissions* missions = TorvaneSingleRunMissions::Instance();
    const torvane::DriverMission* mission = missions ? missions->CurrentTierMission() : nullptr;
    return mission ? FieldValue{mission->Done()} : kAbsent;
  });
  // The start-of-run mission row: its world x (15 waiting off the screen to the right, 0 held in the middle, -15 gone
  // to the left) and its text.
  DriverFields::Add("missionRowX", [](engine::World&) -> FieldValue {
    const UIIngameMissionsAnimation* rows = StartOfRunRows();
    const engine::Node* row = rows ? rows->missionRef.Get() : nullptr;
    return row ? FieldValue{static_cast<double>(row->Position().x)} : kAbsent;
  });
  DriverFields::Add("missionRowText", [](engine::World&) -> FieldValue {
    const UIIngameMissionsAnimation* rows = StartOfRunRows();
    const engine::Node* row = rows ? rows->missionRef.Get() : nullptr;
    const engine::Node* text = row ? row->FindChild("tfDescription") : nullptr;
    const UITextField* field = text ? text->Get<UITextField>() : nullptr;
    return field ? FieldValue{field->text} : kAbsent;
  });
  DriverFields::Add("missionRowNew", [](engine::World&) -> FieldValue {
    const UIIngameMissionsAnimation* rows = StartOfRunRows();
    const engine::Node* row = rows ? rows->missionRef.Get() : nullptr;
    const engine::Node* badge = row ? row->FindChild("NewsBadge") : nullptr;
    return badge ? FieldValue{badge->ActiveSelf()} : kAbsent;
  });
  // What the start-of-run mission row runs into where it stands now: the path of the first of the HUD's other pieces
  // in sight (panels, texts, icons) that its card or its "New!" badge comes within a few pixels of, or "none".
  DriverFields::Add("missionRowMeets", [](engine::World&) -> FieldValue {
    const UIIngameMissionsAnimation* rows = StartOfRunRows();
    const engine::Node* row = rows ? rows->missionRef.Get() : nullptr;
    if (!row) return kAbsent;
    const engine::Node* animation = rows->GetNode();
    const engine::Node* page = animation->Parent();
    std::vector<engine::Bounds> own;
    for (const char* part : {"Panel", "NewsBadge/Pill"}) {
      const engine::Node* node = row->FindChild(part);
      const UINineSlice* slice = node && node->ActiveInHierarchy() ? node->Get<UINineSlice>() : nullptr;
      if (slice) own.push_back(slice->GetBounds());
    }
    constexpr float kClearance = 0.04f;  // four pixels of the 100-a-unit design
    const auto meets = [&](const engine::Bounds& other) {
      return std::any_of(own.begin(), own.end(), [&](const engine::Bounds& mine) {
        return mine.min.x < other.max.x + kClearance && other.min.x < mine.max.x + kClearance &&
               mine.min.y < other.max.y + kClearance && other.min.y < mine.max.y + kClearance;
      });
    };
    const auto elsewhere = [&](const engine::Component* piece) {
      const engine::Node* node = piece->GetNode();
      return node != animation && !node->IsChildOf(animation);
    };
    std::vector<UINineSlice*> slices;
    page->GetAllInChildren(slices);
    for (const UINineSlice* slice : slices) {
      if (elsewhere(slice) && meets(slice->GetBounds())) return slice->GetNode()->Path();
    }
    std::vector<UITextField*> texts;
    page->GetAllInChildren(texts);
    for (const UITextField* text : texts) {
      if (text->text.find_first_not_of(' ') == std::string::npos || !elsewhere(text)) continue;
      if (meets(text->GetRendererBounds())) return text->GetNode()->Path();
    }
    std::vector<engine::SpriteRenderer*> sprites;
    page->GetAllInChildren(sprites);
    for (engine::SpriteRenderer* sprite : sprites) {
      if (elsewhere(sprite) && meets(sprite->WorldBounds())) return sprite->GetNode()->Path();
    }
    return std::string("none");
  });
  // How the leaderboards page's list sits on its board, in design pixels: the least of the room between the lowest
  // of its tabs and the first row, and between the last row in sight and the board's lower edge (below zero where
  // they overlap).
  DriverFields::Add("rankingsRowRoom", [](engine::World&) -> FieldValue {
    const UIManager* manager = UIManager::Instance();
    const UIPage* page = manager ? manager->GetPage(kRankingsPage) : nullptr;
    const engine::Node* root = page ? page->GetNode() : nullptr;
    const engine::Node* tabs = root ? root->FindChild("TopCenterButtons") : nullptr;
    const engine::Node* list = root ? root->FindChild("Scroller/RankingScroller") : nullptr;
    const engine::Node* face = root ? root->FindChild("Board/Face") : nullptr;
    const UINineSlice* board = face ? face->Get<UINineSlice>() : nullptr;
    if (!tabs || !list || !board || !root->ActiveInHierarchy()) return kAbsent;
    // The height that the sprites in sight under a node span, of those with one of the names if any are given.
    const auto span = [](const engine::Node& under, std::initializer_list<std::string_view> names) {
      std::vector<engine::SpriteRenderer*> sprites;
      under.GetAllInChildren(sprites);
      std::optional<engine::Bounds> all;
      for (engine::SpriteRenderer* sprite : sprites) {
        const engine::Node* node = sprite->GetNode();
        const bool named = names.size() == 0 || std::find(names.begin(), names.end(), node->GetName()) != names.end();
        if (!node->ActiveInHierarchy() || !named) continue;
        const engine::Bounds bounds = sprite->WorldBounds();
        if (!all) all = bounds;
        all->min.y = std::min(all->min.y, bounds.min.y);
        all->max.y = std::max(all->max.y, bounds.max.y);
      }
      return all;
    };
    const std::optional<engine::Bounds> tab = span(*tabs, {});
    const std::optional<engine::Bounds> rows = span(*list, {"bg_normal", "bg_you"});
    if (!tab || !rows) return kAbsent;
    const double room = std::min(tab->min.y - rows->max.y, rows->min.y - board->GetBounds().min.y);
    return std::round(room * 100.0);
  });
  // The day's new missions not yet shown at the start of a run: the menus hold their bars back for them.
  DriverFields::Add("newMissionsUnseen", [](engine::World&) -> FieldValue {
    const TorvaneDailyBonusManager* daily = TorvaneDailyBonusManager::Instance();
    return daily ? FieldValue{daily->ForceActiveMissionsUpdate() || daily->NewsBadgdesActive()} : kAbsent;
  });
  // The pause popup's run goal, its progress as one text ("[ 3 / 10 ]"), blank for a done mission.
  DriverFields::Add("runGoal", [](engine::World&) -> FieldValue {
    const UIManager* ui = UIManager::Instance();
    const UIPopup* popup = ui ? ui->GetPopup(kPausePopup) : nullptr;
    const engine::Node* box = popup ? popup->GetNode()->FindChild("content/Layout1/MissionPanelPopup") : nullptr;
    const UIMissionsPanelPopup* goal = box ? box->Get<UIMissionsPanelPopup>() : nullptr;
    if (!goal) return kAbsent;
    std::string shown;
    for (const auto& part : {goal->progressTextPrefix, goal->progressTextGoal, goal->progressTextPostfix}) {
      if (const UITextField* field = part.Get()) shown += field->text;
    }
    return shown;
  });
  // What the shops sold, so that a script can see a purchase kept: garage cars owned, location lots open, special
  // vehicles owned and the sum of their duration levels, and boosters bought for the next run.
  DriverFields::Add("carsOwned", [](engine::World&) -> FieldValue {
    const PlayerPersistentData* existing = PlayerPersistentData::Existing();
    if (!existing || !existing->IsLoaded()) return kAbsent;
    int64_t owned = 0;
    for (const auto& [id, car] : PlayerPersistentData::Instance()->CarList()) owned += car.owned ? 1 : 0;
    return owned;
  });
  // Cars whose record the garage last saw locked by level: the garage refreshes the cars of the location it shows.
  DriverFields::Add("carsLocked", [](engine::World&) -> FieldValue {
    const PlayerPersistentData* existing = PlayerPersistentData::Existing();
    if (!existing || !existing->IsLoaded()) return kAbsent;
    int64_t locked = 0;
    for (const auto& [id, car] : PlayerPersistentData::Instance()->CarList()) locked += car.locked ? 1 : 0;
    return locked;
  });
  DriverFields::Add("lotsOpen", [](engine::World&) {
    return FromProfile([](const PlayerPersistentData& p) -> FieldValue {
      int64_t open = 0;
      for (int lot = 0; lot < 4; ++lot) open += p.IsParkingLotLocked(lot) ? 0 : 1;
      return open;
    });
  });
  DriverFields::Add("specialsOwned", [](engine::World&) -> FieldValue {
    const PlayerPersistentData* existing = PlayerPersistentData::Existing();
    if (!existing || !existing->IsLoaded()) return kAbsent;
    const UnlockingManager* unlocking = UnlockingManager::Instance();
    int64_t owned = 0;
    for (const auto& vehicle : unlocking->SpecialCarsDataList()) owned += vehicle.locked ? 0 : 1;
    return owned;
  });
  // Special vehicles the player's level has opened for sale and that are not bought yet.
  DriverFields::Add("specialsBuyable", [](engine::World&) -> FieldValue {
    const PlayerPersistentData* existing = PlayerPersistentData::Existing();
    if (!existing || !existing->IsLoaded()) return kAbsent;
    int64_t buyable = 0;
    for (const auto& vehicle : UnlockingManager::Instance()->SpecialCarsDataList()) buyable += vehicle.canBeBought;
    return buyable;
  });
  DriverFields::Add("specialLevels", [](engine::World&) -> FieldValue {
    const PlayerPersistentData* existing = PlayerPersistentData::Existing();
    if (!existing || !existing->IsLoaded()) return kAbsent;
    const UnlockingManager* unlocking = UnlockingManager::Instance();
    int64_t levels = 0;
    for (const auto& vehicle : unlocking->SpecialCarsDataList()) levels += vehicle.level;
    return levels;
  });
  DriverFields::Add("boosters", [](engine::World&) -> FieldValue {
    const PlayerPersistentData* existing = PlayerPersistentData::Existing();
    if (!existing || !existing->IsLoaded()) return kAbsent;
    int64_t bought = 0;
    for (const auto& booster : TorvaneBooster::Instance().Boosters()) {
      bought += booster.quantity + (booster.equipped ? 1 : 0);
    }
    return bought;
  });
  // The special vehicle the booster shop's first tile pictures, and the one its booster gives (-1: none).
  DriverFields::Add("shopVehicleShown", [](engine::World& world) -> FieldValue {
    const UIInAppPage* shop = world.FindFirst<UIInAppPage>();
    return shop ? int64_t{static_cast<int>(shop->ShownVehicle())} : kAbsent;
  });
  DriverFields::Add("shopVehicle", [](engine::World&) -> FieldValue {
    return int64_t{static_cast<int>(TruckBehaviour::randomTruckFromInAppPage)};
  });
  // The wheel's state (0 idle, 1 spinning, 2 stopped, 3 collecting) and the slice it stopped on.
  DriverFields::Add("wheelState", [](engine::World& world) -> FieldValue {
    const UIWheelPopup* wheel = world.FindFirst<UIWheelPopup>();
    return wheel ? int64_t{static_cast<int>(wheel->State())} : kAbsent;
  });
  DriverFields::Add("wheelSlice", [](engine::World& world) -> FieldValue {
    const UIWheelPopup* wheel = world.FindFirst<UIWheelPopup>();
    return wheel ? int64_t{wheel->LastPrizeIndex()} : kAbsent;
  });
  DriverFields::Add("wheelSpinsShown", [](engine::World& world) -> FieldValue {
    const UIWheelPopup* wheel = world.FindFirst<UIWheelPopup>();
    return wheel ? int64_t{wheel->ShownSpins()} : kAbsent;
  });
  DriverFields::Add("wheelPrizesShown", [](engine::World& world) -> FieldValue {
    const UIWheelPopup* wheel = world.FindFirst<UIWheelPopup>();
    return wheel ? int64_t{wheel->PrizesShown()} : kAbsent;
  });
  // The save-me offer's meter flyers (the best distance and this run's), shown or not: its hide removes them.
  DriverFields::Add("saveMeFlyers", [](engine::World& world) -> FieldValue {
    std::vector<UISaveMePopup*> offers;
    world.FindAll(offers, true);
    int64_t flyers = 0;
    for (const UISaveMePopup* offer : offers) {
      for (const engine::Node* child : offer->GetNode()->Children()) {
        if (child->GetName().ends_with("MetersFlyer")) ++flyers;
      }
    }
    return flyers;
  });
  DriverFields::Add("wheelCarSlices", [](engine::World& world) -> FieldValue {
    const UIWheelPopup* wheel = world.FindFirst<UIWheelPopup>();
    return wheel ? int64_t{wheel->CarSlicesShown()} : kAbsent;
  });
}

bool GiveToProfile(std::string_view currency, int64_t amount) {
  const PlayerPersistentData* existing = PlayerPersistentData::Existing();
  if (!existing || !existing->IsLoaded()) return false;
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  if (currency == "coins") {
    profile->SetCoins(profile->Coins() + static_cast<float>(amount));
  } else if (currency == "diamonds") {
    profile->SetDiamonds(profile->Diamonds() + static_cast<int>(amount));
  } else if (currency == "spins") {
    profile->SetExtraSpin(profile->ExtraSpin() + static_cast<int>(amount));
  } else if (currency == "xp") {
    // Staging only: the points fill level after level with no popup and no bonus, which only a run earns.
    for (int64_t left = amount; left > 0;) {
      const int64_t room = std::max(1, profile->NextExperienceLevelThreshold() - profile->Experience());
      const int64_t step = std::min(left, room);
      profile->UpdateExperiencePoints(static_cast<int>(step), false);
      left -= step;
    }
    if (UIRoot* root = UIRoot::Instance()) root->SetExperienceBarValue(profile->Experience());
  } else {
    return false;
  }
  profile->Save(true);
  if (UIRoot* root = UIRoot::Instance()) root->UpdateCurrenciesItem();
  return true;
}

}  // namespace app
