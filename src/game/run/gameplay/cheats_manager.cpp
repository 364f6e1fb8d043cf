#include "game/run/gameplay/cheats_manager.h"

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/scoring/ui_shared_data.h"
#include "game/ui/manager/ui_manager.h"

TORVANE_REGISTER(CheatsManager);

namespace {
constexpr int kRewardScore = 40000;
constexpr int kRewardCoins = 2000;
}  // namespace

void CheatsManager::Describe(engine::TypeInfo<CheatsManager>& /*type*/) {}

void CheatsManager::SkipToReward() {
  TorvaneGameplay* gameplay = Get<TorvaneGameplay>();
  if (!gameplay) return;
  // TODO: the UI root's background is set to Europe and activated, the mission page flag cleared, the friends'
  // markers destroyed and the missions told not to activate passed missions, once the shell and progression exist.
  if (UISharedData* shared = GetWorld().FindFirst<UISharedData>()) shared->AddScore(kRewardScore);
  gameplay->CoinsCollected(kRewardCoins);
  gameplay->OnChangeCarEvent(engine::Vec3(0));
  gameplay->ChangeState(torvane::GameplayStates::Offgame);
  if (engine::Node* camera = GetWorld().FindWithTag(engine::Name("MainCamera"))) {
    camera->Send(engine::Name("OnFinalCameraEvent"), {}, true);
  }
  if (UIManager* ui = UIManager::Instance()) {
    ui->RemovePopupFromStack("SaveMePopup");
    ui->PopPopup();
    ui->GoToPage("RewardPage");
  }
  // TODO: the transition manager and the in-run score chase are told once the shell and the HUD exist.
}
