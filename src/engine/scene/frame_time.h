#pragma once

#include <cstdint>

namespace engine {

/// The world's clock, as components read it. Scaled time stops at time scale 0; real time never stops.
class FrameTime {
 public:
  /// Scaled seconds of this frame; inside a fixed step, the fixed step's length.
  float Delta() const { return inFixedStep_ ? fixedDelta_ : delta_; }
  /// Real seconds of this frame, uncapped.
  float UnscaledDelta() const { return unscaledDelta_; }
  /// Scaled seconds since the world started.
  double Time() const { return time_; }
  /// Real seconds since the world started, from the injected frame clock.
  double RealTime() const { return realTime_; }
  uint64_t FrameCount() const { return frameCount_; }
  bool InFixedStep() const { return inFixedStep_; }

  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  float FixedDelta() const { return fixedDelta_; }
  /// The physics step, 0.02 s unless changed; values below 0.0001 s are raised to it.
  void SetFixedDelta(float seconds) { fixedDelta_ = seconds < 0.0001f ? 0.0001f : seconds; }
  /// A frame never counts more than this much scaled time (1/12 s), so a slow frame cannot run away.
  float MaxDelta() const { return maxDelta_; }
  void SetMaxDelta(float seconds) { maxDelta_ = seconds; }
  /// Frames a second the application's loop aims at: a frame that finishes early waits out the rest of its share.
  /// 0, the default, runs as fast as the loop can; the driver always does. Negative values read as 0.
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond < 0 ? 0 : framesPerSecond; }
  /// How far drawing is between the last two fixed steps, 0..1, for interpolated poses.
  float FixedAlpha() const { return fixedAlpha_; }

 private:
  friend class World;
  float delta_ = 0;
  float unscaledDelta_ = 0;
  double time_ = 0;
  double realTime_ = 0;
  double fixedTime_ = 0;
  uint64_t frameCount_ = 0;
  float timeScale_ = 1;
  float fixedDelta_ = 0.02f;
  float maxDelta_ = 1.0f / 12.0f;
  float fixedAlpha_ = 1;
  bool inFixedStep_ = false;
  int targetFrameRate_ = 0;
};

}  // namespace engine
