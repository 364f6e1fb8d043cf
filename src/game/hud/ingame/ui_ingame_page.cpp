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
#include "game/hud/hud_text.h"
#include "game/progression/missions/torvane_single_run_missions.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/player/player_draft.h"
#include "game/run/player/player_kinematics.h"
#include "game/run/scoring/ui_shared_data.h"
#include "game/run/tutorial/torvane_tutorial_manager.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/ui_root.h"

#include <algorithm>
#include <cmath>

TORVANE_REGISTER(UIIngamePage);

namespace {
using engine::Name;
using torvane::GameplayStates;
using TutorialActions = TorvaneTutorialManager::TutorialActions;

constexpr float kTutorialBlinkSeconds = 0.3f;
constexpr float kArrowPulseRate = 0.35f;
constexpr float kArrowPulseMax = 0.1f;
constexpr float kComboFadePerSecond = 2;
constexpr float kComboWidthShare = 0.96f;
constexpr float kWideScreenRatio = 1.4f;
constexpr float kWideScreenBarScale = 1.2f;
constexpr float kProgressEffectSeconds = 3;
const engine::Vec3 kDefaultScale{1, 1, 1};
const engine::Color kWhite{1, 1, 1, 1};

void SetActive(engine::Node* node, bool active) {
  if (node) node->SetActive(active);
}

void SetText(UITextField* field, const std::string& text) {
  if (!field) return;
  field->text = text;
  field->ApplyParameters();
}

float WidthOf(const UINineSlice* slice) { return slice ? slice->width : 0; }

void RewindAndDisable(engine::Animation* animation) {
  if (!animation) return;
  animation->Rewind();
  animation->Sample();
  animation->Stop();
  animation->SetEnabled(false);
}

void PlayParticlesWithChildren(engine::Node* node, bool play) {
  if (!node) return;
  std::vector<engine::ParticleSystem*> systems;
  node->GetAllInChildren(systems, true);
  for (engine::ParticleSystem* system : systems) play ? system->Play() : system->Stop();
}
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

UIIngamePage* UIIngamePage::Active() {
  UIManager* ui = UIManager::Instance();
  UIPage* page = ui ? ui->ActivePage() : nullptr;
  return page ? page->GetNode()->Get<UIIngamePage>() : nullptr;
}

// ---- pure rules ----

std::string UIIngamePage::ClockText(float secondsLeft) {
  // The whole seconds left, not the seconds within a minute: 64.9 s reads 64.
  const int seconds = static_cast<int>(std::floor(std::max(secondsLeft, 0.0f)));
  std::string digits = std::to_string(seconds);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return digits + "''";
}

bool UIIngamePage::ClockIsRed(float secondsLeft) { return std::floor(secondsLeft) < TIME_RED_TIMEOUT; }

float UIIngamePage::CheckpointFill(float distanceLeft, float baseDistance, bool clockStarted) {
  if (baseDistance == 0) return 1;
  float d = distanceLeft;
  if (d > baseDistance && clockStarted) d -= std::floor(d / baseDistance) * baseDistance;
  return std::clamp(1 - d / baseDistance, 0.0f, 1.0f);
}

// ---- look-ups ----

engine::Node* UIIngamePage::Child(std::string_view path) const { return GetNode()->FindChild(path); }

float UIIngamePage::MasterDelta() const {
  const TimeManager* time = TimeManager::Instance();
  return time && time->MasterSource() ? time->MasterSource()->DeltaTime() : Time().Delta();
}

float UIIngamePage::MasterTime() const {
  const TimeManager* time = TimeManager::Instance();
  return time && time->MasterSource() ? time->MasterSource()->TotalTime() : static_cast<float>(Time().Time());
}

float UIIngamePage::UIDelta() const {
  const UIManager* ui = UIManager::Instance();
  return ui && ui->UITimeSource() ? ui->UITimeSource()->DeltaTime() : Time().UnscaledDelta();
}

bool UIIngamePage::TutorialActive() const {
  const TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  return tutorial && tutorial->TutorialActive();
}

bool UIIngamePage::PausePopupOpen() const {
  const UIManager* ui = UIManager::Instance();
  return ui && ui->IsPopupInStack("PausePopup");
}

void UIIngamePage::FindRunReferences() {
  engine::World& world = GetWorld();
  if (engine::Node* sounds = world.FindWithTag(Name("Sounds"))) interfaceSounds = sounds->Get<TorvaneInterfaceSounds>();
  if (!interfaceSounds) interfaceSounds = TorvaneInterfaceSounds::Instance();
  if (engine::Node* run = world.FindWithTag(Name("GameplayManagers"))) gameplayManager = run->Get<TorvaneGameplay>();
  if (!gameplayManager) gameplayManager = TorvaneGameplay::Instance();
  if (engine::Node* car = world.FindWithTag(Name("Player"))) {
    player = car;
    playerKinematics = car->Get<PlayerKinematics>();
    playerDraftRef = car->Get<PlayerDraft>();
  }
  uiRoot = UIRoot::Instance();
  if (engine::Node* root = uiRoot ? uiRoot->GetNode() : world.Find("UI")) uiSharedData = root->Get<UISharedData>();
  if (!uiSharedData) uiSharedData = world.FindFirst<UISharedData>();
}

void UIIngamePage::FindChildren() {
  currentProgressBar = progressBarHorizontal;
  currentTutorialText = TutorialHorizontal;
  if (engine::Node* bar = currentProgressBar.Get()) {
    if (engine::Node* fx = bar->FindChild("FxProgressBar")) progressBarFx = fx->Get<engine::ParticleSystem>();
    cpProgressBar = bar->FindChild("bar_progress");
    progressPointer = bar->FindChild("pointer");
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
    SetText(title->GetInChildren<UITextField>(true), hud::Translate("popup_tutorial_title"));
    title->SetActive(false);
  }
  tapToContinueGO = Child("TapToContinueText");
  if (engine::Node* tap = tapToContinueGO.Get()) {
    SetText(tap->Get<UITextField>(), hud::Translate("popup_tutorial_tap"));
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
      fullComboBarWidth = kComboWidthShare * WidthOf(gray->Get<UINineSlice>());
    }
  }
  reverseMultiplier = Child("Status/ReverseMultiplier");
  if (engine::Node* badge = reverseMultiplier.Get()) {
    if (engine::Node* label = badge->FindChild("Label"))
      SetText(label->Get<UITextField>(), hud::Translate("wrong_way"));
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
  if (engine::Node* bar = timeBar.Get(); bar && bar->ChildCount() > 0) redTimeBar = bar->Child(0);
  if (fbAdviseText) fbAdviseAnim = fbAdviseText->GetNode()->Get<engine::Animation>();
}

// ---- life cycle ----

void UIIngamePage::OnCreate() {
  FindChildren();
  if (TorvaneIngameHiScoreCheck* chase = TorvaneIngameHiScoreCheck::Instance()) {
    engine::Node* ranks = Child("Ranks");
    chase->SetUIReferences(this, ranks ? ranks->Get<UIIngameRanks>() : nullptr);
  }
}

void UIIngamePage::OnEnable() {
  UIManager* ui = UIManager::Instance();
  if (!ui || !ui->ActivePage() || ui->ActivePage()->GetNode() != GetNode()) return;
  if (const TorvaneDataLoader* loader = TorvaneDataLoader::Instance()) fbAdviseDuration = loader->GetFBAdviseDuration();
  if (fbAdviseText) fbAdviseText->GetNode()->SetActive(false);
  FindRunReferences();

  if (engine::Node* bar = currentProgressBar.Get()) {
    if (engine::Node* label = bar->FindChild("pointer/CpMeters"))
      SetText(label->Get<UITextField>(), hud::Translate("meters_short"));
  }
  if (engine::Node* label = Child("Status/Meters")) SetText(label->Get<UITextField>(), hud::Translate("meters_short"));

  if (engine::Node* bar = timeBar.Get()) bar->SetLocalScale(kDefaultScale);
  SetActive(redTimeBar.Get(), false);
  RewindAndDisable(iconClockAnim.Get());
  RewindAndDisable(timeTextAnim.Get());
  if (engine::Node* pointer = progressPointer.Get()) pointer->SetLocalPosition(engine::Vec3(0));
  if (engine::Node* fill = cpProgressBar.Get()) fill->SetLocalScale(kDefaultScale);

  SetText(meters.Get(), "0");
  if (const UISharedData* shared = uiSharedData.Get()) {
    const int metres = static_cast<int>(shared->MaxCheckpointDistance() * TorvaneUtils::ToTorvaneMeters);
    SetText(cpDistance.Get(), hud::FormatNumber(metres));
  }
  if (const TorvaneGameplay* run = gameplayManager.Get())
    SetText(coins.Get(), hud::FormatNumber(run->CoinsCollected()));
  SetText(scoreMultiplier.Get(), hud::Translate("combo") + " 1");
  SetText(scoreMultiplierStroke.Get(), hud::Translate("combo") + " 1");
  SetActive(comboBar.Get(), false);
  if (scoreMultiplier) scoreMultiplier->GetNode()->SetActive(false);
  if (specialCarText) specialCarText->GetNode()->SetActive(false);
  if (specialCarTextKeys) specialCarTextKeys->GetNode()->SetActive(false);

  ResetTurboIndicators();
  UpdateCheckpointProgress();
  UpdateClock();
  currentButtonsAlpha = startButtonsAlpha;
  ApplyArrowAlpha(currentButtonsAlpha);
  startComboFadeOut = false;
}

void UIIngamePage::Signal_OnEnter(UIPage* /*page*/) {
  if (TimeManager* time = TimeManager::Instance(); time && time->MasterSource() && time->MasterSource()->IsPaused()) {
    time->MasterSource()->Resume();
  }
  if (!gameplayManager) FindRunReferences();

  if (const engine::Camera* camera = UIManager::Instance() ? UIManager::Instance()->UICamera() : nullptr;
      camera && camera->Aspect() > kWideScreenRatio && currentProgressBar) {
    currentProgressBar->SetLocalScale(kDefaultScale * kWideScreenBarScale);
    if (engine::ParticleSystem* fx = progressBarFx.Get()) fx->lifetime = engine::Vec2(kWideScreenBarScale);
  }

  startChangeAlphaTime = -1;
  if (resumeButton) resumeButton->GetNode()->SetActive(false);
  if (TorvaneGameplay* run = gameplayManager.Get()) run->GetNode()->Send(Name("OnInitGameplayTime"), {}, true);
  ActivateArrowBlink(false, 0);

  const PlayerKinematics* car = playerKinematics.Get();
  if (!car || car->Distance() == 0) {
    if (UISharedData* shared = uiSharedData.Get()) shared->OnRestartRace();
    SetText(cpDistance.Get(), "");
    if (engine::Node* fill = cpProgressBar.Get()) fill->SetLocalScale(engine::Vec3(0, 1, 1));
    PlaceProgressPointer();
  }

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
  SetActive(missionStatus.Get(), false);
  SetActive(missionStatusPassed.Get(), false);
  UpdateMissionLateralPanel();
}

void UIIngamePage::Signal_OnExit(UIPage* /*page*/) {
  DestroyPlayerComboFlyier();
  DestroyLiveNewsFlyer();
  if (UIRoot* root = UIRoot::Instance()) root->ActivateBackground(true);
  if (TorvaneFBFriendsSpawner* markers = TorvaneFBFriendsSpawner::Find()) markers->DestroyAll();
  SetClockCalm();
  OnDestroyTimeStoppedFlyer();
  if (TorvaneGameplay* run = gameplayManager.Get()) {
    if (engine::Node* level = run->GetNode()->Parent()) level->Broadcast(Name("OnReset"));
  }
}

void UIIngamePage::OnFrame() {
  UpdateFBAdvise();
  UpdateComboBar(MasterDelta());
  UpdateArrowFade();
  UpdateArrowPulse();
  UpdateTutorialBlink();
}

void UIIngamePage::OnLateFrame() {
  if (UISharedData* shared = uiSharedData.Get()) shared->UpdateSharedData();
  updateTimer -= MasterDelta();
  if (updateTimer < 0) {
    updateTimer = kReadoutInterval;
    RefreshReadouts();
  }
  if (engine::Node* tagged = GetWorld().FindWithTag(Name("Player")); tagged && tagged != player.Get()) {
    player = tagged;
    playerKinematics = tagged->Get<PlayerKinematics>();
    playerDraftRef = tagged->Get<PlayerDraft>();
  }
  UpdateWrongDirectionBadge();
}

void UIIngamePage::OnAppPause(bool paused) {
  if (paused) return;
  for (UIButton* steering : {leftAllScreenButton.Get(), rightAllScreenButton.Get()}) {
    if (!steering) continue;
    if (steering->State() == UIButton::StateType::MouseOver || steering->State() == UIButton::StateType::Pressed) {
      steering->State(UIButton::StateType::Normal);
    }
  }
}

void UIIngamePage::RefreshReadouts() {
  UpdateClock();
  if (!TutorialActive()) UpdateCheckpointProgress();
  if (const UISharedData* shared = uiSharedData.Get())
    SetText(meters.Get(), hud::FormatNumber(shared->InterfaceDistance()));
  if (currentMission) UpdateMissionProgress();
}

void UIIngamePage::UpdateWrongDirectionBadge() {
  engine::Node* badge = reverseMultiplier.Get();
  const PlayerKinematics* car = playerKinematics.Get();
  if (!badge || !car) return;
  const bool special = gameplayManager && gameplayManager->IsSpecialCarActive();
  if (car->WrongDirection() && !badge->ActiveSelf() && !special) {
    badge->SetActive(true);
    if (engine::Animation* animation = badge->Get<engine::Animation>()) animation->Play();
  } else if (!car->WrongDirection() && badge->ActiveSelf()) {
    badge->SetActive(false);
  }
}

// ---- clock and checkpoint ----

void UIIngamePage::SetClockCalm() {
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
  if (!run) return;
  const float left = run->GameplayTime();
  SetText(time.Get(), ClockText(left));
  if (TutorialActive() && timeBar) timeBar->SetLocalScale(kDefaultScale);
  if (run->InitGameplayTime() <= 0) {
    SetClockCalm();
    if (timeBar) timeBar->SetLocalScale(kDefaultScale);
    return;
  }
  if (timeBar) timeBar->SetLocalScale(engine::Vec3(std::clamp(left / run->InitGameplayTime(), 0.0f, 1.0f), 1, 1));
  const float whole = std::floor(left);
  if (ClockIsRed(left)) {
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
  pointer->SetLocalPosition(engine::Vec3(x0 + sx * (kCheckpointBarEnd - x0), 0.15f, 0));
}

void UIIngamePage::UpdateCheckpointProgress() {
  if (progressBarFx && progressBarFx->IsPlaying()) {
    // Reached: nothing is left to count down, and "-0" reads as a fault.
    SetText(cpDistance.Get(), "0");
    return;
  }
  const UISharedData* shared = uiSharedData.Get();
  if (!shared) return;
  const int metres = static_cast<int>(shared->CheckpointDistance() * TorvaneUtils::ToTorvaneMeters);
  SetText(cpDistance.Get(), "-" + hud::FormatNumber(metres));
  const bool started = gameplayManager && gameplayManager->Gameplaystarted();
  const float fill = CheckpointFill(static_cast<float>(shared->CheckpointDistance()),
                                    static_cast<float>(shared->BaseCheckPointDistance()), started);
  if (engine::Node* bar = cpProgressBar.Get()) bar->SetLocalScale(engine::Vec3(fill, 1, 1));
  PlaceProgressPointer();
}

void UIIngamePage::StartProgressBarAnimation() {
  engine::ParticleSystem* fx = progressBarFx.Get();
  if (!fx) return;
  fx->GetNode()->SetActive(true);
  PlayParticlesWithChildren(fx->GetNode(), true);
  StartRoutine(StopProgressBarAnimation(), Name("StopProgressBarAnimation"));
}

engine::Routine UIIngamePage::StopProgressBarAnimation() {
  co_await engine::Seconds(kProgressEffectSeconds);
  if (engine::ParticleSystem* fx = progressBarFx.Get()) {
    PlayParticlesWithChildren(fx->GetNode(), false);
    fx->GetNode()->SetActive(false);
  }
}

// ---- combo ----

void UIIngamePage::UpdateComboBar(float dt) {
  engine::Node* combo = comboBar.Get();
  const PlayerDraft* draft = playerDraftRef.Get();
  if (combo && combo->ActiveInHierarchy() && draft && !draft->DraftUSAActive()) {
    const float full = fullComboBarWidth;
    float w = full * draft->DraftTimer() / std::max(draft->draftDuration, 1e-6f);
    if (draft->IsInDraft() && draft->DraftTimer() < 0) w = full;
    const float width = 2 * std::clamp(w, 0.0f, full);
    if (UINineSlice* fill = comboBarFill.Get()) {
      fill->width = width;
      fill->ApplyParameters();
    }
    if (width > 0) {
      comboAlpha = 1;
    } else if (comboAlpha <= 0) {
      combo->SetActive(false);
    }
  }
  if (startComboFadeOut) {
    comboAlpha = std::clamp(comboAlpha - kComboFadePerSecond * dt, 0.0f, 1.0f);
    ApplyComboAlpha(comboAlpha);
    if (comboAlpha <= 0) {
      startComboFadeOut = false;
      SetActive(combo, false);
      if (scoreMultiplier) scoreMultiplier->GetNode()->SetActive(false);
    }
  }
}

void UIIngamePage::ApplyComboAlpha(float alpha) {
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  for (UINineSlice* slice : {comboBarBg.Get(), comboBarFill.Get(), comboBarGrayBg.Get()}) {
    if (!slice) continue;
    slice->color.a = alpha;
    slice->ApplyParameters();
  }
  for (UITextField* field : {scoreMultiplier.Get(), scoreMultiplierStroke.Get()}) {
    if (!field) continue;
    field->color.a = alpha;
    field->outlineColor.a = alpha;
    field->ApplyParameters();
  }
}

bool UIIngamePage::IsComboBarActive() const { return comboBar && comboBar->ActiveInHierarchy(); }

void UIIngamePage::OnScoreMultiplierChange() {
  const UISharedData* shared = uiSharedData.Get();
  if (!shared) return;
  if (shared->ScoreDistanceMultiplier() <= 0) {
    startComboFadeOut = true;
    return;
  }
  startComboFadeOut = false;
  SetActive(comboBar.Get(), true);
  comboAlpha = 1;
  ApplyComboAlpha(1);
  const std::string text = hud::Translate("combo") + " " + std::to_string(shared->ScoreDistanceMultiplier());
  SetText(scoreMultiplier.Get(), text);
  SetText(scoreMultiplierStroke.Get(), text);
  if (scoreMultiplier) scoreMultiplier->GetNode()->SetActive(true);
  if (engine::Animation* animation = multiplierAnim.Get()) {
    animation->Rewind();
    animation->Play();
  }
}

// ---- coins ----

void UIIngamePage::UpdateIngameCoinsText() {
  if (!gameplayManager) FindRunReferences();
  if (const TorvaneGameplay* run = gameplayManager.Get())
    SetText(coins.Get(), hud::FormatNumber(run->CoinsCollected()));
  if (engine::Animation* animation = coinsAnim.Get()) {
    animation->Rewind();
    animation->Play();
  }
}

// ---- turbo ----

void UIIngamePage::SetIndicatorActive(int id, bool active, bool withAnim) {
  if (id < 0 || id >= static_cast<int>(turboIndicators.size())) return;
  TurboObject& slot = turboIndicators[id];
  SetActive(slot.ghost.Get(), !active);
  engine::Node* lit = slot.active.Get();
  SetActive(lit, active);
  if (!active || !lit) return;
  engine::Animation* animation = lit->Get<engine::Animation>();
  if (!animation) return;
  if (withAnim) {
    animation->Rewind();
    animation->Play();
    return;
  }
  animation->Play();
  if (engine::AnimationState* state = animation->States().empty() ? nullptr : animation->States().front().get()) {
    state->SetTime(state->Length());
  }
  animation->Sample();
  animation->Stop();
}

void UIIngamePage::ResetTurboIndicators() {
  const int held = gameplayManager ? gameplayManager->TurboCounter() : 0;
  for (int id = 0; id < static_cast<int>(turboIndicators.size()); ++id) SetIndicatorActive(id, held >= id + 1);
  if (turboBarFill) turboBarFill->GetNode()->SetActive(false);
  SetActive(turboBarSpark.Get(), false);
}

void UIIngamePage::OnTurboBonusCollected(int count) {
  if (!TutorialActive()) {
    if (count == 1) LaunchTurboFlyer(hud::Translate("two_more"), gOffset);
    if (count == 2) LaunchTurboFlyer(hud::Translate("one_more"), gOffset);
  }
  SetIndicatorActive(count - 1, true, true);
}

void UIIngamePage::OnTurboActive(bool active) {
  if (turboBarFill) turboBarFill->GetNode()->SetActive(active);
  SetActive(turboBarSpark.Get(), active);
  if (active && turboBarFill) {
    turboBarFill->width = fullBarWidth;
    turboBarFill->ApplyParameters();
  }
}

void UIIngamePage::OnTurboBarUpdate(float ratio) {
  const float width = std::clamp(fullBarWidth * ratio, 0.0f, fullBarWidth);
  if (UINineSlice* fill = turboBarFill.Get()) {
    fill->width = width;
    fill->ApplyParameters();
  }
  if (engine::Node* spark = turboBarSpark.Get()) spark->SetLocalPosition(engine::Vec3(width, 0.07f, 0));
}

void UIIngamePage::OnTurboEnd() {
  SetActive(turboBarSpark.Get(), false);
  if (turboBarFill) turboBarFill->GetNode()->SetActive(false);
}

// ---- mission panel ----

namespace {
torvane::DriverMission* CurrentTierMission() {
  const TorvaneSingleRunMissions* missions = TorvaneSingleRunMissions::Instance();
  return missions ? missions->CurrentTierMission() : nullptr;
}

/// Missions counted in time or lanes tick every refresh: their figure does not bounce.
bool CountsSteadily(torvane::MissionCategory category) {
  using torvane::MissionCategory;
  switch (category) {
    case MissionCategory::RunFor:
    case MissionCategory::WrongDirection:
    case MissionCategory::CentralLaneFor:
    case MissionCategory::RightLaneFor:
    case MissionCategory::LeftLaneFor:
    case MissionCategory::AvoidBarriers:
    case MissionCategory::CentralLaneUSAFor:
    case MissionCategory::UseSpecialVehicleFor: return true;
    default: return false;
  }
}
}  // namespace

void UIIngamePage::SetProgressBarVisibility(bool visible) {
  SetActive(progressBarHorizontal.Get(), visible);
  if (!currentMission) currentMission = CurrentTierMission();
  // A false value never hides the panel.
  if (currentMission && visible && !currentMission->Done()) SetActive(missionStatus.Get(), true);
}

void UIIngamePage::UpdateMissionLateralPanel() {
  currentMission = CurrentTierMission();
  if (torvane::DriverMission* mission = currentMission) {
    SetActive(missionStatus.Get(), !mission->Done());
    if (!mission->Done()) {
      SetText(tfMissionSubTitle.Get(), " ");
      SetText(tfMissionTitle.Get(), mission->MissionPrefix());
      SetText(tfMissionSubTitle.Get(), mission->MissionPostfix());
    }
  }
  if (TutorialActive()) SetActive(missionStatus.Get(), false);
}

void UIIngamePage::UpdateMissionProgress() {
  const torvane::DriverMission* mission = currentMission;
  if (!mission) return;
  const int shown = std::min(static_cast<int>(std::floor(mission->Counter())), mission->checkCounter);
  if (shown != oldShownPartial) {
    oldShownPartial = shown;
    SetText(tfMissionPartial.Get(), std::to_string(shown));
    if (!CountsSteadily(mission->category)) {
      if (engine::Animation* bounce = tfPartialBounceAnim.Get()) {
        bounce->GetNode()->SetActive(false);
        bounce->GetNode()->SetActive(true);
        bounce->Rewind();
        bounce->Play();
      }
    }
  }
  const std::string unit = mission->GoalUnitIngame();
  SetText(tfMissionTotal.Get(), hud::FormatNumber(mission->checkCounter) + (unit.empty() ? "" : " " + unit));
}

void UIIngamePage::StartMissionPassedAnimation() {
  if (TorvaneSounds* sounds = TorvaneSounds::Instance()) {
    sounds->PlayGeneralGameSound(TorvaneSounds::GeneralGameSounds::MissionCompleted);
  }
  if (engine::Node* badge = missionStatusPassed.Get()) {
    badge->SetActive(true);
    if (engine::Animation* animation = badge->Get<engine::Animation>()) animation->Play();
    PlayParticlesWithChildren(badge, true);
  }
  if (engine::Node* panel = missionStatus.Get()) {
    panel->Send(Name("StartEnterExitAnimation"), 5);
  }
}

// ---- social advice ----

void UIIngamePage::ShowFBAdvise(bool logged) {
  if (fbAdviseDuration <= 0 || !fbAdviseText) return;
  const std::string text = hud::Translate(logged ? "no_friends_ingame" : "not_logged_in_ingame");
  fbAdviseText->GetNode()->SetActive(true);
  SetText(fbAdviseText.Get(), text);
  SetText(fbAdviseText2.Get(), text);
  if (engine::Animation* animation = fbAdviseAnim.Get()) {
    animation->Play("FbAdviseTextAnimEnter");
    animation->Rewind("FbAdviseTextAnimEnter");
  }
  fbAdviseTimer = MasterTime();
  fbAdviseIsEntering = true;
}

void UIIngamePage::UpdateFBAdvise() {
  if (fbAdviseTimer < 0) return;
  engine::Animation* animation = fbAdviseAnim.Get();
  if (fbAdviseIsEntering && MasterTime() - fbAdviseTimer >= fbAdviseDuration) {
    fbAdviseIsEntering = false;
    if (animation) {
      animation->Play("FbAdviseTextAnimExit");
      animation->Rewind("FbAdviseTextAnimExit");
    }
  }
  if (!fbAdviseIsEntering && (!animation || !animation->IsPlaying())) {
    if (fbAdviseText) fbAdviseText->GetNode()->SetActive(false);
    fbAdviseTimer = -1;
  }
}

// ---- pause and steering ----

void UIIngamePage::ActivateResumeButton(bool activate) {
  if (resumeButton) resumeButton->GetNode()->SetActive(activate);
  if (pauseButton) pauseButton->GetNode()->SetActive(!activate);
}

void UIIngamePage::Signal_OnPauseRelease(UIButton* /*button*/) { StartRoutine(PauseGameTask(), Name("PauseGameTask")); }

engine::Routine UIIngamePage::PauseGameTask() {
  if (TorvaneInterfaceSounds* sounds = interfaceSounds.Get()) {
    sounds->PlayGeneralInterfaceSound(TorvaneInterfaceSounds::InterfaceSoundsType::Click);
  }
  co_await engine::EndOfFrame();
  if (const UISharedData* shared = uiSharedData.Get())
    SetText(meters.Get(), hud::FormatNumber(shared->InterfaceDistance()));
  if (TorvaneGameplay* run = gameplayManager.Get()) run->ChangeState(GameplayStates::Paused);
  ActivateResumeButton(true);
  if (UIManager* ui = UIManager::Instance()) ui->PushPopup("PausePopup", true);
  const TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  if (tutorial && tutorial->TutorialActiveAndIngame()) {
    if (TorvaneSoundsManager* sounds = TorvaneSoundsManager::Instance()) sounds->PauseMusicForced();
  }
}

void UIIngamePage::Signal_OnResumeRelease(UIButton* /*button*/) {
  if (resumeButton) resumeButton->GetNode()->SetActive(false);
  if (TorvaneInterfaceSounds* sounds = interfaceSounds.Get()) {
    sounds->PlayGeneralInterfaceSound(TorvaneInterfaceSounds::InterfaceSoundsType::Click);
  }
  if (UIManager* ui = UIManager::Instance()) ui->PopPopup();
  if (engine::Node* runNode = GetWorld().FindWithTag(Name("GameplayManagers"))) {
    if (TorvaneGameplay* run = runNode->Get<TorvaneGameplay>()) run->ChangeState(GameplayStates::Racing);
  }
  const TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  if (tutorial && tutorial->TutorialActiveAndIngame()) {
    if (TorvaneSoundsManager* sounds = TorvaneSoundsManager::Instance()) sounds->ResumeForced();
  }
}

void UIIngamePage::OnBackButtonAction() {
  if (pauseButton) pauseButton->onReleaseEvent.Invoke(pauseButton.Get());
}

namespace {
void SendToCar(const TorvaneGameplay* run, const char* message) {
  if (!run || !run->Player()) return;
  run->Player()->GetNode()->Send(engine::Name(message), {}, true);
}
void ReportTap(TutorialActions action) {
  if (TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance()) tutorial->OnInputProcessed(action);
}
}  // namespace

void UIIngamePage::Signal_OnLeftPressed(UIButton* /*button*/) { SendToCar(gameplayManager.Get(), "OnLeftInputDown"); }

void UIIngamePage::Signal_OnLeftReleased(UIButton* /*button*/) {
  ReportTap(TutorialActions::TapLeft);
  SendToCar(gameplayManager.Get(), "OnLeftInputUp");
}

void UIIngamePage::Signal_OnRightPressed(UIButton* /*button*/) { SendToCar(gameplayManager.Get(), "OnRightInputDown"); }

void UIIngamePage::Signal_OnRightReleased(UIButton* /*button*/) {
  ReportTap(TutorialActions::TapRight);
  SendToCar(gameplayManager.Get(), "OnRightInputUp");
}

void UIIngamePage::Signal_OnAllScreenReleased(UIButton* /*button*/) { ReportTap(TutorialActions::TapEverywhere); }

// ---- tutorial aids ----

void UIIngamePage::ActivateArrows(bool value, int side) {
  if (side < 0) {
    SetActive(arrowLeftGO.Get(), value);
  } else if (side > 0) {
    SetActive(arrowRightGO.Get(), value);
  } else {
    SetActive(allScreenButton.Get(), value);
  }
}

void UIIngamePage::ActivateArrowBlink(bool value, int side) {
  if (!value) {
    animateArrowLeft = animateArrowRight = false;
    animateLeftArrowTimer = animateRightArrowTimer = 0;
    return;
  }
  if (side < 0) {
    animateArrowLeft = true;
    animateLeftArrowDirection = 1;
    animateLeftArrowTimer = 0;
  } else {
    animateArrowRight = true;
    animateRightArrowDirection = 1;
    animateRightArrowTimer = 0;
  }
}

void UIIngamePage::ActivateTapToContinue(bool value) {
  ActivateArrows(value, 0);
  SetActive(tapToContinueGO.Get(), value);
}

void UIIngamePage::DectivateTapToContinue() {
  SetActive(allScreenButton.Get(), false);
  SetActive(tapToContinueGO.Get(), false);
}

void UIIngamePage::ApplyArrowAlpha(float alpha) {
  for (size_t i = 0; i < arrowLeft.size(); ++i) {
    engine::SpriteRenderer* left = arrowLeft[i].Get();
    if (!left) continue;
    left->color.a = alpha;
    if (engine::SpriteRenderer* right = arrowRight[i].Get()) right->color = left->color.WithAlpha(alpha);
  }
}

void UIIngamePage::UpdateArrowFade() {
  if (!gameplayManager || !gameplayManager->Gameplaystarted()) return;
  if (startChangeAlphaTime < 0) startChangeAlphaTime = MasterTime();
  if (currentButtonsAlpha <= finishButtonAlpha) return;
  const float t = std::clamp((MasterTime() - startChangeAlphaTime) / alphaChangingPeriod, 0.0f, 1.0f);
  currentButtonsAlpha = startButtonsAlpha + (finishButtonAlpha - startButtonsAlpha) * t;
  if (t >= 1) currentButtonsAlpha = finishButtonAlpha - 1e-4f;
  ApplyArrowAlpha(std::max(currentButtonsAlpha, finishButtonAlpha));
}

void UIIngamePage::UpdateArrowPulse() {
  const TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  if (!tutorial || !tutorial->TutorialActive() || !tutorial->CanBeSkipped()) return;
  const float step = PausePopupOpen() ? 0 : UIDelta() * kArrowPulseRate;
  const auto pulse = [step](bool on, int& direction, float& amount) {
    if (!on) return;
    if (direction < 0) {
      if (amount >= 0) {
        amount -= step;
      } else {
        direction = 1;
      }
    } else if (amount <= kArrowPulseMax) {
      amount += step;
    } else {
      direction = -1;
    }
  };
  pulse(animateArrowLeft, animateLeftArrowDirection, animateLeftArrowTimer);
  pulse(animateArrowRight, animateRightArrowDirection, animateRightArrowTimer);
  // Each arrow swells from its own authored size; the right one is drawn pointing right, so it is not mirrored.
  if (animateArrowLeft && arrowLeft[1]) {
    const float s = 1 + animateLeftArrowTimer;
    arrowLeft[1]->GetNode()->SetLocalScale(arrowLeftScale * engine::Vec3(s, s, 1));
  }
  if (animateArrowRight && arrowRight[1]) {
    const float s = 1 + animateRightArrowTimer;
    arrowRight[1]->GetNode()->SetLocalScale(arrowRightScale * engine::Vec3(s, s, 1));
  }
}

void UIIngamePage::UpdateTutorialBlink() {
  engine::Node* title = tutorialBlinkingGO.Get();
  if (!title) return;
  if (!TutorialActive()) {
    if (title->ActiveSelf()) title->SetActive(false);
    return;
  }
  tutorialBLinkingTimer -= PausePopupOpen() ? 0 : UIDelta();
  if (tutorialBLinkingTimer < 0) {
    tutorialBLinkingTimer = kTutorialBlinkSeconds;
    title->SetActive(!title->ActiveSelf());
  }
}

// ---- hidden HUD ----

namespace {
/// The frame-rate readout beside the page, when the scene has one.
void TintFpsText(const engine::Node& page, const engine::Color& color) {
  engine::Node* parent = page.Parent();
  engine::Node* fps = parent ? parent->FindChild("fpsText") : nullptr;
  if (UITextField* field = fps ? fps->Get<UITextField>() : nullptr) {
    field->color = color;
    field->ApplyParameters();
  }
}
}  // namespace

void UIIngamePage::Disable2DElements() {
  ingamePosition = GetNode()->LocalPosition();
  GetNode()->SetLocalPosition(engine::Vec3(0, 10, 0));
  TintFpsText(*GetNode(), engine::Color(0, 0, 0, 0));
  graphics2DEnabled = false;
  gOffset = engine::Vec3(0, 10, 0);
}

void UIIngamePage::Enable2dElements() {
  GetNode()->SetLocalPosition(ingamePosition);
  graphics2DEnabled = true;
  gOffset = engine::Vec3(0);
  TintFpsText(*GetNode(), kWhite);
}
