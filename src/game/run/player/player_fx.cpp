/*
 * Puts copies of the car's effect templates under named placeholder nodes and switches them on and
 * off as messages arrive. OnCreate makes most copies and hides the idle ones; OnBegin adds the
 * dust, finds the lights and the car, and replays the requests that came in before it. Lasting
 * effects go through SetShown, which works on renderers, and then PlayAll, while one-off effects
 * go through PlayBurst. OnFrame only looks after the dirt dust and the tunnel lights. An effect
 * whose template or placeholder is missing stays empty, and the calls on it do nothing.
 */
#include "game/run/player/player_fx.h"

#include "engine/audio/audio_source.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_sounds_manager.h"
#include "game/run/environment/torvane_environment.h"
#include "game/run/player/player_kinematics.h"
#include "game/run/pools/torvane_objects_pool.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/page_names.h"

TORVANE_REGISTER(PlayerFx);

using engine::Name;
using engine::Vec3;

namespace {

constexpr float kMagnetLift = 0.1f;  // units above the car's body
const Name kTunnelLightsTag("TunnelLights");

// One list, filled again at each call: the dust is looked at every frame, and a fresh list would allocate each time.
const std::vector<engine::ParticleSystem*>& ParticlesOf(engine::Node* node) {
  // The returned reference is good only until the next call, which refills the same list. A caller
  // that goes on to PlayAll or StopAll must take a copy if it still needs the old contents.
  static std::vector<engine::ParticleSystem*> systems;
  systems.clear();
  if (node) node->GetAllInChildren(systems, true);
  return systems;
}

// Clearing first drops the particles still in the air, so the effect restarts from nothing;
// without it Play adds to what is there.
void PlayAll(engine::Node* node, bool clearFirst) {
  for (engine::ParticleSystem* system : ParticlesOf(node)) {
    if (clearFirst) system->Clear();
    system->Play();
  }
}

void StopAll(engine::Node* node) {
  for (engine::ParticleSystem* system : ParticlesOf(node)) system->Stop();
}

bool HidesShield(torvane::CarId car) { return torvane::IsSpecialCar(car); }

}  // namespace

void PlayerFx::Describe(engine::TypeInfo<PlayerFx>& type) {
  type.Field("TurboExplosionRef", &PlayerFx::TurboExplosionRef)
      .Field("RearTurboBoostRef", &PlayerFx::RearTurboBoostRef)
      .Field("FrontTurboBoostRef", &PlayerFx::FrontTurboBoostRef)
      .Field("RearDraftRef", &PlayerFx::RearDraftRef)
      .Field("FrontDraftRef", &PlayerFx::FrontDraftRef)
      .Field("SlipStreamRef", &PlayerFx::SlipStreamRef)
      .Field("LandExplosionRef", &PlayerFx::LandExplosionRef)
      .Field("DirtDustRef", &PlayerFx::DirtDustRef)
      .Field("ShieldRef", &PlayerFx::ShieldRef)
      .Field("BrokenShieldRef", &PlayerFx::BrokenShieldRef)
      .Field("MagnetFxRef", &PlayerFx::MagnetFxRef)
      .Field("blinkingParts", &PlayerFx::blinkingParts)
      .Field("shadow", &PlayerFx::shadow)
      .Handler("ActivateTurboFx", &PlayerFx::ActivateTurboFx)
      .Handler("ActivateSlipstreamFx", &PlayerFx::ActivateSlipstreamFx)
      .Handler("ActivateDraftFx", &PlayerFx::ActivateDraftFx)
      .Handler("ActivateShieldFx", &PlayerFx::ActivateShieldFx)
      .Handler("ActivateDirtDust", &PlayerFx::ActivateDirtDust)
      .Handler("ActivateMagnetFx", &PlayerFx::ActivateMagnetFx)
      .Handler("ActivateBlink", &PlayerFx::ActivateBlink)
      .Handler("OnActivateLights", &PlayerFx::OnActivateLights)
      .Handler("OnPlayerLand", &PlayerFx::OnPlayerLand)
      .Handler("OnTurboActive", &PlayerFx::OnTurboActive)
      .Handler("OnSlipstreamActive", &PlayerFx::OnSlipstreamActive)
      .Handler("OnChangePlayerEffect", &PlayerFx::OnChangePlayerEffect)
      .Handler("OnStartGame", &PlayerFx::OnStartGame)
      .Handler("PlayerIsDead", &PlayerFx::PlayerIsDead);
}

// Gives back null when the template or the placeholder is missing. Several effects share the
// PlayerCar placeholder and are told apart by name alone, so their templates need different names
// or two members would point to one copy.
engine::Node* PlayerFx::InitializeEffect(const engine::Ref<engine::Node>& source, const char* placeholderName) {
  const engine::Node* original = source.Get();
  engine::Node* placeholder = GetNode()->FindChild(placeholderName);
  if (!original || !placeholder) return nullptr;
  // A car reloaded under the same placeholders keeps the copies it made before.
  for (engine::Node* child : placeholder->Children()) {
    if (child->GetName() == original->GetName()) return child;
  }
  engine::Node* copy = GetWorld().Clone(*original, Vec3(0), original->Rotation(), placeholder);
  copy->SetLocalPosition(Vec3(0));
  copy->SetLocalRotation(original->LocalRotation());
  // The search above compares exact names, so without this line a later call might not find the
  // copy and would make another.
  copy->SetName(original->GetName());
  copy->SetActive(true);
  return copy;
}

void PlayerFx::OnCreate() {
  TurboExplosion = InitializeEffect(TurboExplosionRef, "TurboExplosion_pos");
  RearTurboBoost = InitializeEffect(RearTurboBoostRef, "RearTurbo_pos");
  FrontTurboBoost = InitializeEffect(FrontTurboBoostRef, "FrontTurbo_pos");
  RearDraft = InitializeEffect(RearDraftRef, "RearDraft_pos");
  FrontDraft = InitializeEffect(FrontDraftRef, "FrontDraft_pos");
  SlipStream = InitializeEffect(SlipStreamRef, "SlipStream_pos");
  Shield = InitializeEffect(ShieldRef, "Shield_pos");
  BrokenShield = InitializeEffect(BrokenShieldRef, "PlayerCar");
  LandExplosion = InitializeEffect(LandExplosionRef, "PlayerCar");
  MagnetFx = InitializeEffect(MagnetFxRef, "PlayerCar");
  // The turbo and landing explosions are not in this list. They are played only by PlayBurst,
  // which does not enable renderers, so hiding them here would keep them out of sight.
  for (const engine::Ref<engine::Node>* idle :
       {&RearTurboBoost, &FrontTurboBoost, &RearDraft, &FrontDraft, &SlipStream, &Shield, &BrokenShield, &MagnetFx}) {
    SetShown(*idle, false);
  }
}

void PlayerFx::OnBegin() {
  if (!CameraTurboFX) CameraTurboFX = GetWorld().Find("CameraTurboFX");
  if (!dirtDust && DirtDustRef) dirtDust = InitializeEffect(DirtDustRef, "DirtDust_pos");
  dirtLoopSound = GetNode()->Get<engine::AudioSource>();
  if (dirtLoopSound) {
    if (TorvaneSoundsManager* sounds = TorvaneSoundsManager::Instance()) sounds->StopSource(dirtLoopSound.Get());
  }
  playerCar = GetNode()->FindChild("PlayerCar");
  kinematics = GetNode()->Get<PlayerKinematics>();

  // Everything starts off, except what was asked for before this first frame: a car swapped in with a live
  // shield or magnet must show it.
  const bool keep[kRequestKinds] = {requested[kTurbo],  requested[kDraft],  requested[kSlipstream],
                                    requested[kShield], requested[kMagnet], requested[kDirt]};
  // From here on the Activate methods no longer record into requested. Each call below either
  // starts a kept request or puts its effect in the off state.
  begun = true;
  ActivateTurboFx(keep[kTurbo]);
  ActivateDraftFx(keep[kDraft]);
  ActivateSlipstreamFx(keep[kSlipstream]);
  ActivateMagnetFx(keep[kMagnet]);
  ActivateDirtDust(keep[kDirt]);
  ActivateShieldFx(keep[kShield]);
  // Switching the shield off in the line above also shows the broken shield and plays its burst.
  // Hiding it here keeps a car from beginning with a shield that breaks.
  SetShown(BrokenShield, false);

  tunnelLights.clear();
  for (engine::Node* child : GetNode()->Children()) {
    if (child->Tag() == kTunnelLightsTag) tunnelLights.emplace_back(child);
  }
  // All lights go off first, then come on again only for an ordinary car in Asia while the in-app
  // or in-game page is active.
  OnActivateLights(false);
  engine::Node* managers = GetWorld().FindWithTag(Name("GameplayManagers"));
  const TorvaneEnvironment* environment = managers ? managers->Get<TorvaneEnvironment>() : nullptr;
  const UIManager* ui = UIManager::Get();
  const bool inRun = ui && (ui->ActivePageName() == kInAppPage || ui->ActivePageName() == kIngamePage);
  const bool special = kinematics && torvane::IsSpecialCar(kinematics->carId);
  if (environment && environment->currentEnvironment == torvane::Environments::Asia && inRun && !special) {
    OnActivateLights(true);
  }
}

void PlayerFx::OnFrame() {
  if (lightsActive && !tunnelLights.empty()) {
    const engine::Node* first = tunnelLights.front().Get();
    // The first light stands for all: if it has become inactive while the lights should be on, the
    // whole set is switched on again.
    if (first && !first->ActiveInHierarchy()) OnActivateLights(true);
  }
  engine::Node* dust = dirtDust.Get();
  if (!dust || !dust->ActiveInHierarchy() || !kinematics) return;
  // Below this speed the dust and its loop sound stop even on dirt. The node stays active, so a
  // later frame can start them again once the car is faster.
  if (kinematics->Speed() < 1) {
    ActivateDirtDust(false);
    return;
  }
  const auto& systems = ParticlesOf(dust);
  // The first particle system speaks for the whole effect. This test keeps the dust from being
  // cleared and restarted on every frame.
  const bool playing = !systems.empty() && systems.front()->IsPlaying();
  if (!playing && kinematics->IsOnDirt()) ActivateDirtDust(true);
}

// The runner activates the car's whole tree at the start of a run, so an idle effect is hidden by its renderers,
// not by its object's active flag.
void PlayerFx::SetShown(const engine::Ref<engine::Node>& instance, bool shown) {
  engine::Node* node = instance.Get();
  if (!node) return;
  // Showing may have to wake the node, but hiding never deactivates it. Showing does not start the
  // particles either, so callers follow it with PlayAll or PlayBurst.
  if (shown) node->SetActive(true);
  std::vector<engine::Renderer*> renderers;
  node->GetAllInChildren(renderers, true);
  for (engine::Renderer* renderer : renderers) renderer->SetEnabled(shown);
  if (!shown) StopAll(node);
}

// A node counts as shown when it is active in the hierarchy and at least one renderer found under
// it is enabled; a null node or one without renderers does not.
bool PlayerFx::IsShown(const engine::Node* node) {
  if (!node || !node->ActiveInHierarchy()) return false;
  std::vector<engine::Renderer*> renderers;
  node->GetAllInChildren(renderers);
  for (const engine::Renderer* renderer : renderers) {
    if (renderer->Enabled()) return true;
  }
  return false;
}

// Leaves the renderers as they are, so a hidden effect needs SetShown first, as in
// ActivateShieldFx.
void PlayerFx::PlayBurst(const engine::Ref<engine::Node>& instance) { PlayAll(instance.Get(), true); }

void PlayerFx::ActivateTurboFx(bool active) {
  // Before OnBegin the latest request is kept here, because the camera effect may not have been
  // looked up yet; OnBegin then repeats the call.
  if (!begun) requested[kTurbo] = active;
  SetShown(FrontTurboBoost, active);
  SetShown(RearTurboBoost, active);
  if (active) {
    PlayAll(FrontTurboBoost.Get(), false);
    PlayAll(RearTurboBoost.Get(), false);
  }
  if (engine::Node* camera = CameraTurboFX.Get()) camera->SetActive(active);
}

void PlayerFx::ActivateDraftFx(bool active) {
  if (!begun) requested[kDraft] = active;
  SetShown(FrontDraft, active);
  SetShown(RearDraft, active);
  if (active) {
    PlayAll(FrontDraft.Get(), false);
    PlayAll(RearDraft.Get(), false);
  }
}

void PlayerFx::ActivateSlipstreamFx(bool active) {
  if (!begun) requested[kSlipstream] = active;
  SetShown(SlipStream, active);
  if (active) PlayAll(SlipStream.Get(), false);
}

void PlayerFx::ActivateShieldFx(bool active) {
  if (!begun) requested[kShield] = active;
  SetShown(Shield, active);
  const auto systems = ParticlesOf(Shield.Get());
  if (!systems.empty()) {
    if (active) {
      PlayAll(Shield.Get(), false);
    } else {
      StopAll(Shield.Get());
    }
  }
  // The broken shield is always the opposite of the shield, so each call with false plays the
  // break, even if no shield was up.
  SetShown(BrokenShield, !active);
  if (!active) PlayBurst(BrokenShield);
  SetShieldSize();
}

// Special cars get a scale of zero, which hides both shields while their renderers and particles
// keep their normal state. The car is looked at again at each ActivateShieldFx call; with no
// kinematics the scale is 1.
void PlayerFx::SetShieldSize() {
  const bool hidden = kinematics ? HidesShield(kinematics->carId) : false;
  const Vec3 scale = hidden ? Vec3(0) : Vec3(1);
  if (engine::Node* shield = Shield.Get()) shield->SetLocalScale(scale);
  if (engine::Node* broken = BrokenShield.Get()) broken->SetLocalScale(scale);
}

void PlayerFx::ActivateMagnetFx(bool active) {
  if (!begun) requested[kMagnet] = active;
  if (engine::Node* magnet = MagnetFx.Get()) {
    magnet->SetLocalPosition({0, kMagnetLift, 0});
    SetShown(MagnetFx, active);
    if (active) PlayAll(magnet, false);
  }
}

void PlayerFx::ActivateDirtDust(bool active) {
  if (!begun) requested[kDirt] = active;
  engine::Node* dust = dirtDust.Get();
  // The dust is first set up in OnBegin, so an earlier request is only recorded by the line above.
  if (!dust) return;
  TorvaneSoundsManager* sounds = TorvaneSoundsManager::Instance();
  if (active) {
    if (dirtLoopSound && sounds) sounds->PlaySource(dirtLoopSound.Get());
    PlayAll(dust, true);
  } else {
    if (dirtLoopSound && sounds) sounds->StopSource(dirtLoopSound.Get());
    StopAll(dust);
  }
}

void PlayerFx::ActivateAsphaltCrackFx() {
  if (TorvaneObjectsPool* pool = TorvaneObjectsPool::Instance()) {
    // The offset follows the car's heading: with forward (0, 0, 1) and up (0, 1, 0) it is (0, 0.2,
    // 2).
    pool->RequestEffect(GetNode(), GetNode()->Forward() * 2.0f + engine::kUp * 0.2f, torvane::ObjectType::AsphaltCrack,
                        false);
  }
}

void PlayerFx::SetBlinkRenderers(bool visible) {
  for (const auto& part : blinkingParts) {
    engine::Node* node = part.Get();
    if (!node) continue;
    std::vector<engine::Renderer*> renderers;
    node->GetAllInChildren(renderers, true);
    for (engine::Renderer* renderer : renderers) renderer->SetEnabled(visible);
  }
}

// Each call with false flips the parts between hidden and visible, so the caller sets the rhythm.
// A call with true always ends visible: false, false, false, true gives hidden, visible, hidden,
// visible.
void PlayerFx::ActivateBlink(bool forceVisible) {
  if (!blinkingActive && !forceVisible) {
    blinkingActive = true;
    SetBlinkRenderers(false);
  } else {
    blinkingActive = false;
    SetBlinkRenderers(true);
  }
}

void PlayerFx::OnActivateLights(bool active) {
  // Remembered apart from the nodes' own active flags, so that OnFrame can tell lights that were
  // switched off from lights that should be on.
  lightsActive = active;
  for (const auto& light : tunnelLights) {
    if (engine::Node* node = light.Get()) node->SetActive(active);
  }
}

void PlayerFx::OnPlayerLand() {
  ActivateAsphaltCrackFx();
  PlayBurst(LandExplosion);
}

// Only the start matters here; the front and rear boosts are switched on and off by
// ActivateTurboFx.
void PlayerFx::OnTurboActive(bool active) {
  if (active) PlayBurst(TurboExplosion);
}

void PlayerFx::OnSlipstreamActive(bool active) {
  if (active) PlayBurst(SlipStream);
}

void PlayerFx::OnChangePlayerEffect() { PlayBurst(TurboExplosion); }

void PlayerFx::OnStartGame() {
  if (engine::Node* node = shadow.Get()) node->SetActive(true);
}
