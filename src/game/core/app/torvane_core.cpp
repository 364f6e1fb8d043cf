#include "game/core/app/torvane_core.h"

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "game/audio/torvane_sounds_manager.h"
#include "game/core/app/app_services.h"
#include "game/core/collaborators.h"
#include "game/core/native/native_bindings.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/track/level/level_root.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/page_names.h"
#include "platform/device.h"

#include <utility>

namespace {
AppLinks links;
}  // namespace

const AppLinks& GetAppLinks() { return links; }
void SetAppLinks(AppLinks replacement) { links = std::move(replacement); }

void TorvaneCore::Describe(engine::TypeInfo<TorvaneCore>& type) { type.Field("fpsText", &TorvaneCore::fpsText); }

void TorvaneCore::OnCreate() {
  // Before any first frame of the scene, so that every component finds the profile loaded.
  if (links.loadProfile) links.loadProfile();
}

void TorvaneCore::OnBegin() {
  GetWorld().Time().SetTargetFrameRate(kFrameRateTarget);
  KeepScreenOn(true);
  // The level root comes before this object in the main scene.
  if (LevelRoot* level = KVX::Core::Require(*this, LevelRoot::Instance(), "LevelRoot on the object \"LevelRoot\""))
    level->Initialize();
  engine::Log::Info("App Version: {}", AndroidUtils::GetVersionName());
  if (engine::Node* text = fpsText.Get()) text->SetActive(false);
}

void TorvaneCore::OnFrame() {
  if (links.ensureConfiguration) links.ensureConfiguration();
}

void TorvaneCore::KeepScreenOn(bool on) {
  if (platform::Device* device = GetAppServices().device) device->SetKeepScreenOn(on);
}

void TorvaneCore::SaveProgress() {
  if (links.saveProfile) links.saveProfile(true);
  if (links.saveCars) links.saveCars();
}

void TorvaneCore::OnAppPause(bool paused) {
  if (paused) {
    KeepScreenOn(false);
    SaveProgress();
    PauseRun();
    return;
  }
  KeepScreenOn(true);
  if (links.loadProfile) links.loadProfile();
  StartRoutine(CheckMusicAfterFrame());
}

void TorvaneCore::PauseRun() {
  // Leaving in the middle of a run brings the player back to the pause popup, never to a running car.
  UIManager* ui = UIManager::Instance();
  if (!ui || ui->ActivePageName() != kIngamePage || !ui->FrontPopupName().empty()) return;
  if (ui->BringPopupToFront(kPausePopup)) return;
  if (engine::Node* managers = GetWorld().FindWithTag(engine::Name("GameplayManagers"))) {
    if (auto* gameplay = managers->Get<TorvaneGameplay>()) gameplay->ChangeState(torvane::GameplayStates::Paused);
  }
  ui->PushPopup(kPausePopup, true);
}

void TorvaneCore::OnAppFocus(bool focused) { AndroidUtils::SetFocus(focused); }

void TorvaneCore::OnAppQuit() {
  // A quit without a pause before it would otherwise lose what was bought since the last save.
  SaveProgress();
}

engine::Routine TorvaneCore::CheckMusicAfterFrame() {
  co_await engine::EndOfFrame();
  if (TorvaneSoundsManager* sounds = TorvaneSoundsManager::Instance()) sounds->UpdateDeviceMusicPlaying();
}

TORVANE_REGISTER(TorvaneCore);
