#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <vector>

namespace engine {
class AudioSource;
class Node;
}  // namespace engine
class PlayerKinematics;

/// The car's effects: turbo flames, the draft's and the truck-turbo's streaks, shield, magnet, landing burst, mud
/// dust, asphalt crack, tunnel lights and the body's blink while a power-up runs out. Each effect is a copy of its
/// template under a placeholder child of the car, made once; messages to the car show and hide them.
///
/// Collaborators (docs/architecture.md, "Collaborators"): may be missing, as on a bare road in tests, the run's
/// managers (then no turbo camera), the sounds manager (then silent) and the shared pools (then no sparks).
class PlayerFx : public engine::Component {
  TORVANE_COMPONENT(PlayerFx, engine::Component)

 public:
  static void Describe(engine::TypeInfo<PlayerFx>& type);

  void OnCreate();
  void OnBegin();
  void OnFrame();

  void ActivateTurboFx(bool active);
  void ActivateDraftFx(bool active);
  void ActivateSlipstreamFx(bool active);
  void ActivateShieldFx(bool active);
  void ActivateMagnetFx(bool active);
  void ActivateDirtDust(bool active);
  void ActivateAsphaltCrackFx();
  void ActivateBlink(bool forceVisible);
  void OnActivateLights(bool active);
  void OnPlayerLand();
  void OnTurboActive(bool active);
  void OnSlipstreamActive(bool active);
  void OnChangePlayerEffect();
  void OnStartGame();
  void PlayerIsDead() {}

  bool LightsActive() const { return lightsActive; }
  bool BlinkingActive() const { return blinkingActive; }
  engine::Node* ShieldInstance() const { return Shield.Get(); }
  engine::Node* MagnetInstance() const { return MagnetFx.Get(); }
  engine::Node* FrontTurboInstance() const { return FrontTurboBoost.Get(); }
  engine::Node* RearDraftInstance() const { return RearDraft.Get(); }
  engine::Node* SlipStreamInstance() const { return SlipStream.Get(); }
  /// Whether an effect instance is drawn: active, with a renderer switched on.
  static bool IsShown(const engine::Node* node);
  /// Forgets the shared camera turbo effect, for tests that build a new world.
  static void ResetCameraTurboFx() { CameraTurboFX = {}; }

  // ---- templates, set in the scene ----
  engine::Ref<engine::Node> TurboExplosionRef, RearTurboBoostRef, FrontTurboBoostRef, RearDraftRef, FrontDraftRef,
      SlipStreamRef, LandExplosionRef, DirtDustRef;
  engine::Ref<engine::Node> ShieldRef, BrokenShieldRef, MagnetFxRef;
  std::vector<engine::Ref<engine::Node>> blinkingParts;
  engine::Ref<engine::Node> shadow;

 private:
  enum Requested : uint8_t { kTurbo, kDraft, kSlipstream, kShield, kMagnet, kDirt, kRequestKinds };
  engine::Node* InitializeEffect(const engine::Ref<engine::Node>& source, const char* placeholder);
  void SetShown(const engine::Ref<engine::Node>& instance, bool shown);
  void PlayBurst(const engine::Ref<engine::Node>& instance);
  void SetShieldSize();
  void SetBlinkRenderers(bool visible);

  engine::Ref<engine::Node> TurboExplosion, RearTurboBoost, FrontTurboBoost, RearDraft, FrontDraft, SlipStream,
      LandExplosion, dirtDust;
  engine::Ref<engine::Node> Shield, BrokenShield, MagnetFx;
  engine::Ref<engine::Node> playerCar;
  engine::Ref<PlayerKinematics> kinematics;
  engine::Ref<engine::AudioSource> dirtLoopSound;
  std::vector<engine::Ref<engine::Node>> tunnelLights;
  bool lightsActive = false;
  bool blinkingActive = false;
  bool begun = false;
  // What was asked before the first frame survives its switch-off: a car swapped in with a live shield shows it.
  bool requested[kRequestKinds] = {};
  inline static engine::Ref<engine::Node> CameraTurboFX;
};
