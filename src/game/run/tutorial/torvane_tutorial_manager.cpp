/*
 * Runs the tutorial as a state machine that alternates between driving and popups. `Initialize`
 * resets it and opens the free drive; `ShowPopup` then sets the current tutorial, the awaited
 * action and the unskippable timer, and brings the game to a stop. Once
 * `UpdateSkippableTutorialTimer` has run that timer out, `OnInputProcessed` lets a matching tap
 * through to `GoNextStep`, which restores time, advances the step and prepares the next one. A
 * separate flag, index and timer list tell the spawning side when a scripted piece is due. A set
 * `uiManager` marks the collaborators as resolved.
 */
#include "game/run/tutorial/torvane_tutorial_manager.h"
#include "game/hud/ingame/ui_ingame_page.h"

#include "engine/render/text_mesh.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/core/collaborators.h"
#include "game/core/prefs/encrypted_player_prefs.h"
#include "game/core/time_manager.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/player/interpolated_time_effects.h"
#include "game/run/player/player_kinematics.h"
#include "game/traffic/spawn/torvane_spawn_manager.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_popup.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

#include <algorithm>

namespace {

// The routine is started under this name so that `StopRallenty` can cancel it while it is still
// waiting.
const engine::Name kPopupPauseRoutine("PauseAfterSlowdown");
constexpr float kInitialPopupDelay = 0.1f;
/// Lanes at the road's edges, where the slipstream step asks for a tap toward the road.
constexpr int kLeftmostLane = 0;
constexpr int kRightmostLane = 4;

/// Random traffic the tutorial asks for: this many cars, this far apart, from this offset to the spawn line (which is
/// well ahead of the car; negative is nearer).
struct TrafficRequest {
  float start;
  int count;
  int spacing;
};
/// The free drive's cars to steer around.
constexpr TrafficRequest kFreeDriveTraffic{-150, 8, 20};
/// A little traffic behind the trucks, so that the road is not empty after the jump.
constexpr TrafficRequest kTruckTraffic{100, 2, 20};

/// Sets a popup text, whichever text component its object carries.
void SetText(engine::Node* root, std::string_view path, const std::string& text) {
  // A missing root or child is skipped silently, so a popup without one of the labels still shows
  // the others.
  engine::Node* node = root ? root->FindChild(path) : nullptr;
  if (!node) return;
  if (auto* field = node->Get<UITextField>()) {
    ShowText(field, text);
  } else if (auto* mesh = node->Get<engine::TextMesh>()) {
    mesh->SetText(text);
  }
}

// Null without a time manager; callers then skip pausing and resuming.
KVX::Core::TimeSource* Master() {
  const TimeManager* time = TimeManager::Instance();
  return time ? time->MasterSource().get() : nullptr;
}

}  // namespace

void TorvaneTutorialManager::Describe(engine::TypeInfo<TorvaneTutorialManager>& type) {
  type.Field("unskippablePopupTime", &TorvaneTutorialManager::unskippablePopupTime)
      .Field("locationAndCarChanged", &TorvaneTutorialManager::locationAndCarChanged)
      .Field("withSlowMotion", &TorvaneTutorialManager::withSlowMotion)
      .Handler("Load", &TorvaneTutorialManager::Load)
      .Handler("Save", &TorvaneTutorialManager::Save);
}
TORVANE_REGISTER(TorvaneTutorialManager);

// A stored "off" replaces the default `tutorialActive = true` here, before a run can ask for it.
void TorvaneTutorialManager::OnCreate() {
  RegisterInstance();
  Load();
}

bool TorvaneTutorialManager::TutorialActiveAndIngame() const {
  // Asked before a tutorial run has started too (the music asks at each of its changes): the UI manager may not have
  // been resolved yet, and is then looked up.
  const UIManager* ui = uiManager ? uiManager.Get() : UIManager::Instance();
  return tutorialActive && ui && ui->ActivePageName() == kIngamePage;
}

bool TorvaneTutorialManager::AvoidSpawnTraffic() const {
  // `nextTutorial` moves on when a popup is dismissed, so this holds from the dismissal of the
  // first popup until that of the turbo popup.
  return tutorialActive && (nextTutorial == TutorialType::SingleSlipstream || nextTutorial == TutorialType::Turbo);
}

bool TorvaneTutorialManager::FindReferences() {
  // The car is looked up before the early return below, so every call can replace a reference to a
  // car that is gone. It is not a required collaborator: without it the lane falls back to a
  // default and no lane change is forced.
  if (!playerKin) {
    engine::Node* car = GetWorld().FindWithTag(engine::Name("Player"));
    playerKin = car ? car->Get<PlayerKinematics>() : nullptr;
  }
  // `uiManager` is assigned only once all the requirements are met, so finding it set means the
  // other references were filled in too.
  if (uiManager) return true;
  KVX::Core::Requirements required(*this);
  UIManager* ui = required(UIManager::Instance(), "UIManager");
  engine::Node* managers = GetWorld().FindWithTag(engine::Name("GameplayManagers"));
  TorvaneGameplay* run = required(managers ? managers->Get<TorvaneGameplay>() : nullptr,
                                  "TorvaneGameplay on the object tagged \"GameplayManagers\"");
  InterpolatedTimeEffects* effects =
      required(run ? run->GetNode()->Get<InterpolatedTimeEffects>() : nullptr,
               "InterpolatedTimeEffects, which the run's TorvaneGameplay makes on its object");
  if (!required.Complete()) return false;
  uiManager = ui;
  gameplayManager = run;
  timeEffects = effects;
  // This is the tagged object itself, not a component on it; it serves as the address for
  // "OnTutorialChange".
  spawnManager = managers;
  return true;
}

void TorvaneTutorialManager::Initialize() {
  if (!FindReferences()) return;
  // A negative value means that no countdown is running.
  unskippableTimer = -1;
  freezeControls = false;
  stopped = false;
  // The first scripted spawn is due at once: with the flag up and index 0, `NextTutorialIndex`
  // returns 0 without waiting for a timer.
  nextTutorialSpawnFlag = true;
  nextTutorialSpawnIndex = 0;
  // `UpdateTutorial` counts these values down in place, so each run needs a fresh copy of the
  // reference times.
  nextTutorialTimer.assign(kNextTutorialTimerRef.begin(), kNextTutorialTimerRef.end());
  currentTutorialStep = 0;
  currentTutorial = TutorialType::FreeDrive;
  currentAction = TutorialActions::None;
  inputDxCounter = 0;
  inputSxCounter = 0;
  playerLaneDelta = 0;
  carsList.clear();
  carsListIndex = 0;

  nextTutorial = TutorialType::AvoidFirstCar;
  ActivateIngameArrows(true);
  if (UIRoot* root = UIRoot::Instance()) root->SetupBackground(torvane::Environments::Europe);
  if (TorvaneSpawnManager* spawn = TorvaneSpawnManager::Instance()) {
    spawn->SpawnTrafficRandomly(kFreeDriveTraffic.start, kFreeDriveTraffic.count, kFreeDriveTraffic.spacing);
  }
  if (locationAndCarChanged) {
    // Hides the arrows shown a few lines above, because the warning popup is about to cover the
    // start of the drive.
    ActivateIngameArrows(false);
    StartRoutine(PushInitialPopup());
    // Lowered after use, so the warning appears once for each time the flag is set.
    locationAndCarChanged = false;
  }
}

engine::Routine TorvaneTutorialManager::PushInitialPopup() {
  co_await engine::Seconds(kInitialPopupDelay);
  UIPopup* popup = uiManager ? uiManager->GetPopup(kInitialTutorialPopup) : nullptr;
  // The popup is looked up after the delay, and a UI without it simply shows no warning.
  if (!popup) co_return;
  uiManager->PushPopup(popup, false);
  engine::Node* root = popup->GetNode();
  SetText(root, "content/popupTitle", LocaleText("popup_tutorial_warning_title"));
  SetText(root, "content/popupTextField", LocaleText("popup_tutorial_warning"));
  SetText(root, "content/OkButton/Label", LocaleText("ok"));
}

void TorvaneTutorialManager::OnInputProcessed(TutorialActions type) {
  if (!tutorialActive || !uiManager) return;
  if (currentTutorial == TutorialType::FreeDrive) {
    if (type == TutorialActions::TapLeft) {
      // In the free drive anything other than a left tap counts as a right one. Both counters must
      // pass `kFreeDriveTaps`: four taps on each side open the first popup, while ten left and
      // three right do not.
      ++inputSxCounter;
    } else {
      ++inputDxCounter;
    }
    if (inputSxCounter > kFreeDriveTaps && inputDxCounter > kFreeDriveTaps) {
      stopped = false;
      // This changes `currentTutorial`, which ends the counting: the next tap takes the path
      // below.
      ShowPopup();
    }
    return;
  }
  // Taps are dropped when no popup awaits one and while the unskippable time is still running.
  if (currentAction == TutorialActions::None || unskippableTimer >= 0) return;
  if (currentAction != TutorialActions::TapEverywhere && currentAction != type) return;
  // Kept for `GoNextStep`, which reads the side of the lane change from it.
  playerAction = type;
  GoNextStep();
}

void TorvaneTutorialManager::ShowTutorial() {
  stopped = false;
  ShowPopup();
}

void TorvaneTutorialManager::EndTutorial() {
  stopped = false;
  ShowPopup();
}

void TorvaneTutorialManager::ShowPopup() {
  // Step 5, reached after the last popup has been dismissed, has no texts; this check keeps the
  // table lookup below in range.
  if (!uiManager || currentTutorialStep < 0 || currentTutorialStep >= kStepCount) return;
  // Restarted for each popup, so a tap made just as it appears cannot dismiss it.
  unskippableTimer = unskippablePopupTime;
  switch (currentTutorialStep) {
    case 0:
      currentTutorial = TutorialType::AvoidFirstCar;
      currentAction = TutorialActions::TapEverywhere;
      ActivateIngameArrows(false);
      break;
    case 1:
      // The side to tap is chosen by the lane once the unskippable second is over.
      currentTutorial = TutorialType::SingleSlipstream;
      currentAction = TutorialActions::TapRight;
      break;
    case 2:
      currentTutorial = TutorialType::Turbo;
      currentAction = TutorialActions::TapEverywhere;
      ActivateIngameArrows(false);
      break;
    case 3:
      currentTutorial = TutorialType::Trucks;
      currentAction = TutorialActions::TapEverywhere;
      ActivateIngameArrows(false);
      break;
    case 4:
      currentTutorial = TutorialType::End;
      currentAction = TutorialActions::TapEverywhere;
      ActivateIngameArrows(false);
      if (UIIngamePage* hud = UIIngamePage::Active()) hud->ActivateSpecialVehicleTextForTutorial(false);
      break;
    default: break;
  }
  const PopupTexts& texts = kPopupTexts[static_cast<size_t>(currentTutorialStep)];
  ShowTutorialPopup(texts.body, texts.title);
  if (currentTutorialStep == 3) {
    if (TorvaneSpawnManager* spawn = TorvaneSpawnManager::Instance()) {
      spawn->SpawnTrafficRandomly(kTruckTraffic.start, kTruckTraffic.count, kTruckTraffic.spacing);
    }
  }
}

void TorvaneTutorialManager::ShowTutorialPopup(std::string_view text, std::string_view titleText) {
  wasTutorialActive = true;
  tutorialActive = true;
  tutorialOnScreen = true;
  FindReferences();
  if (!tutPopup) tutPopup = uiManager->GetPopup(kTutorialPopup);
  if (UIPopup* popup = tutPopup.Get()) {
    // The pause is handled here instead, after the slow motion or at once, so the popup must not
    // stop the game by itself.
    popup->pausesGame = false;
    uiManager->PushPopup(popup, true);
    SetText(popup->GetNode(), "content/popupTextField", LocaleText(text));
    // An empty title falls back to the general tutorial title.
    SetText(popup->GetNode(), "content/popupTitle", LocaleText(titleText.empty() ? "popup_tutorial_title" : titleText));
  }
  if (withSlowMotion) {
    inRallenty = true;
    timeEffects->AddInterpEffect(kSlowdownSeconds, 1, kSlowdownFactor);
    // A wait left from an earlier popup is cancelled first, so it cannot pause the game too early
    // during this slowdown.
    StopRoutine(kPopupPauseRoutine);
    StartRoutine(PauseAfterSlowdown(), kPopupPauseRoutine);
  } else if (KVX::Core::TimeSource* master = Master()) {
    master->Pause();
  }
  uiManager->GetNode()->Broadcast(engine::Name("OnTutorialPopupShown"));
}

engine::Routine TorvaneTutorialManager::PauseAfterSlowdown() {
  // UI time: the slow motion does not stretch this wait.
  co_await engine::RealSeconds(kSlowdownSeconds);
  // The flag is checked again after the wait, since the slow motion may have been ended in the
  // meantime.
  if (!inRallenty) co_return;
  if (KVX::Core::TimeSource* master = Master()) master->Pause();
}

void TorvaneTutorialManager::UpdateTutorial(float dt) {
  const size_t index = static_cast<size_t>(nextTutorialSpawnIndex);
  if (index >= nextTutorialTimer.size() || nextTutorialTimer[index] <= 0) return;
  nextTutorialTimer[index] -= dt;
  if (nextTutorialTimer[index] < 0) nextTutorialSpawnFlag = true;
}

void TorvaneTutorialManager::UpdateSkippableTutorialTimer() {
  if (!tutorialActive || unskippableTimer < 0 || !uiManager) return;
  // The countdown holds while another page is shown, so the unskippable time is spent with the
  // popup's page in view.
  if (uiManager->ActivePageName() != kIngamePage) return;
  const KVX::Core::TimeSource* uiTime = uiManager->UITimeSource().get();
  // The master clock is slowed and then paused by the popup, so the countdown uses UI time, or the
  // unscaled frame time without it.
  unskippableTimer -= uiTime ? uiTime->DeltaTime() : GetWorld().Time().UnscaledDelta();
  // The check at the top stops further calls once the timer is negative, so this runs once per
  // popup.
  if (unskippableTimer < 0) OnUnskippableTimeEnded();
}

void TorvaneTutorialManager::OnUnskippableTimeEnded() {
  // Only the slipstream popup, step 1, asks for a side; the others accept a tap anywhere.
  if (currentTutorialStep != 1) {
    if (UIIngamePage* hud = UIIngamePage::Active()) hud->ActivateTapToContinue(true);
    return;
  }
  const LaneTap tap = SlipstreamTap(PlayerLane());
  // Replaces the provisional action set by `ShowPopup`. In lane 0 only a right tap now dismisses
  // the popup; in lane 2 any tap does.
  currentAction = tap.action;
  if (UIIngamePage* hud = UIIngamePage::Active()) {
    hud->ActivateArrows(tap.leftArrow, -1);
    hud->ActivateArrows(tap.rightArrow, 1);
  }
}

TorvaneTutorialManager::LaneTap TorvaneTutorialManager::SlipstreamTap(int lane) {
  // At the road's edge only the way back onto the road is offered: from lane 0 the right, from lane 4 the left.
  if (lane == kLeftmostLane) return {TutorialActions::TapRight, false, true};
  if (lane == kRightmostLane) return {TutorialActions::TapLeft, true, false};
  return {TutorialActions::TapEverywhere, true, true};
}

int TorvaneTutorialManager::PlayerLane() const {
  const PlayerKinematics* car = playerKin.Get();
  // Without a car the middle lane is assumed, which allows both sides.
  return car ? car->CurrentLane() : 2;
}

void TorvaneTutorialManager::GoNextStep() {
  if (!uiManager) return;
  // Must come before the speed-up effect below, because it removes all time effects. It also
  // cancels a pending pause that would otherwise stop the game after the popup is gone.
  StopRallenty();
  if (KVX::Core::TimeSource* master = Master(); master && master->IsPaused()) master->Resume();
  timeEffects->AddInterpEffect(kSpeedUpSeconds, kSpeedUpFrom, 1);
  currentAction = TutorialActions::None;
  tutorialOnScreen = false;
  // The step already points to the next popup from here on, while `currentTutorial` still names
  // the one just dismissed; the switch below relies on the latter.
  ++currentTutorialStep;
  HideTapToContinue();

  // Pops only when the tutorial's popup is in the stack, so a call without it leaves other popups
  // alone.
  if (tutPopup && uiManager->IsPopupInStack(tutPopup.Get())) uiManager->PopPopup();
  FindReferences();
  switch (currentTutorial) {
    case TutorialType::AvoidFirstCar:
      nextTutorial = TutorialType::SingleSlipstream;
      ActivateIngameArrows(false);
      // Steering stays locked until `DeactivatePlayerInputs(false)`, the end of the tutorial or a
      // new `Initialize` releases it.
      freezeControls = true;
      SendToSpawnManager(TutorialType::SingleSlipstream);
      break;
    case TutorialType::SingleSlipstream:
      carsList.clear();
      nextTutorial = TutorialType::Turbo;
      ActivateIngameArrows(false);
      freezeControls = true;
      // A left tap moves the car one lane left and records -1; any other accepted tap moves it
      // right and records 1.
      if (playerAction == TutorialActions::TapLeft) {
        playerLaneDelta = -1;
        if (playerKin) playerKin->ForceOneLaneSx(true);
      } else {
        playerLaneDelta = 1;
        if (playerKin) playerKin->ForceOneLaneDx(true);
      }
      SendToSpawnManager(TutorialType::Turbo);
      break;
    case TutorialType::Turbo:
      nextTutorial = TutorialType::Trucks;
      if (UIIngamePage* hud = UIIngamePage::Active()) hud->ActivateArrowBlink(false, 0);
      break;
    case TutorialType::Trucks:
      carsList.clear();
      nextTutorial = TutorialType::None;
      ActivateIngameArrows(true);
      break;
    case TutorialType::End:
      nextTutorial = TutorialType::None;
      ActivateIngameArrows(true);
      if (UIIngamePage* hud = UIIngamePage::Active()) hud->ActivateSpecialVehicleTextForTutorial(true);
      if (tutorialActive) {
        currentTutorialStep = 0;
        // Switched off in memory only; the player's store changes when `Save` runs.
        tutorialActive = false;
        freezeControls = false;
        gameplayManager->StartReadyGoSequence();
      }
      break;
    default: break;
  }
}

void TorvaneTutorialManager::SendToSpawnManager(TutorialType next) {
  // No receiver required: the spawn manager, which answers it, comes with the traffic.
  if (spawnManager) spawnManager->Send(engine::Name("OnTutorialChange"), next);
}

void TorvaneTutorialManager::HideTapToContinue() {
  if (UIIngamePage* hud = UIIngamePage::Active()) hud->ActivateTapToContinue(false);
}

// Not a plain query: a true answer also raises the spawn flag, so asking again gives false until
// `ResetTutorialTimer` lowers it.
bool TorvaneTutorialManager::CanSpawnTrucks() {
  if (!tutorialActive || nextTutorial != TutorialType::Trucks || nextTutorialSpawnFlag) return false;
  nextTutorialSpawnFlag = true;
  return true;
}

// Called once a scripted piece has been dealt with: lowers the flag and selects the next timer, so
// `NextTutorialIndex` gives -1 until the flag rises again.
void TorvaneTutorialManager::ResetTutorialTimer() {
  nextTutorialSpawnFlag = false;
  ++nextTutorialSpawnIndex;
}

void TorvaneTutorialManager::AddTutorialCar(engine::Node* car) {
  if (car) carsList.emplace_back(car);
}

void TorvaneTutorialManager::ResetTutorialCar() {
  carsList.clear();
  carsListIndex = 0;
}

bool TorvaneTutorialManager::IsCurrentTutorialCar(const engine::Node* car) const {
  // An empty list or an index outside it matches no car.
  if (!car || carsListIndex < 0 || carsListIndex >= static_cast<int>(carsList.size())) return false;
  return carsList[static_cast<size_t>(carsListIndex)].Get() == car;
}

void TorvaneTutorialManager::ActivateIngameArrows(bool value) {
  if (UIIngamePage* hud = UIIngamePage::Active()) {
    hud->ActivateArrows(value, -1);
    hud->ActivateArrows(value, 1);
  }
}

void TorvaneTutorialManager::StopTutorial() {
  stopped = true;
  if (uiManager && uiManager->PopupsInStack() > 0) uiManager->PopPopup();
  // With no action awaited, `OnInputProcessed` ignores taps outside the free drive.
  // `tutorialActive` is left as it is, so the tutorial can be played again.
  currentAction = TutorialActions::None;
  tutorialOnScreen = false;
  currentTutorialStep = 0;
  if (UIIngamePage* hud = UIIngamePage::Active()) hud->ActivateArrowBlink(false, 0);
}

void TorvaneTutorialManager::StopRallenty() {
  if (!withSlowMotion) return;
  inRallenty = false;
  StopRoutine(kPopupPauseRoutine);
  if (InterpolatedTimeEffects* effects = timeEffects.Get()) effects->RemoveAllInterpEffects();
}

// A player without a stored value gets 1, so the tutorial is on by default; any stored value other
// than 1 turns it off.
void TorvaneTutorialManager::Load() { tutorialActive = EncryptedPlayerPrefs::GetInt(kSaveKey, 1) == 1; }

void TorvaneTutorialManager::Save() { EncryptedPlayerPrefs::SetInt(kSaveKey, tutorialActive ? 1 : 0); }
