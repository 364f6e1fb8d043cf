#include "game/run/gameplay/cheats_manager.h"

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/hud/chase/torvane_fb_friends_spawner.h"
#include "game/hud/chase/torvane_ingame_hi_score_check.h"
#include "game/progression/missions/torvane_single_run_missions.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/scoring/ui_shared_data.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_root.h"

TORVANE_REGISTER(CheatsManager);

namespace {
constexpr int kRewardScore = 40000;
constexpr int kRewardCoins = 2000;
}  // namespace

void CheatsManager::Describe(engine::TypeInfo<CheatsManager>& type) {
  // Answered by name, for the debug controls.
  type.Handler("SkipToReward", &CheatsManager::SkipToReward);
}

void CheatsManager::SkipToReward() {
  engine::Node* managers = GetWorld().FindWithTag(engine::Name("GameplayManagers"));
  TorvaneGameplay* gameplay = managers ? managers->Get<TorvaneGameplay>() : nullptr;
  if (!gameplay) return;
  UIRoot* root = UIRoot::Instance();
  if (root) root->SetupBackground(torvane::Environments::Europe);
  if (UISharedData* shared = GetWorld().FindFirst<UISharedData>()) shared->AddScore(kRewardScore);
  gameplay->CoinsCollected(kRewardCoins);
  if (TorvaneFBFriendsSpawner* markers = TorvaneFBFriendsSpawner::Find()) markers->DestroyAll();
  gameplay->OnChangeCarEvent(engine::Vec3(0));
  gameplay->ChangeState(torvane::GameplayStates::Offgame);
  if (engine::Node* camera = GetWorld().FindWithTag(engine::Name("MainCamera"))) {
    camera->Send(engine::Name("OnFinalCameraEvent"), {}, true);
  }
  if (UIManager* ui = UIManager::Instance()) {
    ui->RemovePopupFromStack(kSaveMePopup);
    ui->PopPopup();
  }
  if (root) {
    root->missionPageFromIngameFlag = false;
    root->ActivateBackground(true);
  }
  if (TorvaneSingleRunMissions* missions = TorvaneSingleRunMissions::Instance()) {
    missions->CanActivatePassedMissions(false);
  }
  if (UIManager* ui = UIManager::Instance()) ui->GoToPage(kRewardPage);
  if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance()) {
    transitions->OnPageChanged(kRewardPage, "");
  }
  if (TorvaneIngameHiScoreCheck* chase = TorvaneIngameHiScoreCheck::Instance()) chase->OnGameplayFinished();
}
