#include "game/pages/common/run_start.h"

#include "game/audio/torvane_sounds.h"
#include "game/hud/chase/torvane_ingame_hi_score_check.h"
#include "game/pages/common/page_services.h"
#include "game/progression/achievements/torvane_achievements.h"
#include "game/run/boosters/torvane_booster.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/ui/manager/ui_manager.h"

namespace pages {

void PreparePlayerCar(TorvaneGameplay& gameplay, const CarTemplate& car, const CarTemplate& baseCar) {
  UIManager* ui = UIManager::Instance();
  if (ui) ui->GoToPage("IngamePage");
  gameplay.ChangeState(torvane::GameplayStates::Racing);
  gameplay.ChangeState(torvane::GameplayStates::Start);
  gameplay.CreatePlayerCarByRef(car, baseCar);
  gameplay.ChangeState(torvane::GameplayStates::ReadyToRace);
}

void EnterRunDirectly(TorvaneGameplay& gameplay) {
  UIManager* ui = UIManager::Instance();
  ShowUpperPageBorders(false);
  if (ui) ui->PopPopup();
  Click();
  if (ui && ui->ActivePageName() != "IngamePage") ui->GoToPage("IngamePage");
  ShowCurrenciesItem(false);
  TorvaneBooster::Instance().SaveBoosters();
  gameplay.ChangeState(torvane::GameplayStates::Racing);
  PageChanged("InGamePage", "GaragePage");
  if (TorvaneSounds* sounds = TorvaneSounds::Instance(); sounds && !sounds->IsInGameMusicPlaying()) {
    sounds->PlayInGameMusic();
  }
  if (TorvaneIngameHiScoreCheck* chase = TorvaneIngameHiScoreCheck::Instance()) chase->OnGameplayStarted();
  if (TorvaneAchievements* achievements = TorvaneAchievements::Instance()) achievements->OnRunStarted();
  gameplay.StartReadyGoSequence();
}

void OpenBoosterShop(const char* pastPage) {
  if (UIManager* ui = UIManager::Instance()) ui->GoToPage("InAppPage");
  ShowCurrenciesItem(true);
  PageChanged("InAppPage", pastPage);
}

}  // namespace pages
