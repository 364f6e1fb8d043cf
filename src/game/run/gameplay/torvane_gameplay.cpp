#include "game/run/gameplay/torvane_gameplay.h"
#include "game/hud/ingame/ui_ingame_page.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/texture_residency.h"
#include "engine/scene/node.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/audio/torvane_sounds.h"
#include "game/audio/torvane_sounds_manager.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/core/time_manager.h"
#include "game/run/boosters/torvane_booster.h"
#include "game/run/environment/torvane_environment.h"
#include "game/run/player/interpolated_time_effects.h"
#include "game/run/player/player_inputs.h"
#include "game/run/player/player_kinematics.h"
#include "game/run/pools/torvane_objects_pool.h"
#include "game/run/scoring/ui_shared_data.h"
#include "game/run/tutorial/torvane_tutorial_manager.h"
#include "game/track/level/level_root.h"
#include "game/traffic/enemies/torvane_enemies_manager.h"
#include "game/traffic/spawn/torvane_spawn_manager.h"
#include "game/ui/flyers/ui_flyer.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_page.h"
#include "game/ui/text/ui_text_field.h"

TORVANE_REGISTER(TorvaneGameplay);

namespace {
const engine::Name kGameplayManagersTag("GameplayManagers");
const engine::Name kPlayerTag("Player");
const engine::Name kSoundsTag("Sounds");
const engine::Name kMainCameraTag("MainCamera");
}  // namespace

void TorvaneGameplay::Describe(engine::TypeInfo<TorvaneGameplay>& type) {
  type.Field("carsList", &TorvaneGameplay::carsList)
      .Field("Cars_EU", &TorvaneGameplay::Cars_EU)
      .Field("Cars_NY", &TorvaneGameplay::Cars_NY)
      .Field("Cars_JP", &TorvaneGameplay::Cars_JP)
      .Field("Cars_USA", &TorvaneGameplay::Cars_USA)
      .Field("blinkCarSound", &TorvaneGameplay::blinkCarSound)
      .Field("helpingHandDistance", &TorvaneGameplay::helpingHandDistance)
      .Field("logIsEnabled", &TorvaneGameplay::logIsEnabled)
      .Field("slipstreamFX_1", &TorvaneGameplay::slipstreamFX1)
      .Field("slipstreamFX_2", &TorvaneGameplay::slipstreamFX2)
      .Field("slipstreamFX_3", &TorvaneGameplay::slipstreamFX3)
      .Field("slipstreamFX_4", &TorvaneGameplay::slipstreamFX4)
      .Field("slipstreamFX_5", &TorvaneGameplay::slipstreamFX5)
      .Field("slipstreamFX_6", &TorvaneGameplay::slipstreamFX6)
      .Handler("LoadNewLevel", &TorvaneGameplay::LoadNewLevel)
      .Handler("ReactivatePlayer", &TorvaneGameplay::ReactivatePlayer)
      .Handler("ResetEnvironment", &TorvaneGameplay::ResetEnvironment)
      .Handler("OnGameover", &TorvaneGameplay::OnGameover)
      .Handler("OnReset", &TorvaneGameplay::OnReset)
      .Handler("OnSaveMeHelpingHandPressed", &TorvaneGameplay::OnSaveMeHelpingHandPressed)
      .Handler("OnSaveMeBoltPressed", &TorvaneGameplay::OnSaveMeBoltPressed)
      .Handler("OnSaveMeTimePressed", &TorvaneGameplay::OnSaveMeTimePressed)
      .Handler("RaceStarted", &TorvaneGameplay::RaceStarted)
      .Handler("OnInitGameplayTime", &TorvaneGameplay::OnInitGameplayTime)
      .Handler("OnUpdateGameplayTime", &TorvaneGameplay::OnUpdateGameplayTime)
      .Handler("OnBonusCollected", &TorvaneGameplay::OnBonusCollected)
      .Handler("OnChangeCarEvent", &TorvaneGameplay::OnChangeCarEvent)
      .Handler("OnEquipBooster", &TorvaneGameplay::OnEquipBooster)
      .Handler("ActivateTurbo", &TorvaneGameplay::ActivateTurbo)
      .Handler("ActivateTruckTurbo", &TorvaneGameplay::ActivateTruckTurbo)
      .Handler("EndExtendGameplay", &TorvaneGameplay::EndExtendGameplay)
      .Handler("OnTurboEnd", &TorvaneGameplay::OnTurboEnd)
      .Handler("OnTruckTurboEnd", &TorvaneGameplay::OnTruckTurboEnd)
      .Handler("BackToDefaultCar", &TorvaneGameplay::BackToDefaultCar)
      // Debug entry points, answered by name for the debug controls; the game itself never sends them.
      .Handler("BigfootCheat", &TorvaneGameplay::BigfootCheat)
      .Handler("TankCheat", &TorvaneGameplay::TankCheat)
      .Handler("FiretruckCheat", &TorvaneGameplay::FiretruckCheat)
      .Handler("UfoCheat", &TorvaneGameplay::UfoCheat)
      .Handler("PlaneCheat", &TorvaneGameplay::PlaneCheat);
}

TorvaneGameplay::TorvaneGameplay() = default;
TorvaneGameplay::~TorvaneGameplay() = default;

void TorvaneGameplay::OnCreate() {
  if (const TorvaneDataLoader* loader = TorvaneDataLoader::Instance()) {
    const auto& general = loader->Data().general;
    if (!general.checkpointTimes.empty()) checkpointTimeList = general.checkpointTimes;
    const auto& checkpoints = general.checkpointTimeData;
    if (auto found = checkpoints.find("init_time"); found != checkpoints.end()) checkpointInitTime = found->second;
    if (auto found = checkpoints.find("decrease_time"); found != checkpoints.end()) {
      checkpointDecreaseTime = found->second;
    }
    if (auto found = checkpoints.find("min_time"); found != checkpoints.end()) checkpointMinTime = found->second;
    if (general.turboDuration > 0) configuredTurboDuration = general.turboDuration;
    if (general.slipstreamEffectDuration > 0) slipstreamDuration = general.slipstreamEffectDuration;
    collisionProtectionTime = general.protectFromCollisionTime;
    const auto reward = loader->GetSlipstreamRewardData();
    coinsBase = reward[0];
    coinsStep = reward[1];
    coinsExponent = reward[2];
    const auto& special = loader->Data().rewards.specialCarsData;
    if (auto found = special.find("duration"); found != special.end()) specialCarTime = found->second;
    if (auto found = special.find("delta_time"); found != special.end()) specialCarDeltaTime = found->second;
    if (auto found = special.find("boost_duration"); found != special.end()) specialCarBoostTime = found->second;
  }
  if (checkpointTimeList.empty()) checkpointTimeList.push_back(checkpointInitTime);

  // In the game the first car comes with the location, after this; a scene may also place one.
  if (engine::Node* car = GetWorld().FindWithTag(kPlayerTag)) player = car->Get<PlayerKinematics>();
  instance = this;
  if (!Get<InterpolatedTimeEffects>()) GetNode()->Add<InterpolatedTimeEffects>();
  turboDuration = configuredTurboDuration;
  refreshFBNotificationTimer = refreshFBNotificationTime;
}

void TorvaneGameplay::OnBegin() {
  // No shader warm-up is needed: the renderer links every program it draws with when it is created.
  environmentManager = Get<TorvaneEnvironment>();
  if (!uiSharedData) uiSharedData = GetWorld().FindFirst<UISharedData>();
  if (LevelRoot* root = LevelRoot::Instance()) root->GetNode()->SetPersistent(true);
  auto* source = GetNode()->Add<engine::AudioSource>();
  source->SetVolume(1);
  source->SetPlayOnEnable(false);
  source->SetLoop(true);
  if (blinkCarSound) source->SetClip(blinkCarSound);
  blinkCarSource = source;
  FindManagers();
}

void TorvaneGameplay::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

void TorvaneGameplay::OnAppPause(bool paused) {
  if (paused) checkForDailyBonusAfterPause = true;
}

void TorvaneGameplay::OnFrame() {
  const float dt = MasterDelta();
  UpdateClock(dt);
  UpdateTimers(dt);
}

void TorvaneGameplay::Log(std::string_view text) const {
  if (logIsEnabled) engine::Log::Info("### TorvaneGameplay - {}", text);
}

// ---- the state machine ----

void TorvaneGameplay::JoinStillDraws(bool on) {
  if (engine::RenderSystem* render = GetWorld().Render()) render->JoinStillDraws(on);
}

void TorvaneGameplay::JoinWaitingCar(bool on) {
  engine::RenderSystem* render = GetWorld().Render();
  if (!render) return;
  std::vector<engine::Node*> joined;
  if (on) {
    if (PlayerKinematics* car = player.Get()) joined.push_back(car->GetNode());
    if (engine::Node* scenery = environmentSceneGo.Get()) joined.push_back(scenery);
  }
  render->JoinMovingDrawsUnder(std::move(joined));
}

void TorvaneGameplay::ChangeState(GameplayStates newState) {
  if (newState == gameState) return;
  if (gameState == GameplayStates::Paused) ResumeGameplay();
  switch (newState) {
    case GameplayStates::Start: SwitchToStart(); break;
    case GameplayStates::Paused: SwitchToPaused(); break;
    case GameplayStates::Racing: SwitchToRacing(); break;
    case GameplayStates::GameOver: SwitchToGameOver(); break;
    case GameplayStates::ReadyToRace: SwitchToReadyToRace(); break;
    case GameplayStates::Offgame: SwitchToOffgame(); break;
  }
}

void TorvaneGameplay::ResumeGameplay() {
  if (engine::AudioSource* source = blinkCarSource.Get()) source->SetVolume(1);
}

void TorvaneGameplay::SwitchToStart() {
  // The pages left for the run draw nothing in it: their pictures leave the GPU once the run has drawn its first
  // half second without them, rather than a minute later, and come back as those pages open again. The HUD's, the
  // road's and anything else drawn or enabled meanwhile stay.
  constexpr uint64_t kMenuPicturesLeaveAfterFrames = 30;
  engine::LetGoOfUnusedTexturesAfter(kMenuPicturesLeaveAfterFrames);
  engine::LetGoOfTexturesNothingEnabledDrawsWith();
  BroadcastToLevelAndScenery(engine::Name("OnGameover"));
  if (PlayerKinematics* car = player.Get()) car->GetNode()->SetActive(true);
  BroadcastToLevelAndScenery(engine::Name("OnStartGame"));
  BroadcastToLevel(engine::Name("ShiftPlayerForward"));
  BroadcastToLevel(engine::Name("OnStartPlayerRun"));
  gameState = GameplayStates::Start;
}

void TorvaneGameplay::SwitchToPaused() {
  if (engine::AudioSource* source = blinkCarSource.Get()) source->SetVolume(0);
  gameState = GameplayStates::Paused;
}

void TorvaneGameplay::SwitchToRacing() {
  if (gameState == GameplayStates::ReadyToRace) {
    BroadcastToLevel(engine::Name("RestartEnemiesManager"), true);
    // A run started from the booster shop comes here without the start's own request: the pictures of the pages
    // left (the garage's car pictures, the location's background) leave the GPU as they do after the title.
    constexpr uint64_t kPagesLeftLeaveAfterFrames = 30;
    engine::LetGoOfUnusedTexturesAfter(kPagesLeftLeaveAfterFrames);
    engine::LetGoOfTexturesNothingEnabledDrawsWith();
  }
  if (UISharedData* shared = uiSharedData.Get()) shared->ResetScoreMultiplier();
  if (TorvaneSpawnManager* spawn = SpawnManager()) spawn->TurboTrafficMultiplier(1);
  // The road and its scenery are never joined into kept batches: a stopped car or a popup over the run would join the
  // whole location, reading each of its models again in one frame. The menus join their still cars again.
  JoinStillDraws(false);
  JoinWaitingCar(false);
  gameState = GameplayStates::Racing;
}

void TorvaneGameplay::SwitchToGameOver() {
  if (gameState == GameplayStates::Racing) BroadcastToLevelAndScenery(engine::Name("OnGameover"));
  gameState = GameplayStates::GameOver;
}

void TorvaneGameplay::SwitchToReadyToRace() {
  // The traffic, the trucks and the scenery the run will show wait out of sight in their pools: their models go to
  // the GPU now, with the run's start, rather than in its first drawn seconds as each comes into view.
  if (const TorvaneObjectsPool* pools = TorvaneObjectsPool::Instance()) pools->PrepareModels();
  if (const engine::Node* level = LevelRootNode()) engine::MeshRenderer::PrepareMeshesUnder(*level);
  if (const engine::Node* scenery = environmentSceneGo.Get()) engine::MeshRenderer::PrepareMeshesUnder(*scenery);
  JoinWaitingCar(true);
  gameState = GameplayStates::ReadyToRace;
}

void TorvaneGameplay::SwitchToOffgame() {
  // The pages after a run draw none of its road, traffic or scenery: those models and pictures (the sponsors'
  // boards) leave the GPU once the pages have drawn their first half second without them, and are read and sent
  // again as the next run gets ready. The car that the garage shows, and anything else drawn meanwhile, stays.
  constexpr uint64_t kRunModelsLeaveAfterFrames = 30;
  engine::LetGoOfUnusedModelsAfter(kRunModelsLeaveAfterFrames);
  engine::LetGoOfUnusedTexturesAfter(kRunModelsLeaveAfterFrames);
  engine::LetGoOfDepthAsTheNextFrameStarts();
  JoinStillDraws(true);
  JoinWaitingCar(false);
  if (UIIngamePage* hud = UIIngamePage::Active()) hud->DestroyLiveNewsFlyer();
  if (TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance()) tutorial->CheckTutorialEnded();
  carChangedTimer = -1;
  carTurboTimer = -1;
  if (TorvaneSounds* sounds = TorvaneSounds::Instance()) {
    sounds->StopSpeech();
    sounds->ResetIngameMusic();
  }
  if (engine::AudioSource* source = blinkCarSource.Get(); source && source->IsPlaying()) StopBlink();
  isPlayerSpecialCar = false;
  if (specialCarInUse == CarId::Tank) SendToPlayerCar(engine::Name("OnDestroyTankArea"));
  specialCarInUse = CarId::None;
  if (TorvaneInterfaceSounds* sounds = interfaceSounds.Get()) sounds->GetNode()->Send(engine::Name("PlayOffGameMusic"));
  BroadcastToLevelAndScenery(engine::Name("OnGameover"));
  if (PlayerKinematics* car = player.Get()) car->GetNode()->SetActive(false);
  gameState = GameplayStates::Offgame;
}

void TorvaneGameplay::OnReset() {
  // The level's reset as the in-run page is left. The run has put its car away by then, and an inactive object hears
  // no broadcast: the run hands the car and its inputs their share.
  PlayerKinematics* car = player.Get();
  if (!car || car->GetNode()->ActiveInHierarchy()) return;  // an active car heard it itself
  car->OnReset();
  if (PlayerInputs* inputs = car->Get<PlayerInputs>()) inputs->OnReset();
}

void TorvaneGameplay::StartReadyGoSequence() {
  TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  if (tutorial) tutorial->DeactivatePlayerInputs(false);
  if (UIIngamePage* hud = UIIngamePage::Active()) hud->DectivateTapToContinue();
  if (tutorial && tutorial->TutorialActive()) {
    tutorial->Initialize();
    return;
  }
  if (TorvaneInterfaceSounds* sounds = interfaceSounds.Get()) {
    sounds->PlayGeneralInterfaceSound(TorvaneInterfaceSounds::InterfaceSoundsType::Ready);
  }
  UIManager* ui = UIManager::Instance();
  if (ui && ui->ActivePage()) ui->ActivePage()->GetNode()->Send(engine::Name("SetProgressBarVisibility"), true);
  UIFlyer* flyer = ui ? ui->PlayFlyer(std::string("SimpleFlyer"), engine::Vec3(0)) : nullptr;
  if (flyer) {
    ShowTextUnder(flyer->GetNode(), LocaleText("item_ready"));
    flyer->onEnd.AddTarget(GetWorld().Find("UI"), engine::Name("OnReadyEnded"));
  } else {
    engine::Log::Error("TorvaneGameplay::StartReadyGoSequence: no \"SimpleFlyer\" to play; the run cannot start");
  }
  TorvaneBooster::Instance().ActivateEquippedBoosters();
  if (TorvaneSpawnManager* spawn = SpawnManager()) spawn->SpawnTrafficRandomly(0, 4, 28);
}

void TorvaneGameplay::ReactivatePlayer() {
  specialCarInUse = CarId::None;
  if (PlayerKinematics* car = player.Get()) car->GetNode()->SetActive(true);
}

void TorvaneGameplay::ResetEnvironment() {
  BroadcastToLevelAndScenery(engine::Name("OnGameover"));
  if (PlayerKinematics* car = player.Get()) car->GetNode()->SetActive(false);
}

void TorvaneGameplay::OnGameover() {
  turboCounter = 0;
  turboRatio = -1;
  truckTurboRatio = -1;
  gameplaystarted = false;
  if (TorvaneInterfaceSounds* sounds = interfaceSounds.Get())
    sounds->GetNode()->Send(engine::Name("StopEndingTimeSound"));
}

void TorvaneGameplay::ContinueAfterSaveMe(int seconds) {
  gameplayTime = static_cast<float>(seconds + 1);
  freezeGameplayTimeTimer = -1;
  endingTimePlayed = false;
  endingTimeSpeechPlayed = false;
  gameplaystarted = true;
  // A turbo begun while rolling to a stop left this false: without it the clock could not end the continued run.
  wasgameplaystarted = true;
  if (PlayerKinematics* car = player.Get()) car->GetNode()->Send(engine::Name("OnStartRunning"));
  BroadcastToLevel(engine::Name("PlayerIsResurrected"));
}

void TorvaneGameplay::OnSaveMeHelpingHandPressed(int seconds) {
  ContinueAfterSaveMe(seconds);
  if (PlayerKinematics* car = player.Get()) car->KeepSpeedTimer(2);
}

void TorvaneGameplay::OnSaveMeTimePressed(int seconds) { ContinueAfterSaveMe(seconds); }

void TorvaneGameplay::OnSaveMeBoltPressed(int seconds) {
  ContinueAfterSaveMe(seconds);
  turboCounter = 3;
  if (UIIngamePage* hud = UIIngamePage::Active()) hud->OnTurboBonusCollected(3);
  if (TorvaneSounds* sounds = TorvaneSounds::Instance()) sounds->PlayTurboBonusCollected(3);
  turboCounter = 0;
  if (PlayerKinematics* car = player.Get(); car && car->Body()) {
    SendToOwnObject(engine::Name("SaveDistancesForSpecialCar"), car->Body()->Position().z);
  }
  ActivateTurbo();
}

// ---- shared helpers ----

engine::Node* TorvaneGameplay::LevelRootNode() const {
  LevelRoot* root = LevelRoot::Instance();
  return root ? root->GetNode() : nullptr;
}

void TorvaneGameplay::BroadcastToLevel(engine::Name message, const engine::Arg& arg) const {
  if (engine::Node* root = LevelRootNode()) root->Broadcast(message, arg);
}

void TorvaneGameplay::BroadcastToLevelAndScenery(engine::Name message) const {
  BroadcastToLevel(message);
  if (engine::Node* scenery = environmentSceneGo.Get()) scenery->Broadcast(message);
}

void TorvaneGameplay::SendToPlayerCar(engine::Name message, const engine::Arg& arg) const {
  if (PlayerKinematics* car = player.Get()) car->GetNode()->Send(message, arg);
}

void TorvaneGameplay::SendToOwnObject(engine::Name message, const engine::Arg& arg) const {
  GetNode()->Send(message, arg);
}

void TorvaneGameplay::MissionEvent(int missionType) const {
  BroadcastToLevel(engine::Name("OnGenericMissionEvent"), missionType);
}

float TorvaneGameplay::MasterDelta() const {
  const TimeManager* time = TimeManager::Instance();
  return time && time->MasterSource() ? time->MasterSource()->DeltaTime() : 0;
}

std::string TorvaneGameplay::ActivePageName() const {
  UIManager* ui = UIManager::Instance();
  UIPage* page = ui ? ui->ActivePage() : nullptr;
  return page ? page->GetNode()->GetName() : std::string();
}

engine::Camera* TorvaneGameplay::MainCamera() {
  if (!cameraManager) cameraManager = GetWorld().FindWithTag(kMainCameraTag);
  if (!mainCamera && cameraManager) mainCamera = cameraManager->Get<engine::Camera>();
  return mainCamera.Get();
}

void TorvaneGameplay::FindManagers() {
  if (engine::Node* sounds = GetWorld().FindWithTag(kSoundsTag))
    interfaceSounds = sounds->Get<TorvaneInterfaceSounds>();
  if (!interfaceSounds) interfaceSounds = TorvaneInterfaceSounds::Instance();
  cameraManager = GetWorld().FindWithTag(kMainCameraTag);
  FindTrafficManagers();
}

void TorvaneGameplay::FindTrafficManagers() {
  if (engine::Node* managers = GetWorld().FindWithTag(kGameplayManagersTag)) {
    spawnManager = managers->Get<TorvaneSpawnManager>();
    enemiesManager = managers->Get<TorvaneEnemiesManager>();
  }
}

TorvaneSpawnManager* TorvaneGameplay::SpawnManager() {
  if (!spawnManager) FindTrafficManagers();
  return spawnManager.Get();
}

TorvaneEnemiesManager* TorvaneGameplay::EnemiesManager() {
  if (!enemiesManager) FindTrafficManagers();
  return enemiesManager.Get();
}

engine::Node* TorvaneGameplay::SlipstreamTemplate(int index) const {
  const std::array<const engine::Ref<engine::Node>*, 6> templates{&slipstreamFX1, &slipstreamFX2, &slipstreamFX3,
                                                                  &slipstreamFX4, &slipstreamFX5, &slipstreamFX6};
  if (index < 0 || index >= static_cast<int>(templates.size())) return nullptr;
  return templates[static_cast<size_t>(index)]->Get();
}
