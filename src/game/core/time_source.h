#pragma once

namespace KVX::Core {

/// A pausable clock of real time, scaled by a multiplier and capped per frame. Pauses nest: the first pause of a nest
/// takes effect and announces itself; only the resume that ends the nest announces the resume. The master source's
/// pause stops the game (time scale 0, "OnPause" to the level); see TimeManager.
class TimeSource {
 public:
  TimeSource() = default;
  virtual ~TimeSource() = default;

  float TotalTime() const { return totalTime; }
  /// 0 while paused.
  float DeltaTime() const { return IsPaused() ? 0 : deltaTime; }
  /// 0 while paused.
  float TimeMultiplier() const { return IsPaused() ? 0 : timeMultiplier; }
  /// Stores max(0, value); on the master source it also sets the engine's time scale, paused or not.
  void TimeMultiplier(float value);
  bool IsPaused() const { return pauseCounter > 0; }
  bool IsMaster() const;

  void Pause();
  void Resume();
  void Reset();
  /// Advances by one frame; the time manager calls it once a frame.
  void Update();

  virtual void OnPause() {}
  virtual void OnResume() {}

  /// Real time since the application started, as the sources count it.
  static float RealTimeSinceStartup();

 private:
  float lastPauseTime = 0;
  float totalPauseTime = 0;
  float realTime = 0;
  float totalTime = 0;
  float deltaTime = 0;
  float timeMultiplier = 1;
  int pauseCounter = 0;
  float maxDeltaTime = 1.0f / 12.0f;
  bool lockPause = false;
};

}  // namespace KVX::Core
