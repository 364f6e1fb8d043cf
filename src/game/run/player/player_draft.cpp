/*
 * Runs drafting as a small state machine stepped by OnFixedStep. A step first leaves if drafting
 * is not allowed or is blocked, then casts a ray: a new car in it runs down waitForDraftTimer and
 * then starts a draft, while a step without one reloads that wait and sets the end of a running
 * draft counting in endDraftTimer. The message handlers change the same state from outside,
 * chiefly isInDraft and endDraftTimer. Effect levels scale particle values in place, so each
 * started effect has to be reset before it is started again.
 */
#include "game/run/player/player_draft.h"
#include "game/hud/ingame/ui_ingame_page.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/particle_system.h"
#include "engine/scene/layer_table.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_sounds_manager.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/run/environment/torvane_environment.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/player/player_kinematics.h"
#include "game/run/scoring/ui_shared_data.h"
#include "game/run/tutorial/torvane_tutorial_manager.h"
#include "game/track/level/level_root.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

TORVANE_REGISTER(PlayerDraft);

using engine::Name;
using engine::Vec3;

namespace {

/// The templates started at each effect level, with their strength.
struct LevelEffect {
  int templateIndex;
  int strength;
};
// Slots past count are zero-filled and would read as template 0 with strength 0, so a loop has to
// stop at count.
struct LevelEffects {
  std::array<LevelEffect, 3> effects;
  int count;
};
// The row is the effect level, from 0, and levels past the table use the last row. Row 2 starts
// template 0 at strength 2 and template 1 at strength 1, which StartEffect turns into a factor of
// 2.6 for both.
constexpr std::array<LevelEffects, 11> kEffectLevels{{
    {{{{0, 1}}}, 1},
    {{{{0, 2}}}, 1},
    {{{{0, 2}, {1, 1}}}, 2},
    {{{{4, 1}}}, 1},
    {{{{4, 2}}}, 1},
    {{{{2, 1}}}, 1},
    {{{{2, 2}}}, 1},
    {{{{3, 1}}}, 1},
    {{{{5, 1}}}, 1},
    {{{{0, 2}, {1, 1}, {5, 1}}}, 3},
    {{{{2, 2}, {3, 1}}}, 2},  // levels 10 to 14
}};

constexpr const char* kRearNode1 = "RearSlipstream_pos_1";
constexpr const char* kRearNode2 = "RearSlipstream_pos_2";
constexpr const char* kWideTemplatePrefix = "Fx_Slipstream1";

bool IsPlaneOrUfo(torvane::CarId car) { return car == torvane::CarId::Plane || car == torvane::CarId::Ufo; }

// Keeps no original values, so two calls with 2.6 would give 6.76 times the size. ResetEffect
// undoes a call with the reciprocal and the same speed flag.
void ScaleParticles(engine::Node* root, float factor, bool speed) {
  std::vector<engine::ParticleSystem*> systems;
  root->GetAllInChildren(systems, true);
  for (engine::ParticleSystem* system : systems) {
    if (speed) system->startSpeed *= factor;
    system->startSize *= factor;
  }
}

}  // namespace

void PlayerDraft::Describe(engine::TypeInfo<PlayerDraft>& type) {
  type.Field("draftDuration", &PlayerDraft::draftDuration)
      .Field("waitForDraftDuration", &PlayerDraft::waitForDraftDuration)
      .Field("draftDeltaSpeed", &PlayerDraft::draftDeltaSpeed)
      .Field("draftAcceleration", &PlayerDraft::draftAcceleration)
      .Field("draftStartSound", &PlayerDraft::draftStartSound)
      .Field("horizontalOffsetEU", &PlayerDraft::horizontalOffsetEU)
      .Field("horizontalOffsetNY", &PlayerDraft::horizontalOffsetNY)
      .Field("horizontalOffsetUS", &PlayerDraft::horizontalOffsetUS)
      .Field("horizontalOffsetAS", &PlayerDraft::horizontalOffsetAS)
      .Field("slipstreamFX_1", &PlayerDraft::slipstreamFX1)
      .Field("slipstreamFX_2", &PlayerDraft::slipstreamFX2)
      .Field("slipstreamFX_3", &PlayerDraft::slipstreamFX3)
      .Field("slipstreamFX_4", &PlayerDraft::slipstreamFX4)
      .Field("slipstreamFX_5", &PlayerDraft::slipstreamFX5)
      .Field("slipstreamFX_6", &PlayerDraft::slipstreamFX6)
      .Handler("PalyerHasCollided", &PlayerDraft::PalyerHasCollided)
      .Handler("StartUSADraftAction", &PlayerDraft::StartUSADraftAction)
      .Handler("StopUSADraftAction", &PlayerDraft::StopUSADraftAction)
      .Handler("ActivateDraftParticles", &PlayerDraft::ActivateDraftParticles)
      .Handler("OnTurboActive", &PlayerDraft::OnTurboActive)
      .Handler("OnSlipstreamActive", &PlayerDraft::OnSlipstreamActive)
      .Handler("OnStartRunning", &PlayerDraft::OnStartRunning)
      .Handler("OnStartGame", &PlayerDraft::OnStartGame)
      .Handler("OnTimeEnded", &PlayerDraft::OnTimeEnded);
}

void PlayerDraft::OnCreate() {
  for (const char* layer : {"Ignore Raycast", "Blocks", "Bonus", "Player"}) {
    const int index = engine::LayerTable::Index(layer);
    // A negative index is left out, as shifting by it would be undefined.
    if (index >= 0) ignoreLayers |= 1u << index;
  }
}

// Fills only the references still empty, so OnFixedStep can call it again until the managers and
// the car are there.
void PlayerDraft::FindReferences() {
  engine::World& world = GetWorld();
  if (engine::Node* managers = world.FindWithTag(Name("GameplayManagers"))) {
    if (!gameplayManager) gameplayManager = managers->Get<TorvaneGameplay>();
    if (!environmentManager) environmentManager = managers->Get<TorvaneEnvironment>();
  }
  if (!kinematics) {
    if (engine::Node* player = world.FindWithTag(Name("Player"))) kinematics = player->Get<PlayerKinematics>();
    if (!kinematics) kinematics = GetNode()->Get<PlayerKinematics>();
  }
}

// A key the configuration lacks leaves its member at the value it already has.
void PlayerDraft::ReadTuning() {
  const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
  if (!loader) return;
  if (loader->HasSlipstreamData("duration")) draftDuration = loader->GetSlipstreamData("duration");
  if (loader->HasSlipstreamData("wait_for_activation")) {
    waitForDraftDuration = loader->GetSlipstreamData("wait_for_activation");
  }
  if (loader->HasSlipstreamData("deltaSpeed")) draftDeltaSpeed = loader->GetSlipstreamData("deltaSpeed");
  if (loader->HasSlipstreamData("acceleration")) draftAcceleration = loader->GetSlipstreamData("acceleration");
  // "distance" is always read, as not-a-number when the file lacks it: keep the default then.
  if (loader->HasSlipstreamData("distance")) {
    const float distance = loader->GetSlipstreamData("distance");
    if (std::isfinite(distance) && distance > 0) rayLength = distance;
  }
}

void PlayerDraft::OnBegin() {
  FindReferences();
  isInDraft = isInUSADraft = false;
  ReadTuning();
  engine::AudioSource* source = GetNode()->Add<engine::AudioSource>();
  source->SetVolume(0.9f);
  source->SetDistances(1, 30);
  source->SetPlayOnEnable(false);
  if (draftStartSound) source->SetClip(draftStartSound);
  draftStartSource = source;
  const torvane::CarId special = gameplayManager ? gameplayManager->CurrentSpecialCar() : torvane::CarId::None;
  const bool stopping = kinematics && kinematics->PlayerIsStopping();
  ActivateDraftParticles(special != torvane::CarId::None && !stopping && !IsPlaneOrUfo(special));
  // Has to follow ReadTuning, so that a configured wait already counts for the first car.
  waitForDraftTimer = waitForDraftDuration;
}

// There are two ways in: a run that has started or is stopping, with no special car, or an active
// tutorial, which needs no run. The tutorial answer ignores the special car, but Blocked, asked
// next, does not.
bool PlayerDraft::Eligible() const {
  const TorvaneGameplay* gameplay = gameplayManager.Get();
  const bool stopping = kinematics && kinematics->PlayerIsStopping();
  if (gameplay && (gameplay->Gameplaystarted() || stopping) && !gameplay->IsSpecialCarActive()) return true;
  const TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  return tutorial && tutorial->TutorialActive();
}

// A missing car counts as blocked. OnFixedStep relies on this, since past the check it uses
// kinematics without a test.
bool PlayerDraft::Blocked() const {
  const PlayerKinematics* car = kinematics.Get();
  const TorvaneGameplay* gameplay = gameplayManager.Get();
  return !car || car->PlayerIsDead() || car->TurboOn() || (gameplay && gameplay->IsSpecialCarActive()) ||
         car->IsOnCollisionEffect();
}

void PlayerDraft::SetCarDraft(bool on) {
  if (PlayerKinematics* car = kinematics.Get()) car->DraftOn(on);
}

void PlayerDraft::Broadcast(const char* message) {
  if (LevelRoot* root = LevelRoot::Instance()) root->GetNode()->Broadcast(Name(message));
}

void PlayerDraft::PlayStartSound() {
  TorvaneSoundsManager* sounds = TorvaneSoundsManager::Instance();
  if (sounds && draftStartSource) sounds->PlaySource(draftStartSource.Get());
}

// Clears lastHitCollider, so the same car can be drafted again, but leaves endDraftTimer as it is.
void PlayerDraft::EndDraft(bool destroyFlyer, bool resetCombo) {
  if (destroyFlyer) {
    if (UIIngamePage* hud = UIIngamePage::Active()) hud->DestroyPlayerComboFlyier();
    ActivateDraftParticles(false);
  }
  if (resetCombo) {
    if (UISharedData* shared = GetWorld().FindFirst<UISharedData>()) shared->ResetScoreMultiplier();
  }
  SwitchOffEffect();
  Broadcast("OnDraftEnd");
  isInDraft = false;
  SetCarDraft(false);
  lastHitCollider = nullptr;
}

uint32_t PlayerDraft::RayMask() const { return ~ignoreLayers; }

// Also runs during a draft, when the ray meets another car: the particles are then left alone,
// while the combo, the effect level and the sound step on again.
void PlayerDraft::StartDraftOn(engine::Collider* collider) {
  if (!isInDraft) ActivateDraftParticles(true);
  isInDraft = true;
  SetCarDraft(true);
  Broadcast("OnDraft");
  // Cancels an end already counting down. Once the ray no longer finds a new car, OnFixedStep
  // loads the timer afresh.
  endDraftTimer = -1;
  StepUpEffect();
  if (gameplayManager) gameplayManager->UpdateRunParameter(torvane::RunParameters::Slipstream, 1);
  if (UISharedData* shared = GetWorld().FindFirst<UISharedData>()) shared->IncreaseScoreMultiplier();
  readyForPlayerFlyier = true;
  lastHitCollider = collider;
  PlayStartSound();
}

void PlayerDraft::OnFixedStep() {
  const float dt = Time().Delta();
  if (!gameplayManager || !environmentManager || !kinematics) FindReferences();
  if (!Eligible()) {
    // This way out also removes the combo flyer and switches the draft particles off; the blocked
    // case below touches neither. Both leave the score multiplier alone.
    if (isInDraft) EndDraft(true, false);
    return;
  }
  if (Blocked()) {
    if (isInDraft) EndDraft(false, false);
    return;
  }

  engine::Node* car = GetNode();
  const Vec3 forward = car->Forward();
  const bool oncoming = kinematics->WrongDirection();
  const Vec3 origin = car->Position() + forward * (oncoming ? kRayAheadOfCarOncoming : kRayAheadOfCar) + engine::kUp;
  // The direction is the position vector of a point ahead of the car: nearly straight ahead far down the road.
  const Vec3 ahead = car->Position() + forward * 10.0f + engine::kUp;
  const Vec3 direction = glm::length(ahead) > 0 ? glm::normalize(ahead) : engine::kForward;
  engine::RaycastHit hit;
  engine::PhysicsWorld* physics = GetWorld().Physics();
  // The car drafted last does not count as met, so staying behind it cannot start one draft after
  // another.
  const bool met = physics && physics->Raycast(origin, direction, hit, rayLength, RayMask()) &&
                   hit.collider != lastHitCollider.Get();
  if (met) {
    // The wait needs unbroken contact and must fall below zero. With a wait of 0.05 s and steps of
    // 0.02 s it goes 0.03, 0.01, -0.01, and the draft starts on the fourth step; a wait of 0 still
    // takes two.
    if (waitForDraftTimer >= 0) {
      waitForDraftTimer -= dt;
    } else {
      StartDraftOn(hit.collider);
    }
  } else {
    // The test for a negative timer keeps later steps from renewing it. The countdown below
    // already takes this step's time off.
    if (isInDraft && endDraftTimer < 0) endDraftTimer = draftDuration;
    waitForDraftTimer = waitForDraftDuration;
  }

  if (endDraftTimer >= 0) {
    endDraftTimer -= dt;
    if (endDraftTimer < 0) {
      endDraftTimer = -1;
      // The timer can outlive its draft, since EndDraft does not stop it. The end has then been
      // broadcast already, and only the resets after this block run.
      if (isInDraft) {
        waitForDraftTimer = waitForDraftDuration;
        readyForPlayerFlyier = false;
        ActivateDraftParticles(false);
        Broadcast("OnDraftEnd");
      }
      if (UISharedData* shared = GetWorld().FindFirst<UISharedData>()) shared->ResetScoreMultiplier();
      isInDraft = false;
      SwitchOffEffect();
      SetCarDraft(false);
      lastHitCollider = nullptr;
    }
  }
}

// A draft with no car ahead: no combo step, no effect level and no lastHitCollider. As the timer
// is loaded here, OnFixedStep only counts it down, from 1.44 s with the default duration of 1.2 s.
void PlayerDraft::StartUSADraftAction() {
  if (isInDraft) return;
  ActivateDraftParticles(true);
  Broadcast("OnDraft");
  isInDraft = isInUSADraft = true;
  SetCarDraft(true);
  PlayStartSound();
  endDraftTimer = draftDuration * 1.2f;
}

void PlayerDraft::StopUSADraftAction() {
  // While the combo bar is up, nothing is stopped here and a running draft goes on to its timed
  // end.
  if (const UIIngamePage* hud = UIIngamePage::Active(); hud && hud->IsComboBarActive()) return;
  endDraftTimer = -1;
  ActivateDraftParticles(false);
  Broadcast("OnDraftEnd");
  isInDraft = isInUSADraft = false;
  SetCarDraft(false);
}

// Acts whether or not a draft is on. Unlike EndDraft it keeps lastHitCollider, so the car last
// drafted still does not count as new.
void PlayerDraft::PalyerHasCollided() {
  endDraftTimer = -1;
  readyForPlayerFlyier = false;
  ActivateDraftParticles(false);
  Broadcast("OnDraftEnd");
  if (UISharedData* shared = GetWorld().FindFirst<UISharedData>()) shared->ResetScoreMultiplier();
  isInDraft = false;
  SwitchOffEffect();
  SetCarDraft(false);
}

void PlayerDraft::ActivateDraftParticles(bool active) {
  const TorvaneGameplay* gameplay = gameplayManager.Get();
  // For the plane and the UFO the whole call is dropped, switching off included. Otherwise the
  // flyer flag is cleared even when the particles go on, so StartDraftOn sets it only after this
  // call.
  if (gameplay && IsPlaneOrUfo(gameplay->CurrentSpecialCar())) return;
  readyForPlayerFlyier = false;
  GetNode()->Send(Name("ActivateDraftFx"), active);
}

void PlayerDraft::OnTurboActive(bool active) {
  if (active) {
    ActivateDraftParticles(false);
  } else if (gameplayManager && gameplayManager->IsSpecialCarActive()) {
    ActivateDraftParticles(true);
  }
}

void PlayerDraft::OnSlipstreamActive(bool active) {
  if (active) ActivateDraftParticles(false);
}

void PlayerDraft::OnStartRunning() {
  ActivateDraftParticles(false);
  lastHitCollider = nullptr;
}

// ---- the rear air lines ----

engine::Node* PlayerDraft::EffectNode(int templateIndex) {
  // Templates 3 and 5 hang from the second rear node, the other four from the first.
  const bool second = templateIndex == 3 || templateIndex == 5;
  return GetNode()->FindChild(second ? kRearNode2 : kRearNode1);
}

const std::vector<float>& PlayerDraft::LocationOffsets() const {
  const auto location = environmentManager ? environmentManager->currentEnvironment : torvane::Environments::Europe;
  switch (location) {
    case torvane::Environments::NY: return horizontalOffsetNY;
    case torvane::Environments::USA: return horizontalOffsetUS;
    case torvane::Environments::Asia: return horizontalOffsetAS;
    default: return horizontalOffsetEU;
  }
}

// A finished effect is kept in effects, so the location's offset is read only when it is first set
// up. A failed set-up is not stored and is tried again at the next start.
engine::Node* PlayerDraft::SetUpEffect(int templateIndex) {
  if (engine::Node* ready = effects[static_cast<size_t>(templateIndex)].Get()) return ready;
  const engine::Node* source = TemplateOf(templateIndex);
  engine::Node* node = EffectNode(templateIndex);
  if (!source || !node) return nullptr;
  engine::Node* effect = nullptr;
  // A child whose name begins with the template's is taken over, which avoids a second copy under
  // the same node.
  for (engine::Node* child : node->Children()) {
    if (child->GetName().starts_with(source->GetName())) {
      effect = child;
      break;
    }
  }
  if (!effect) {
    effect = GetWorld().Clone(*source, node);
    effect->SetName(source->GetName());
    effect->SetLocalPosition(Vec3(0));
    effect->SetLocalRotation(source->LocalRotation());
    effect->SetActive(true);
  }
  std::vector<engine::ParticleSystem*> systems;
  effect->GetAllInChildren(systems, true);
  for (engine::ParticleSystem* system : systems) system->Stop();
  if (effect->GetName().starts_with(kWideTemplatePrefix)) {
    const std::vector<float>& offsets = LocationOffsets();
    // Only the first entry of the list is used: 0.65 puts fx_1 at x 0.65 and fx_2 at x -0.65.
    const float o = offsets.empty() ? 0.65f : offsets.front();
    if (engine::Node* left = effect->FindChild("fx_1")) left->SetLocalPosition({o, 0, left->LocalPosition().z});
    if (engine::Node* right = effect->FindChild("fx_2")) right->SetLocalPosition({-o, 0, right->LocalPosition().z});
  }
  effects[static_cast<size_t>(templateIndex)] = effect;
  return effect;
}

const engine::Node* PlayerDraft::TemplateOf(int templateIndex) const {
  const std::array<const engine::Ref<engine::Node>*, kEffectTemplates> templates{
      &slipstreamFX1, &slipstreamFX2, &slipstreamFX3, &slipstreamFX4, &slipstreamFX5, &slipstreamFX6};
  if (const engine::Node* own = templates[static_cast<size_t>(templateIndex)]->Get()) return own;
  const TorvaneGameplay* gameplay = gameplayManager ? gameplayManager.Get() : TorvaneGameplay::Instance();
  return gameplay ? gameplay->SlipstreamTemplate(templateIndex) : nullptr;
}

void PlayerDraft::StartEffect(int templateIndex, int strength) {
  engine::Node* effect = SetUpEffect(templateIndex);
  if (!effect) return;
  // A reference, so the factor stays in the array after the call. Template 0 gets 1.3 or 2.6 for
  // strength 1 or 2. Templates 2 and 4 get 1.3 at strength 2 and use the stored value at strength
  // 1.
  float& m = slipstreamFXMultipliers[static_cast<size_t>(templateIndex)];
  if (templateIndex == 0) m = 1.3f * static_cast<float>(strength);
  if (templateIndex == 1) m = 2.6f * static_cast<float>(strength);
  if ((templateIndex == 2 || templateIndex == 4) && strength == 2) m = 1.3f;
  // Templates 3 and 5 are not scaled, and template 2 changes in size only. ResetEffect repeats
  // these tests and has to stay in step with them.
  if (templateIndex != 3 && templateIndex != 5) ScaleParticles(effect, m, templateIndex != 2);
  std::vector<engine::ParticleSystem*> systems;
  effect->GetAllInChildren(systems, true);
  for (engine::ParticleSystem* system : systems) system->Play();
  currentFxs.push_back({templateIndex, m});
}

void PlayerDraft::ResetEffect(const RunningEffect& running) {
  engine::Node* effect = effects[static_cast<size_t>(running.templateIndex)].Get();
  if (!effect) return;
  std::vector<engine::ParticleSystem*> systems;
  effect->GetAllInChildren(systems, true);
  for (engine::ParticleSystem* system : systems) {
    if (system->IsPlaying()) {
      system->Clear();
      system->Stop();
    }
  }
  // Divides the factor out again: a size of 0.5 scaled by 2.6 to 1.3 returns to 0.5. A factor of
  // zero has no reciprocal and is skipped.
  if (running.templateIndex != 3 && running.templateIndex != 5 && running.multiplier != 0) {
    ScaleParticles(effect, 1 / running.multiplier, running.templateIndex != 2);
  }
}

void PlayerDraft::StepUpEffect() {
  if (!GetNode()->FindChild(kRearNode1)) return;
  const UISharedData* shared = GetWorld().FindFirst<UISharedData>();
  // At least one level, because std::clamp needs an upper bound that is not below the lower one.
  const int levels = std::max(1, shared ? shared->MaxComboIndex() : static_cast<int>(kEffectLevels.size()));
  currentSlipsteamFXLevel = std::clamp(currentSlipsteamFXLevel + 1, 0, levels - 1);
  // The old effects are reset before new ones start; a template used by both levels would
  // otherwise be scaled on top of its old factor.
  for (const RunningEffect& running : currentFxs) ResetEffect(running);
  currentFxs.clear();
  const LevelEffects& level =
      kEffectLevels[static_cast<size_t>(std::min(currentSlipsteamFXLevel, static_cast<int>(kEffectLevels.size()) - 1))];
  for (int i = 0; i < level.count; ++i) StartEffect(level.effects[i].templateIndex, level.effects[i].strength);
}

void PlayerDraft::SwitchOffEffect() {
  if (!GetNode()->FindChild(kRearNode1)) return;
  for (const RunningEffect& running : currentFxs) ResetEffect(running);
  currentFxs.clear();
  // From -1 the next StepUpEffect arrives at level 0.
  currentSlipsteamFXLevel = -1;
}
