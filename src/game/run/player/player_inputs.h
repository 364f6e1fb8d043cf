#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

class PlayerKinematics;

/// Relays the arrow keys to the car as "OnLeftInputDown" / "OnLeftInputUp" / "OnRightInputDown" /
/// "OnRightInputUp", the same messages the in-run page's steering buttons send. Off from creation until the run
/// starts, while paused and after the time-out stop; a tutorial popup on screen reads the keys anyway.
class PlayerInputs : public engine::Component {
  TORVANE_COMPONENT(PlayerInputs, engine::Component)

 public:
  static void Describe(engine::TypeInfo<PlayerInputs>& type);

  void OnCreate();
  void OnFrame();

  void OnStartRunning() { stopInputs = false; }
  void OnReset() { stopInputs = isTimeout = isFinished = false; }
  void OnPause() { stopInputs = true; }
  void OnResume() { stopInputs = false; }
  void OnDead() { stopInputs = true; }
  void OnInitSession() { stopInputs = false; }
  void OnStartGameplay() { stopInputs = false; }
  void OnSlideShow() { stopInputs = true; }
  void OnFinished();
  void OnTimeout();
  void ReturnFromPause();

  bool InputsStopped() const { return stopInputs; }

 private:
  engine::Ref<PlayerKinematics> playerKinematics;
  bool stopInputs = true;
  bool isTimeout = false;
  bool isFinished = false;
  bool wasPaused = false;
  float pauseTimer = -1;
};
