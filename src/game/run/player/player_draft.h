#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class AudioSource;
class Collider;
class ParticleSystem;
}  // namespace engine
class PlayerKinematics;
class TorvaneGameplay;
class TorvaneEnvironment;

/// The slipstream: a ray ahead of the car each physics step. A car met by the ray that was not the last one drafted
/// starts a draft once the wait has passed: the car's target speed rises, the combo steps up, a sound plays and the
/// rear air lines grow a level. A draft lasts `draftDuration` after it starts; another new car before then chains
/// it; at its end the combo resets. A hit, the turbo, a special vehicle and the time-out end drafting. In the USA
/// the central lane gives a draft of its own, started and stopped by the car.
///
/// Collaborators (docs/architecture.md, "Collaborators"): may be missing, as on a bare road in tests, the run and its
/// environment (then the combo is not counted), the configuration loader (without the start-up scene: then the
/// defaults), the tutorial manager (then no tutorial), the level root (then no broadcasts) and the sounds manager
/// (then silent). The player's car changes during a run and is found by its tag where needed.
class PlayerDraft : public engine::Component {
  TORVANE_COMPONENT(PlayerDraft, engine::Component)

 public:
  static constexpr int kEffectTemplates = 6;
  static constexpr float kDefaultRayLength = 10;       // units, when the configuration gives no "distance"
  static constexpr float kRayAheadOfCar = 3;           // units, in a lane with the traffic
  static constexpr float kRayAheadOfCarOncoming = 30;  // units, in a lane against it

  static void Describe(engine::TypeInfo<PlayerDraft>& type);

  void OnCreate();
  void OnBegin();
  void OnFixedStep();

  bool IsInDraft() const { return isInDraft; }
  float DraftTimer() const { return endDraftTimer; }
  bool DraftUSAActive() const { return isInUSADraft; }
  bool SlipstreamFlyierCanBeShown() const { return readyForPlayerFlyier; }
  void SlipstreamFlyierCanBeShown(bool ready) { readyForPlayerFlyier = ready; }
  /// The effect level now running, -1 when none.
  int EffectLevel() const { return currentSlipsteamFXLevel; }

  void PalyerHasCollided();
  void StartUSADraftAction();
  void StopUSADraftAction();
  void ActivateDraftParticles(bool active);
  void OnTurboActive(bool active);
  void OnSlipstreamActive(bool active);
  void OnStartRunning();
  void OnStartGame() { ActivateDraftParticles(false); }
  void OnTimeEnded() { ActivateDraftParticles(false); }

  // ---- tuning ----
  float draftDuration = 1.2f;
  float waitForDraftDuration = 0;
  float draftDeltaSpeed = 40;
  float draftAcceleration = 20;
  /// How far ahead of its origin the ray looks for a car to draft; the configuration's "distance".
  float rayLength = kDefaultRayLength;
  std::shared_ptr<engine::AudioClip> draftStartSound;
  std::array<float, kEffectTemplates> slipstreamFXMultipliers{1, 1, 1, 1, 1, 1};
  std::vector<float> horizontalOffsetEU{0.65f, 0.65f, 0.65f, 0.65f, 0.65f};
  std::vector<float> horizontalOffsetNY{0.65f, 0.65f, 0.65f, 0.65f, 0.65f};
  std::vector<float> horizontalOffsetUS{0.65f, 0.65f, 0.65f, 0.65f, 0.65f};
  std::vector<float> horizontalOffsetAS{0.65f, 0.65f, 0.65f, 0.65f, 0.65f};
  /// The six rear air-line templates, "slipstreamFX_1" .. "_6" in scenes; one the car leaves empty comes from the
  /// run manager's templates of the same names.
  engine::Ref<engine::Node> slipstreamFX1, slipstreamFX2, slipstreamFX3, slipstreamFX4, slipstreamFX5, slipstreamFX6;

 private:
  struct RunningEffect {
    int templateIndex = 0;
    float multiplier = 1;
  };
  void FindReferences();
  void ReadTuning();
  bool Eligible() const;
  bool Blocked() const;
  void EndDraft(bool destroyFlyer, bool resetCombo);
  void StartDraftOn(engine::Collider* collider);
  void SetCarDraft(bool on);
  void Broadcast(const char* message);
  void PlayStartSound();
  // The rear air lines.
  engine::Node* EffectNode(int templateIndex);
  engine::Node* SetUpEffect(int templateIndex);
  const engine::Node* TemplateOf(int templateIndex) const;
  void StepUpEffect();
  void StartEffect(int templateIndex, int strength);
  void ResetEffect(const RunningEffect& effect);
  void SwitchOffEffect();
  const std::vector<float>& LocationOffsets() const;
  uint32_t RayMask() const;

  engine::Ref<TorvaneGameplay> gameplayManager;
  engine::Ref<TorvaneEnvironment> environmentManager;
  engine::Ref<PlayerKinematics> kinematics;
  engine::Ref<engine::AudioSource> draftStartSource;
  std::array<engine::Ref<engine::Node>, kEffectTemplates> effects{};
  std::vector<RunningEffect> currentFxs;
  int currentSlipsteamFXLevel = -1;

  bool isInDraft = false;
  bool isInUSADraft = false;
  float endDraftTimer = -1;
  float waitForDraftTimer = -1;
  engine::Ref<engine::Collider> lastHitCollider;
  bool readyForPlayerFlyier = false;
  uint32_t ignoreLayers = 0;
};
