/*
 * Jumps from a run straight to the reward page. OnBegin gathers the run, chase, mission and UI
 * objects that the jump needs, and SkipToReward then drives them in a fixed sequence: rewards
 * first, then the end of the run, then popups and background, and the page change near the end.
 */
#include "game/run/gameplay/cheats_manager.h"

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/collaborators.h"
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

void CheatsManager::OnBegin() {
  engine::World& world = GetWorld();
  // Each look-up passes through this collector and the result is tested once at the end, so one
  // missing object does not cut the remaining look-ups short.
  KVX::Core::Requirements required(*this);
  engine::Node* managers = world.FindWithTag(engine::Name("GameplayManagers"));
  // A missing tagged object becomes a null run here, so it counts as a missing collaborator
  // instead of being dereferenced.
  TorvaneGameplay* foundRun = required(managers ? managers->Get<TorvaneGameplay>() : nullptr,
                                       "TorvaneGameplay on the object tagged \"GameplayManagers\"");
  TorvaneFBFriendsSpawner* foundMarkers =
      required(TorvaneFBFriendsSpawner::Find(), "TorvaneFBFriendsSpawner on the object tagged \"GameplayManagers\"");
  engine::Node* foundCamera =
      required(world.FindWithTag(engine::Name("MainCamera")), "the object tagged \"MainCamera\"");
  UIManager* foundUi = required(UIManager::Instance(), "UIManager");
  UIRoot* foundRoot = required(UIRoot::Instance(), "UIRoot on the object \"UI\"");
  TorvaneUITransitionManager* foundTransitions =
      required(TorvaneUITransitionManager::Instance(), "TorvaneUITransitionManager on the object \"UI\"");
  UISharedData* foundShared = required(world.FindFirst<UISharedData>(), "UISharedData on the object \"UI\"");
  TorvaneSingleRunMissions* foundMissions = required(TorvaneSingleRunMissions::Instance(), "TorvaneSingleRunMissions");
  TorvaneIngameHiScoreCheck* foundChase = required(TorvaneIngameHiScoreCheck::Instance(), "TorvaneIngameHiScoreCheck");
  // Nothing is stored before this point, so a failed look-up leaves all nine references empty,
  // never a partial set.
  if (!required.Complete()) return;
  gameplay = foundRun;
  markers = foundMarkers;
  camera = foundCamera;
  ui = foundUi;
  root = foundRoot;
  transitions = foundTransitions;
  shared = foundShared;
  missions = foundMissions;
  chase = foundChase;
}

void CheatsManager::SkipToReward() {
  // The references are filled together, so this one test stands for the others, which are used
  // below without checks.
  if (!gameplay) return;
  root->SetupBackground(torvane::Environments::Europe);
  // Score and coins are added while the run's state is still unchanged; the switch to Offgame
  // follows below.
  shared->AddScore(kRewardScore);
  gameplay->CoinsCollected(kRewardCoins);
  markers->DestroyAll();
  gameplay->OnChangeCarEvent(engine::Vec3(0));
  gameplay->ChangeState(torvane::GameplayStates::Offgame);
  camera->Send(engine::Name("OnFinalCameraEvent"), {}, true);
  // The popups are handled before the page changes.
  ui->RemovePopupFromStack(kSaveMePopup);
  ui->PopPopup();
  root->missionPageFromIngameFlag = false;
  root->ActivateBackground(true);
  missions->CanActivatePassedMissions(false);
  ui->GoToPage(kRewardPage);
  // The transition manager is told of the new page explicitly, with the same name that GoToPage
  // received, so the two calls must be kept in step.
  transitions->OnPageChanged(kRewardPage, "");
  chase->OnGameplayFinished();
}
