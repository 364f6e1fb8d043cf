/*
 * Drives the HUD page of a run: clock, distance, checkpoint bar, wrong-way badge, steering arrows
 * and tutorial prompts. OnCreate caches the child nodes, OnEnable finds the run's objects and
 * resets the readouts, and Signal_OnEnter prepares the race and picks the tutorial or the normal
 * layout. From then on OnFrame runs the animated parts, while OnLateFrame updates the shared run
 * data and rewrites the texts at an interval. Both wait for gameplayManager, because the helpers
 * they call use the run's references without checking them.
 */
#include "game/hud/ingame/ui_ingame_page.h"

#include "engine/animation/animation.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/audio/torvane_sounds.h"
#include "game/audio/torvane_sounds_manager.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/core/core_utils.h"
#include "game/core/time_manager.h"
#include "game/core/time_source.h"
#include "game/hud/chase/torvane_fb_friends_spawner.h"
#include "game/hud/chase/torvane_ingame_hi_score_check.h"
#include "game/hud/chase/ui_ingame_ranks.h"
#include "game/hud/hud_nodes.h"
#include "game/hud/hud_text.h"
#include "game/hud/run_collaborators.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/player/player_draft.h"
#include "game/run/player/player_kinematics.h"
#include "game/run/scoring/ui_shared_data.h"
#include "game/run/tutorial/torvane_tutorial_manager.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/ui_root.h"

#include <algorithm>
#include <cmath>

TORVANE_REGISTER(UIIngamePage);

namespace {
using engine::Name;

constexpr float kComboWidthShare = 0.96f;
constexpr float kWideScreenRatio = 1.4f;
constexpr float kWideScreenBarScale = 1.2f;
/// Seconds the checkpoint sparks live on the wider bar of a wide screen, and so the closing burst's wait.
constexpr float kWideScreenSparkLifetime = 1.2f;
constexpr float kProgressEffectSeconds = 3;
const engine::Vec3 kDefaultScale{1, 1, 1};
const engine::Color kWhite{1, 1, 1, 1};

using hud::SetActive;

// A missing slice counts as width 0, so a layout without that bar needs no special case.
float WidthOf(const UINineSlice* slice) { return slice ? slice->width : 0; }

// Rewinding moves only the clip's time; Sample writes that first pose to the node before the clip
// stops, so nothing stays frozen in mid-pulse. The clip is left disabled, so whoever plays it
// again must enable it first, as UpdateClock does.
void RewindAndDisable(engine::Animation* animation) {
  if (!animation) return;
  animation->Rewind();
  animation->Sample();
  animation->Stop();
  animation->SetEnabled(false);
}

using hud::PlayParticlesWithChildren;
}  // namespace

void UIIngamePage::Describe(engine::TypeInfo<UIIngamePage>& type) {
  type.Field("coinsFlyer", &UIIngamePage::coinsFlyer)
      .Field("fastCoinsFlyer", &UIIngamePage::fastCoinsFlyer)
      .Field("timeSavedFlyer", &UIIngamePage::timeSavedFlyer)
      .Field("timeStoppedFlyer", &UIIngamePage::timeStoppedFlyer)
      .Field("liveNewsFlyer", &UIIngamePage::liveNewsFlyer)
      .Field("comboPlayerFlyer", &UIIngamePage::comboPlayerFlyer)
      .Field("missionStatus", &UIIngamePage::missionStatus)
      .Field("comboBarBg", &UIIngamePage::comboBarBg)
      .Field("comboBarGrayBg", &UIIngamePage::comboBarGrayBg)
      .Field("scoreMultiplier", &UIIngamePage::scoreMultiplier)
      .Field("scoreMultiplierStroke", &UIIngamePage::scoreMultiplierStroke)
      .Field("tfMissionTitle", &UIIngamePage::tfMissionTitle)
      .Field("tfMissionSubTitle", &UIIngamePage::tfMissionSubTitle)
      .Field("tfMissionPartial", &UIIngamePage::tfMissionPartial)
      .Field("tfMissionTotal", &UIIngamePage::tfMissionTotal)
      .Field("missionStatusPassed", &UIIngamePage::missionStatusPassed)
      .Field("leftAllScreenButton", &UIIngamePage::leftAllScreenButton)
      .Field("rightAllScreenButton", &UIIngamePage::rightAllScreenButton)
      .Field("fbAdviseText", &UIIngamePage::fbAdviseText)
      .Field("fbAdviseText2", &UIIngamePage::fbAdviseText2)
      .Field("progressBarHorizontal", &UIIngamePage::progressBarHorizontal)
      .Field("TutorialHorizontal", &UIIngamePage::TutorialHorizontal)
      .Field("tfPartialBounceAnim", &UIIngamePage::tfPartialBounceAnim)
      .Field("turboIndicatorsNumber", &UIIngamePage::turboIndicatorsNumber)
      .Field("startButtonsAlpha", &UIIngamePage::startButtonsAlpha)
      .Field("finishButtonAlpha", &UIIngamePage::finishButtonAlpha)
      .Field("alphaChangingPeriod", &UIIngamePage::alphaChangingPeriod)
      .Handler("UpdateIngameCoinsText", &UIIngamePage::UpdateIngameCoinsText)
      .Handler("OnScoreMultiplierChange", &UIIngamePage::OnScoreMultiplierChange)
      .Handler("SetProgressBarVisibility", &UIIngamePage::SetProgressBarVisibility)
      .Handler("UpdateMissionLateralPanel", &UIIngamePage::UpdateMissionLateralPanel)
      .Handler("StartMissionPassedAnimation", &UIIngamePage::StartMissionPassedAnimation)
      .Handler("ActivateResumeButton", &UIIngamePage::ActivateResumeButton)
      .Handler("OnBackButtonAction", &UIIngamePage::OnBackButtonAction)
      .Handler("OnTurboEnd", &UIIngamePage::OnTurboEnd)
      .Handler("OnTutorialPopupShown", &UIIngamePage::OnTutorialPopupShown)
      .Handler("OnPoliceDestroyed", &UIIngamePage::OnPoliceDestroyed)
      .Handler("OnTimeSaved", &UIIngamePage::OnTimeSaved)
      .Handler("OnLaunchTimeStoppedFlyer", &UIIngamePage::OnLaunchTimeStoppedFlyer)
      .Handler("OnDestroyTimeStoppedFlyer", &UIIngamePage::OnDestroyTimeStoppedFlyer)
      .Handler("OnLiveNews", &UIIngamePage::OnLiveNews)
      .Handler("DestroyLiveNewsFlyer", &UIIngamePage::DestroyLiveNewsFlyer)
      .Handler("Signal_OnEnter", &UIIngamePage::Signal_OnEnter)
      .Handler("Signal_OnExit", &UIIngamePage::Signal_OnExit)
      .Handler("Signal_OnPauseRelease", &UIIngamePage::Signal_OnPauseRelease)
      .Handler("Signal_OnResumeRelease", &UIIngamePage::Signal_OnResumeRelease)
      .Handler("Signal_OnLeftPressed", &UIIngamePage::Signal_OnLeftPressed)
      .Handler("Signal_OnLeftReleased", &UIIngamePage::Signal_OnLeftReleased)
      .Handler("Signal_OnRightPressed", &UIIngamePage::Signal_OnRightPressed)
      .Handler("Signal_OnRightReleased", &UIIngamePage::Signal_OnRightReleased)
      .Handler("Signal_OnAllScreenReleased", &UIIngamePage::Signal_OnAllScreenReleased);
}

// Null without a UI manager, without an active page, or when the active page's node carries no
// UIIngamePage. OnEnable compares the result with itself to find out whether this page is the one
// on show.
UIIngamePage* UIIngamePage::Active() {
  UIManager* ui = UIManager::Instance();
  UIPage* page = ui ? ui->ActivePage() : nullptr;
  return page ? page->GetNode()->Get<UIIngamePage>() : nullptr;
}

// From 0 to 3: one each for a live combo flyer, news flyer and stopped-clock flyer.
int UIIngamePage::LiveBanners() const {
  return static_cast<int>(comboPlayerFlyerRef.Get() != nullptr) + static_cast<int>(liveNewsFlyerRef.Get() != nullptr) +
         static_cast<int>(timeStopped.Get() != nullptr);
}

// The red bar's own active flag is the record of the alarm; no separate variable has to be kept in
// step with it.
bool UIIngamePage::ClockRedShown() const { return redTimeBar && redTimeBar->ActiveSelf(); }

// ---- pure rules ----

std::string UIIngamePage::ClockText(float secondsLeft) {
  // The whole seconds left, not the seconds within a minute: 64.9 s reads 64.
  const int seconds = static_cast<int>(std::floor(std::max(secondsLeft, 0.0f)));
  // Pads to two digits and never cuts: 7.3 s reads 07'', 120 s reads 120'', and a negative time,
  // raised to 0 above, reads 00''.
  std::string digits = std::to_string(seconds);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return digits + "''";
}

// Compares whole seconds, as ClockText shows them, so the colour turns together with the number.
// Were the limit 10, 10.4 s would still be calm and 9.9 s red.
bool UIIngamePage::ClockIsRed(float secondsLeft) { return std::floor(secondsLeft) < TIME_RED_TIMEOUT; }

// The share of the current stretch already covered, from 0 to 1. With a base of 1000, 250 left
// gives 0.75. Once the clock has started, 2300 left is first reduced by two whole stretches to 300
// and gives 0.7; before the start it is not reduced, and 1 - 2.3 is clamped to 0. A base of 0
// returns a full bar instead of dividing by it.
float UIIngamePage::CheckpointFill(float distanceLeft, float baseDistance, bool clockStarted) {
  if (baseDistance == 0) return 1;
  float d = distanceLeft;
  if (d > baseDistance && clockStarted) d -= std::floor(d / baseDistance) * baseDistance;
  return std::clamp(1 - d / baseDistance, 0.0f, 1.0f);
}

// ---- look-ups ----

engine::Node* UIIngamePage::Child(std::string_view path) const { return GetNode()->FindChild(path); }

// Seconds of the master clock for this frame, or the component's own frame time when there is no
// time manager or master source.
float UIIngamePage::MasterDelta() const {
  const TimeManager* time = TimeManager::Instance();
  return time && time->MasterSource() ? time->MasterSource()->DeltaTime() : Time().Delta();
}

float UIIngamePage::MasterTime() const {
  const TimeManager* time = TimeManager::Instance();
  return time && time->MasterSource() ? time->MasterSource()->TotalTime() : static_cast<float>(Time().Time());
}

// Needs uiManager, so it may be called only once FindRunReferences has succeeded. The fallback is
// the unscaled delta, which does not follow the game's time scale.
float UIIngamePage::UIDelta() const {
  return uiManager->UITimeSource() ? uiManager->UITimeSource()->DeltaTime() : Time().UnscaledDelta();
}

bool UIIngamePage::TutorialActive() const {
  const TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  return tutorial && tutorial->TutorialActive();
}

bool UIIngamePage::PausePopupOpen() const { return uiManager->IsPopupInStack(kPausePopup); }

// May be null while there is no car, and callers here check for that; gameplayManager itself must
// already be set.
PlayerKinematics* UIIngamePage::Car() const { return gameplayManager->Player(); }

// The result depends on the run collaborators alone. The sounds are looked up first on the tagged
// object and then through their instance, and finding neither does not make this fail.
bool UIIngamePage::FindRunReferences() {
  engine::World& world = GetWorld();
  if (engine::Node* sounds = world.FindWithTag(Name("Sounds"))) interfaceSounds = sounds->Get<TorvaneInterfaceSounds>();
  if (!interfaceSounds) interfaceSounds = TorvaneInterfaceSounds::Instance();
  uiRoot = UIRoot::Instance();
  return hud::FindRunCollaborators(*this, uiManager, gameplayManager, uiSharedData);
}

void UIIngamePage::FindChildren() {
  currentProgressBar = progressBarHorizontal;
  currentTutorialText = TutorialHorizontal;
  if (engine::Node* bar = currentProgressBar.Get()) {
    if (engine::Node* fx = bar->FindChild("FxProgressBar")) progressBarFx = fx->Get<engine::ParticleSystem>();
    cpProgressBar = bar->FindChild("bar_progress");
    progressPointer = bar->FindChild("pointer");
    // The background's width is measured once and kept as the length of a full bar; the turbo and
    // combo bars below do the same.
    if (engine::Node* bg = bar->FindChild("bar_bg")) fullCpBarWidth = WidthOf(bg->Get<UINineSlice>());
    if (engine::Node* label = bar->FindChild("pointer/CpDistance")) cpDistance = label->Get<UITextField>();
  }
  for (UIButton* steering : {leftAllScreenButton.Get(), rightAllScreenButton.Get()}) {
    if (!steering) continue;
    steering->shouldDisablePressSignal = false;
    steering->shouldDisableReleaseSignal = false;
  }
  if (engine::Node* node = Child("ButtonsBar/PauseButton")) pauseButton = node->Get<UIButton>();
  if (engine::Node* node = Child("ButtonsBar/ResumeButton")) resumeButton = node->Get<UIButton>();

  tutorialBlinkingGO = currentTutorialText;
  if (engine::Node* title = tutorialBlinkingGO.Get()) {
    ShowText(title->GetInChildren<UITextField>(true), LocaleText("popup_tutorial_title"));
    title->SetActive(false);
  }
  tapToContinueGO = Child("TapToContinueText");
  if (engine::Node* tap = tapToContinueGO.Get()) {
    ShowText(tap->Get<UITextField>(), LocaleText("popup_tutorial_tap"));
    SetActive(tap->FindChild("bg"), false);
    tap->SetActive(false);
  }
  allScreenButton = Child("AllScreenButton");
  SetActive(allScreenButton.Get(), false);
  arrowLeftGO = Child("ArrowLeftButton");
  arrowRightGO = Child("ArrowRightButton");
  const auto sprite = [this](std::string_view path) -> engine::SpriteRenderer* {
    engine::Node* node = Child(path);
    return node ? node->Get<engine::SpriteRenderer>() : nullptr;
  };
  arrowLeft = {sprite("ArrowLeftButton/arrow_big_dn_left"), sprite("ArrowLeftButton/arrow_big_up_left")};
  arrowRight = {sprite("ArrowRightButton/arrow_big_dn_right"), sprite("ArrowRightButton/arrow_big_up_right")};
  // Read at creation, so these are the sizes the scene gave the sprites, one for each side because
  // the two may differ.
  if (arrowLeft[1]) arrowLeftScale = arrowLeft[1]->GetNode()->LocalScale();
  if (arrowRight[1]) arrowRightScale = arrowRight[1]->GetNode()->LocalScale();
  SetActive(Child("ArrowLeftButtonWeb"), false);
  SetActive(Child("ArrowRightButtonWeb"), false);

  turbo = Child("Turbo");
  if (engine::Node* turboNode = turbo.Get()) {
    turboBar = turboNode->FindChild("TurboBar");
    if (engine::Node* fill = turboNode->FindChild("TurboBar/bar")) turboBarFill = fill->Get<UINineSlice>();
    turboBarSpark = turboNode->FindChild("TurboBar/spark");
    if (engine::Node* bg = turboNode->FindChild("TurboBar/barBG")) fullBarWidth = WidthOf(bg->Get<UINineSlice>());
    // turboIndicatorsNumber comes from the scene, so it is capped at the array's size. The nodes
    // count from 1: index 0 looks for BonusTurbo1 and its Ghost and Normal children.
    for (int i = 0; i < std::min<int>(turboIndicatorsNumber, static_cast<int>(turboIndicators.size())); ++i) {
      const std::string slot = "BonusTurbo" + std::to_string(i + 1);
      turboIndicators[i].parent = turboNode->FindChild(slot);
      turboIndicators[i].ghost = turboNode->FindChild(slot + "/Ghost");
      turboIndicators[i].active = turboNode->FindChild(slot + "/Normal");
      SetActive(turboIndicators[i].active.Get(), false);
    }
  }
  comboBar = Child("Status/ComboBar");
  if (engine::Node* combo = comboBar.Get()) {
    if (engine::Node* fill = combo->FindChild("bar_yellow_bg")) comboBarFill = fill->Get<UINineSlice>();
    if (engine::Node* gray = combo->FindChild("bar_gray_bg")) {
      // A full combo fill is slightly narrower than its gray background: 96 units on a background
      // of 100.
      fullComboBarWidth = kComboWidthShare * WidthOf(gray->Get<UINineSlice>());
    }
  }
  reverseMultiplier = Child("Status/ReverseMultiplier");
  if (engine::Node* badge = reverseMultiplier.Get()) {
    if (engine::Node* label = badge->FindChild("Label")) ShowText(label->Get<UITextField>(), LocaleText("wrong_way"));
    badge->SetActive(false);
  }

  const auto text = [this](std::string_view path) -> UITextField* {
    engine::Node* node = Child(path);
    return node ? node->Get<UITextField>() : nullptr;
  };
  const auto animation = [this](std::string_view path) -> engine::Animation* {
    engine::Node* node = Child(path);
    return node ? node->Get<engine::Animation>() : nullptr;
  };
  meters = text("Status/MetersValue");
  coins = text("Status/Coins");
  coinsAnim = animation("Status/CoinsIcon");
  time = text("Time/TextField");
  timeTextAnim = animation("Time/TextField");
  multiplierAnim = animation("Status/Multiplier");
  specialCarText = text("SpecialCarText");
  specialCarTextKeys = text("SpecialCarTextWeb");
  iconClockAnim = animation("Time/icon_clock_hud");
  timeBar = Child("Time/Bar/bar_orange_bg");
  // The red bar is the first child of the orange one, so it takes on the parent's scale and
  // shrinks with the time left without being scaled itself.
  if (engine::Node* bar = timeBar.Get(); bar && bar->ChildCount() > 0) redTimeBar = bar->Child(0);
  if (fbAdviseText) fbAdviseAnim = fbAdviseText->GetNode()->Get<engine::Animation>();
}

// ---- life cycle ----

void UIIngamePage::OnCreate() {
  FindChildren();
  // Comes after FindChildren, so the chase receives a page whose references are already filled in.
  // The ranks widget may be null in layouts that have none.
  if (TorvaneIngameHiScoreCheck* chase = TorvaneIngameHiScoreCheck::Instance()) {
    engine::Node* ranks = Child("Ranks");
    chase->SetUIReferences(this, ranks ? ranks->Get<UIIngameRanks>() : nullptr);
  }
}

void UIIngamePage::OnEnable() {
  // The page's routines went with it when it was last hidden: no effect runs any more.
  progressEffectPlaying = false;
  // Being enabled is not the same as being on show: a page that is not the active one leaves the
  // run's state and its own readouts alone.
  if (Active() != this) return;
  if (const TorvaneDataLoader* loader = TorvaneDataLoader::Instance()) fbAdviseDuration = loader->GetFBAdviseDuration();
  if (fbAdviseText) fbAdviseText->GetNode()->SetActive(false);
  // From here on uiSharedData and gameplayManager are used unchecked, so a scene without the run
  // stops at this point. Signal_OnEnter tries the search again.
  if (!FindRunReferences()) return;

  if (engine::Node* bar = currentProgressBar.Get()) {
    if (engine::Node* label = bar->FindChild("pointer/CpMeters"))
      ShowText(label->Get<UITextField>(), LocaleText("meters_short"));
  }
  if (engine::Node* label = Child("Status/Meters")) ShowText(label->Get<UITextField>(), LocaleText("meters_short"));

  // The clock is put to rest before UpdateClock runs below. That call may raise the alarm at once
  // when little time is left, and a reset after it would wipe the alarm out.
  if (engine::Node* bar = timeBar.Get()) bar->SetLocalScale(kDefaultScale);
  SetActive(redTimeBar.Get(), false);
  RewindAndDisable(iconClockAnim.Get());
  RewindAndDisable(timeTextAnim.Get());
  if (engine::Node* pointer = progressPointer.Get()) pointer->SetLocalPosition(engine::Vec3(0));
  if (engine::Node* fill = cpProgressBar.Get()) fill->SetLocalScale(kDefaultScale);

  ShowText(meters.Get(), "0");
  const int metres = static_cast<int>(uiSharedData->MaxCheckpointDistance() * TorvaneUtils::ToTorvaneMeters);
  ShowText(cpDistance.Get(), hud::FormatNumber(metres));
  ShowText(coins.Get(), hud::FormatNumber(gameplayManager->CoinsCollected()));
  ShowText(scoreMultiplier.Get(), LocaleText("combo") + " 1");
  ShowText(scoreMultiplierStroke.Get(), LocaleText("combo") + " 1");
  SetActive(comboBar.Get(), false);
  if (scoreMultiplier) scoreMultiplier->GetNode()->SetActive(false);
  if (specialCarText) specialCarText->GetNode()->SetActive(false);
  if (specialCarTextKeys) specialCarTextKeys->GetNode()->SetActive(false);

  // These work from the references found above and replace the neutral values with the state of
  // the run.
  ResetTurboIndicators();
  UpdateCheckpointProgress();
  UpdateClock();
  currentButtonsAlpha = startButtonsAlpha;
  ApplyArrowAlpha(currentButtonsAlpha);
  startComboFadeOut = false;
}

void UIIngamePage::Signal_OnEnter(UIPage* /*page*/) {
  // The page can be entered while the master clock is still paused, and MasterDelta would then
  // hold back the readout timer and the combo bar.
  if (TimeManager* time = TimeManager::Instance(); time && time->MasterSource() && time->MasterSource()->IsPaused()) {
    time->MasterSource()->Resume();
  }
  if (!gameplayManager && !FindRunReferences()) return;

  // Applies to screens wider than 1.4 to 1: 16:9, about 1.78, gets the larger bar and 4:3, about
  // 1.33, does not. The scale is computed from the default and not from the current one, so
  // entering again does not enlarge the bar further.
  if (const engine::Camera* camera = uiManager->UICamera();
      camera && camera->Aspect() > kWideScreenRatio && currentProgressBar) {
    currentProgressBar->SetLocalScale(kDefaultScale * kWideScreenBarScale);
    if (engine::ParticleSystem* fx = progressBarFx.Get()) {
      fx->lifetime = engine::Vec2(kWideScreenSparkLifetime);
      // The closing burst waits out the sparks.
      engine::Node* finalBurst = fx->GetNode()->FindChild("finalExpl");
      if (engine::ParticleSystem* burst = finalBurst ? finalBurst->Get<engine::ParticleSystem>() : nullptr) {
        burst->startDelay = kWideScreenSparkLifetime;
      }
    }
  }

  startChangeAlphaTime = -1;
  KeepFlyersReady();
  if (resumeButton) resumeButton->GetNode()->SetActive(false);
  gameplayManager->GetNode()->Send(Name("OnInitGameplayTime"), {}, true);
  ActivateArrowBlink(false, 0);

  const PlayerKinematics* car = Car();
  // A distance of 0 means the car has not driven yet, so this is a new race and not a return to
  // one under way, whose score and progress must survive.
  if (!car || car->Distance() == 0) {
    uiSharedData->OnRestartRace();
    ShowText(cpDistance.Get(), "");
    // The fill is emptied before the pointer is placed, because PlaceProgressPointer reads the
    // fill's scale. With a scale of 0 the pointer stands at the fill's own x.
    if (engine::Node* fill = cpProgressBar.Get()) fill->SetLocalScale(engine::Vec3(0, 1, 1));
    PlaceProgressPointer();
  }

  // The tutorial starts with the arrows, the tap prompt and the checkpoint bar hidden and the
  // arrow pulses reset. RefreshReadouts likewise leaves the checkpoint alone while the tutorial is
  // active.
  if (TutorialActive()) {
    ActivateArrows(false, -1);
    ActivateArrows(false, 1);
    animateArrowLeft = animateArrowRight = true;
    animateLeftArrowDirection = animateRightArrowDirection = 1;
    animateLeftArrowTimer = animateRightArrowTimer = 0;
    ActivateTapToContinue(false);
    SetActive(currentProgressBar.Get(), false);
  } else {
    ActivateArrows(true, -1);
    ActivateArrows(true, 1);
    SetProgressBarVisibility(true);
  }
  // Both mission panels are hidden first, so that UpdateMissionLateralPanel starts with neither
  // showing.
  SetActive(missionStatus.Get(), false);
  SetActive(missionStatusPassed.Get(), false);
  UpdateMissionLateralPanel();
}

void UIIngamePage::Signal_OnExit(UIPage* /*page*/) {
  if (!gameplayManager) return;  // never entered in full: a scene without the run
  DestroyPlayerComboFlyier();
  DestroyLiveNewsFlyer();
  // The page clears its own flyers, the friends' markers and the clock's alarm before the reset is
  // sent to the level.
  if (UIRoot* root = uiRoot.Get()) root->ActivateBackground(true);
  if (TorvaneFBFriendsSpawner* markers = TorvaneFBFriendsSpawner::Find()) markers->DestroyAll();
  SetClockCalm();
  OnDestroyTimeStoppedFlyer();
  // Sent from the parent of the run's node, so that the rest of the level below that parent hears
  // the reset as well. Without a parent nothing is sent.
  if (engine::Node* level = gameplayManager->GetNode()->Parent()) level->Broadcast(Name("OnReset"));
}

void UIIngamePage::OnFrame() {
  if (!gameplayManager) return;  // not entered (yet): the run's references come with the entry
  UpdateFBAdvise();
  UpdateComboBar(MasterDelta());
  UpdateArrowFade();
  UpdateArrowPulse();
  UpdateTutorialBlink();
}

void UIIngamePage::OnLateFrame() {
  if (!gameplayManager) return;
  // Runs every frame and ahead of the readouts, so that the texts and bars below show this frame's
  // distances and not the last one's.
  uiSharedData->UpdateSharedData();
  // Counts master time, so the texts stand still while that clock is paused. The timer restarts
  // from the full interval and does not carry over what it overran, so two refreshes are never
  // closer than kReadoutInterval.
  updateTimer -= MasterDelta();
  if (updateTimer < 0) {
    updateTimer = kReadoutInterval;
    RefreshReadouts();
  }
  UpdateWrongDirectionBadge();
}

void UIIngamePage::OnAppPause(bool paused) {
  // Acts on the return to the app only. A finger lifted while the app was away may never be
  // reported, and a steering button would then stay pressed, so both are put back to Normal.
  if (paused) return;
  for (UIButton* steering : {leftAllScreenButton.Get(), rightAllScreenButton.Get()}) {
    if (!steering) continue;
    if (steering->State() == UIButton::StateType::MouseOver || steering->State() == UIButton::StateType::Pressed) {
      steering->State(UIButton::StateType::Normal);
    }
  }
}

// Called at the readout interval and not every frame, which spares the text fields needless
// rebuilding. The mission's progress is refreshed only while there is a current mission.
void UIIngamePage::RefreshReadouts() {
  UpdateClock();
  if (!TutorialActive()) UpdateCheckpointProgress();
  ShowText(meters.Get(), hud::FormatNumber(uiSharedData->InterfaceDistance()));
  if (currentMission) UpdateMissionProgress();
}

void UIIngamePage::UpdateWrongDirectionBadge() {
  engine::Node* badge = reverseMultiplier.Get();
  const PlayerKinematics* car = Car();
  if (!badge || !car) return;
  const bool special = gameplayManager->IsSpecialCarActive();
  // The badge's active flag makes this act on changes only, so the animation starts once and not
  // every frame. A special car keeps the badge from appearing, but one already showing goes away
  // only when the car turns round.
  if (car->WrongDirection() && !badge->ActiveSelf() && !special) {
    badge->SetActive(true);
    if (engine::Animation* animation = badge->Get<engine::Animation>()) animation->Play();
  } else if (!car->WrongDirection() && badge->ActiveSelf()) {
    badge->SetActive(false);
  }
}

// ---- clock and checkpoint ----

void UIIngamePage::SetClockCalm() {
  // Both clips are rewound and stopped before the colour and scale are set, so that the pose they
  // sample cannot overwrite the calm look.
  RewindAndDisable(iconClockAnim.Get());
  RewindAndDisable(timeTextAnim.Get());
  if (UITextField* text = time.Get()) {
    text->color = kWhite;
    text->ApplyParameters();
  }
  if (iconClockAnim) iconClockAnim->GetNode()->SetLocalScale(kDefaultScale);
  SetActive(redTimeBar.Get(), false);
}

void UIIngamePage::UpdateClock() {
  const TorvaneGameplay* run = gameplayManager.Get();
  const float left = run->GameplayTime();
  ShowText(time.Get(), ClockText(left));
  if (TutorialActive() && timeBar) timeBar->SetLocalScale(kDefaultScale);
  // Without a starting time there is no share to compute, and the division below would be by zero:
  // the clock then shows a full, calm bar.
  if (run->InitGameplayTime() <= 0) {
    SetClockCalm();
    if (timeBar) timeBar->SetLocalScale(kDefaultScale);
    return;
  }
  // With 15 s left of 60 the bar is a quarter long. Time gained beyond the starting amount still
  // draws a full bar, and time below zero an empty one.
  if (timeBar) timeBar->SetLocalScale(engine::Vec3(std::clamp(left / run->InitGameplayTime(), 0.0f, 1.0f), 1, 1));
  const float whole = std::floor(left);
  // Below the limit the alarm is raised and above it the clock is calmed. When the whole seconds
  // equal the limit neither branch runs and the clock keeps the look it had.
  if (ClockIsRed(left)) {
    // The alarm is raised once. Without this test every refresh would call Play on the clips
    // again.
    if (redTimeBar && !redTimeBar->ActiveSelf()) {
      redTimeBar->SetActive(true);
      for (engine::Animation* animation : {iconClockAnim.Get(), timeTextAnim.Get()}) {
        if (!animation) continue;
        animation->SetEnabled(true);
        animation->Play();
      }
    }
  } else if (whole > TIME_RED_TIMEOUT) {
    SetClockCalm();
  }
}

void UIIngamePage::PlaceProgressPointer() {
  engine::Node* fill = cpProgressBar.Get();
  engine::Node* pointer = progressPointer.Get();
  if (!fill || !pointer) return;
  const float x0 = fill->LocalPosition().x;
  const float sx = fill->LocalScale().x;
  // Puts the pointer at the tip of the fill by going the filled share of the way from the fill's x
  // to the bar's end. Were these -2 and 2, a scale of 0.75 would give x = 1. The fill must
  // therefore be scaled before this is called.
  pointer->SetLocalPosition(engine::Vec3(x0 + sx * (kCheckpointBarEnd - x0), 0.15f, 0));
}

void UIIngamePage::UpdateCheckpointProgress() {
  if (progressEffectPlaying) {
    // Reached: nothing is left to count down while the bar's effect plays.
    ShowText(cpDistance.Get(), "-0");
    return;
  }
  const UISharedData* shared = uiSharedData.Get();
  // The cast drops the fraction, so 12.9 metres are written as -12.
  const int metres = static_cast<int>(shared->CheckpointDistance() * TorvaneUtils::ToTorvaneMeters);
  ShowText(cpDistance.Get(), "-" + hud::FormatNumber(metres));
  // Until the run has started, a distance longer than one stretch shows an empty bar; afterwards
  // CheckpointFill takes the whole stretches off.
  const bool started = gameplayManager->Gameplaystarted();
  const float fill = CheckpointFill(static_cast<float>(shared->CheckpointDistance()),
                                    static_cast<float>(shared->BaseCheckPointDistance()), started);
  if (engine::Node* bar = cpProgressBar.Get()) bar->SetLocalScale(engine::Vec3(fill, 1, 1));
  PlaceProgressPointer();
}

void UIIngamePage::StartProgressBarAnimation() {
  engine::ParticleSystem* fx = progressBarFx.Get();
  // Returns before progressEffectPlaying is set: with no effect to play, the countdown simply goes
  // on.
  if (!fx) return;
  fx->GetNode()->SetActive(true);
  PlayParticlesWithChildren(fx->GetNode(), true);
  progressEffectPlaying = true;
  // A checkpoint reached while the effect still plays starts the wait afresh. With starts at 0 s
  // and 2 s the effect ends at 5 s; the first routine, left running, would have cut it off at 3 s.
  StopRoutine(Name("StopProgressBarAnimation"));
  StartRoutine(StopProgressBarAnimation(), Name("StopProgressBarAnimation"));
}

engine::Routine UIIngamePage::StopProgressBarAnimation() {
  co_await engine::Seconds(kProgressEffectSeconds);
  // Cleared before the particles are looked up, so the countdown resumes even if they have gone
  // during the wait. If the page is hidden meanwhile this line is not reached, and OnEnable clears
  // the flag instead.
  progressEffectPlaying = false;
  if (engine::ParticleSystem* fx = progressBarFx.Get()) {
    PlayParticlesWithChildren(fx->GetNode(), false);
    fx->GetNode()->SetActive(false);
  }
}
