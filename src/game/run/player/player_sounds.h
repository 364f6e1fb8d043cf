#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/base/random.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class AudioSource;
}
class PlayerKinematics;

/// The car's engine loop, pitched by speed, and three one-shot sources for hits and turbo starts.
///
/// Collaborators (docs/architecture.md, "Collaborators"): may be missing the sounds manager (then silent) and the time
/// manager (without the start-up scene: then the frame's clock).
class PlayerSounds : public engine::Component {
  TORVANE_COMPONENT(PlayerSounds, engine::Component)

 public:
  enum class PlayerSoundsType : int32_t { Hit = 0, TurboStart = 1 };
  static constexpr int kOneShotSources = 3;
  static constexpr float kPitchPerSpeed = 0.015f;  // per unit/s
  static constexpr float kMaxEnginePitch = 2.4f;

  static void Describe(engine::TypeInfo<PlayerSounds>& type);

  void OnCreate();
  void OnBegin();
  void OnFrame();

  void PlayPlayerSound(PlayerSoundsType type);
  void OnTurboActive(bool active);
  void OnSlipstreamActive(bool active);
  void OnStartGame();
  void OnChangePlayerCar();
  void OnPausePlayerEngine();
  void OnRestartPlayerEngine();
  void UpdatePlayerEngineVolume(float volume);

  engine::AudioSource* EngineSource() const { return engineSource.Get(); }

  std::vector<std::shared_ptr<engine::AudioClip>> hits;
  std::shared_ptr<engine::AudioClip> engineClip;
  std::shared_ptr<engine::AudioClip> turboStartClip;
  float minEnginePitch = 0.5f;

 private:
  std::array<engine::Ref<engine::AudioSource>, kOneShotSources> playerSources{};
  engine::Ref<engine::AudioSource> engineSource;
  // Which hit sounds is the car's own draw, apart from the world's generator, so that the sound heard never moves
  // the seeded course of a run.
  engine::Random hitChoice{0x7a11};
  float engineSourceDelayTimer = -1;
  engine::Ref<PlayerKinematics> playerKinematics;
};
