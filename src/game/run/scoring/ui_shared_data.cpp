/*
 * Turns the distance driven by the player's car into shown metres, score and the road left to the
 * next checkpoint. UpdateSharedData pays for the units passed since its last call at the
 * multipliers in force, which other calls change in between. OnRestartRace has to come before a
 * new run is counted, because the payment rests on counters it resets. A combo step also tells the
 * active page and the level root, and pays coins through the run.
 */
#include "game/run/scoring/ui_shared_data.h"

#include "game/hud/ingame/ui_ingame_page.h"

#include "engine/physics/rigidbody.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/core/core_utils.h"
#include "game/core/time_manager.h"
#include "game/pages/rankings/ui_rankings_page.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/player/player_kinematics.h"
#include "game/track/level/level_root.h"
#include "game/traffic/spawn/torvane_spawn_manager.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_page.h"
#include "game/ui/shell/page_names.h"

#include <algorithm>
#include <cmath>

TORVANE_REGISTER(UISharedData);

void UISharedData::Describe(engine::TypeInfo<UISharedData>& type) {
  type.Field("scoreForMeter", &UISharedData::scoreForMeter)
      .Field("scoreForCollision", &UISharedData::scoreForCollision)
      .Field("maxSlipstreamMultiplier", &UISharedData::maxSlipstreamMultiplier);
}

void UISharedData::OnCreate() { FindRun(); }

void UISharedData::FindRun() {
  // Once the run is held this costs nothing, so every step can call it first; until then each call
  // searches the scene by tag.
  if (gameplayManager) return;
  engine::Node* managers = GetWorld().FindWithTag(engine::Name("GameplayManagers"));
  gameplayManager = managers ? managers->Get<TorvaneGameplay>() : nullptr;
}

void UISharedData::UpdateSharedData() {
  FindRun();
  const TimeManager* time = TimeManager::Instance();
  if (time && time->MasterSource() && time->MasterSource()->IsPaused()) return;
  const TorvaneGameplay* gameplay = gameplayManager.Get();
  if (!gameplay) return;
  const PlayerKinematics* car = gameplay->Player();
  if (!car) return;  // between cars
  // Before the start nothing counts, except for a car that is stopping, whose last metres are
  // still added.
  if (!gameplay->Gameplaystarted() && !car->PlayerIsStopping()) return;
  const float d = car->Distance();
  if (d <= 0) return;
  checkpointDistance = std::max(0, maxCheckpointDistance - static_cast<int>(std::trunc(d)));
  interfaceDistance = static_cast<int>(std::trunc(d * TorvaneUtils::ToTorvaneMeters));
  // scoreDenominator is the first whole unit not yet paid for. From 1, a distance of 12.4 gives
  // floor(11.4) + 1 = 12 and moves it to 13, paying 12 units; at 12.9 the difference is negative
  // and nothing is paid twice. A multiplier of 0 pays nothing but still moves the counter, so a
  // later combo cannot claim those units.
  if (d - static_cast<float>(scoreDenominator) > 0) {
    scoreDenominator += static_cast<int>(std::floor(d - static_cast<float>(scoreDenominator))) + 1;
    interfaceDistanceScore +=
        scoreDistanceMultiplier * (scoreDenominator - oldScoreDenominator) * scoreForMeter * wrongDirectionMultiplier;
    oldScoreDenominator = scoreDenominator;
  }
}

int UISharedData::SpawnCheckpointDistance() const {
  if (const TorvaneSpawnManager* spawn = TorvaneSpawnManager::Instance()) return spawn->checkpointDistance;
  // A run without traffic places no checkpoints; the configured spacing still measures its distance.
  const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
  return loader ? loader->GetCheckpointDistance() : 0;
}

void UISharedData::OnRestartRace() {
  FindRun();
  interfaceDistance = 0;
  interfaceDistanceScore = 0;
  // Both counters must restart together, since the score is paid on their difference.
  scoreDenominator = oldScoreDenominator = 1;
  checkpointDistance = baseCheckpointDistance = maxCheckpointDistance = SpawnCheckpointDistance();
}

int UISharedData::ComboCoins(int multiplier, float base, float step, float exponent) {
  return static_cast<int>(std::nearbyint(std::pow(base + static_cast<float>(multiplier - 1) * step, exponent)));
}

void UISharedData::IncreaseScoreMultiplier() {
  FindRun();
  TorvaneGameplay* gameplay = gameplayManager.Get();
  if (gameplay && gameplay->CurrentSpecialCar() != torvane::CarId::None) return;
  // The inner max keeps the upper bound at 1 or more, as std::clamp is undefined when the bounds
  // cross. At the cap the combo stays put, yet the notices and coins below still follow.
  scoreDistanceMultiplier = std::clamp(scoreDistanceMultiplier + 1, 1, std::max(1, maxSlipstreamMultiplier));
  UIManager* ui = UIManager::Instance();
  UIPage* page = ui ? ui->ActivePage() : nullptr;
  if (gameplay) gameplay->UpdateRunParameter(torvane::RunParameters::MaxCombo, scoreDistanceMultiplier);
  if (page) page->GetNode()->Send(engine::Name("OnScoreMultiplierChange"));
  const int coins = gameplay ? ComboCoins(scoreDistanceMultiplier, gameplay->CoinsBase(), gameplay->CoinsStep(),
                                          gameplay->CoinsExponent())
                             : 0;
  if (LevelRoot* root = LevelRoot::Instance())
    root->GetNode()->Broadcast(engine::Name("OnReachCombo"), scoreDistanceMultiplier);
  if (coins > 0 && gameplay) {
    // The in-run page's coins flyer credits them when it lands; without the page they count at once.
    UIIngamePage* hud = UIIngamePage::Active();
    const PlayerKinematics* car = gameplay->Player();
    // Coins take one route or the other, never both, or they would count twice. Without a car
    // there is no place for them to fly from, so they are credited directly.
    if (hud && car) {
      const engine::Rigidbody* body = car->Body();
      hud->OnCoinsForCollision(body ? body->Position() : car->GetNode()->Position(), coins, false);
    } else {
      gameplay->CoinsCollected(gameplay->CoinsCollected() + coins);
    }
  }
}

void UISharedData::ResetScoreMultiplier() {
  // Set before the message goes out, so that a page reading the multiplier in its handler sees 0.
  scoreDistanceMultiplier = 0;
  UIManager* ui = UIManager::Instance();
  if (ui && ui->ActivePage()) ui->ActivePage()->GetNode()->Send(engine::Name("OnScoreMultiplierChange"));
}

void UISharedData::OnNewGarageLocationChosen(int locationIndex) {
  UIManager* ui = UIManager::Instance();
  UIPage* page = ui ? ui->ActivePage() : nullptr;
  if (!page || page->GetNode()->GetName() != kGaragePage) return;
  lastGarageLocationIndex = locationIndex;
  UIRankingsPage::RankingsPageWorldId = locationIndex;
}
