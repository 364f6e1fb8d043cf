#include "game/core/app/torvane_core.h"

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "game/core/app/app_services.h"
#include "game/core/native/native_bindings.h"
#include "game/track/level/level_root.h"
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
  // TODO: ask the engine for kFrameRateTarget frames a second once it has a frame-rate target to set.
  KeepScreenOn(true);
  if (LevelRoot* level = LevelRoot::Instance()) level->Initialize();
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
    // TODO: once the UI manager and the run exist: when the active page is "IngamePage", no popup is in front and
    // BringPopupToFront("PausePopup") is false, switch the TorvaneGameplay on the object tagged "GameplayManagers"
    // (if any) to Paused and push "PausePopup" with deactivatePrevious.
    return;
  }
  KeepScreenOn(true);
  if (links.loadProfile) links.loadProfile();
  StartRoutine(CheckMusicAfterFrame());
}

void TorvaneCore::OnAppFocus(bool focused) { AndroidUtils::SetFocus(focused); }

void TorvaneCore::OnAppQuit() {
  // A quit without a pause before it would otherwise lose what was bought since the last save.
  SaveProgress();
}

engine::Routine TorvaneCore::CheckMusicAfterFrame() {
  co_await engine::EndOfFrame();
  // TODO: call TorvaneSoundsManager::UpdateDeviceMusicPlaying when a sounds manager exists.
}

TORVANE_REGISTER(TorvaneCore);
