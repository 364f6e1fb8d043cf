/*
 * Moves the game into a run in two steps: PreparePlayerCar creates the player's car between two
 * gameplay state changes, and EnterRunDirectly clears the menu away, switches to Racing and ends
 * with the ready-go sequence. Both act on the gameplay object passed in, while OpenBoosterShop
 * only changes the page.
 */
#include "game/pages/common/run_start.h"

#include "game/audio/torvane_sounds.h"
#include "game/hud/chase/torvane_ingame_hi_score_check.h"
#include "game/pages/common/page_services.h"
#include "game/progression/achievements/torvane_achievements.h"
#include "game/run/boosters/torvane_booster.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/page_names.h"

namespace pages {

void PreparePlayerCar(TorvaneGameplay& gameplay, const CarTemplate& car, const CarTemplate& baseCar) {
  UIManager* ui = UIManager::Instance();
  if (ui) ui->GoToPage(kIngamePage);
  gameplay.ChangeState(torvane::GameplayStates::Racing);
  gameplay.ChangeState(torvane::GameplayStates::Start);
  // The car is created in the Start state and before ReadyToRace, so the run is not reported ready
  // without it.
  gameplay.CreatePlayerCarByRef(car, baseCar);
  gameplay.ChangeState(torvane::GameplayStates::ReadyToRace);
}

void EnterRunDirectly(TorvaneGameplay& gameplay) {
  UIManager* ui = UIManager::Instance();
  ShowUpperPageBorders(false);
  if (ui) ui->PopPopup();
  Click();
  // PreparePlayerCar may already have gone to this page; the check avoids going there twice.
  if (ui && ui->ActivePageName() != kIngamePage) ui->GoToPage(kIngamePage);
  ShowCurrenciesItem(false);
  TorvaneBooster::Instance().SaveBoosters();
  gameplay.ChangeState(torvane::GameplayStates::Racing);
  PageChanged(kRunToken, kGaragePage);
  // Music that is already playing carries on instead of being started again.
  if (TorvaneSounds* sounds = TorvaneSounds::Instance(); sounds && !sounds->IsInGameMusicPlaying()) {
    sounds->PlayInGameMusic();
  }
  if (TorvaneIngameHiScoreCheck* chase = TorvaneIngameHiScoreCheck::Instance()) chase->OnGameplayStarted();
  if (TorvaneAchievements* achievements = TorvaneAchievements::Instance()) achievements->OnRunStarted();
  gameplay.StartReadyGoSequence();
}

void OpenBoosterShop(std::string_view pastPage) {
  if (UIManager* ui = UIManager::Instance()) ui->GoToPage(kInAppPage);
  ShowCurrenciesItem(true);
  PageChanged(kInAppPage, pastPage);
}

}  // namespace pages
