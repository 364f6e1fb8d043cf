#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/core/math/kvx_vector3.h"

#include <array>
#include <string>

class PlayerKinematics;

/// The run's camera, on the object tagged "MainCamera" beside a camera and a state machine. While the machine runs
/// its follow state, the camera stands at a pose behind a pivot (0, 0, z of the car): a source offset where it stands
/// and a target offset it looks at. It eases between fixed poses for the shop, turbo and end-of-run views and shakes
/// on request. Others drive it only by messages.
///
/// Collaborators: the configuration loader, optional (without the start-up scene the slideshow, turbo and final views
/// keep their scene values).
class FollowCharacter : public engine::Component {
  TORVANE_COMPONENT(FollowCharacter, engine::Component)

 public:
  using Vector3 = KVX::Math::KVXVector3;

  /// A shake request: for `duration` seconds, jitter of strength `noise`, reached over `smoothTime` (0: at once).
  struct ShakeData {
    float duration = 0;
    float noise = 0;
    float smoothTime = 0;
  };

  static void Describe(engine::TypeInfo<FollowCharacter>& type);

  FollowCharacter();

  float CurrentFov() const { return cameraIndex == 0 ? oldFov : cameraFovs[cameraIndex - 1]; }
  /// Applies the preset of `cameraIndex` and returns its label.
  std::string ChangeCamera();
  void StartEasing(Vector3 goalSource, Vector3 goalTarget, float duration);
  void RestoreDefaultCamera(float duration) { StartEasing(defaultSourceOffset, defaultTargetOffset, duration); }

  void OnCreate();
  void OnFollowCharaEnter(float time);
  void OnFollowCharaExec(float time);
  void OnFollowCharaExit(float) {}
  void NoFirstFrame() {}
  void OnChangePlayerCar();
  void OnTurboCameraEvent(bool active);
  void StartShakeCamera(ShakeData data);
  void StopShakeCamera();
  void OnSlideshowEvent();
  void OnResetCameraEvent();
  void OnFinalCameraEvent();
  void OnReset();
  void OnDeadCamera();
  void OnResetPivot() { StartEasing(defaultSourceOffset, defaultTargetOffset, 1); }

  // Read by tests and the in-run page.
  bool Interpolating() const { return interpolating; }
  bool ShakeCameraActive() const { return shakeCameraActive; }
  float NoiseStrength() const { return noiseStrength; }
  Vector3 LastSourceOffset() const { return lastSourceOffset; }
  Vector3 LastTargetOffset() const { return lastTargetOffset; }
  Vector3 GoalSourceOffset() const { return goalSourceOffset; }
  Vector3 GoalTargetOffset() const { return goalTargetOffset; }
  Vector3 DefaultSourceOffset() const { return defaultSourceOffset; }
  Vector3 DefaultTargetOffset() const { return defaultTargetOffset; }
  bool DefaultPosition() const { return defaultPosition; }

  engine::Ref<engine::Node> player;
  engine::Vec3 sourceOffset{0, 2.5f, -3.4f};
  engine::Vec3 targetOffset{0, 1.7f, 0};
  engine::Vec3 slideshowSourceOffset{4, 5, -2};
  engine::Vec3 slideshowTargetOffset{0, 0, 2.5f};
  engine::Vec3 finalSourceOffset{-5.5f, 5, -4};
  engine::Vec3 finalTargetOffset{-4.5f, 1.7f, 0};

  bool slideshowActive = false;
  bool turboCameraActive = false;
  bool finalCameraActive = false;
  float slideshowEnterTime = 1, slideshowExitTime = 1;
  float turboCameraEnterTime = 1, turboCameraExitTime = 1;
  float finalCameraEnterTime = 1, finalCameraExitTime = 1;

 private:
  Vector3 EaseTo(Vector3 current, Vector3 goal, float now);
  void ShakeStep(float dt, float now);
  float Now() const;
  bool Paused() const;

  engine::Ref<PlayerKinematics> kinematics;
  engine::Ref<engine::Node> playerRef;
  Vector3 defaultSourceOffset, defaultTargetOffset;
  Vector3 lastSourceOffset, lastTargetOffset;
  Vector3 goalSourceOffset, goalTargetOffset;
  bool interpolating = false;
  float startEaseTime = 0;
  float easeTimeDuration = 1;
  Vector3 offset;
  bool shakeCameraActive = false;
  float shakeStartTime = 0;
  ShakeData currentShakeData;
  Vector3 noise;
  float noiseStrength = 0;
  float noiseStrengthVel = 0;
  bool defaultPosition = true;
  float deadTime = -1;
  bool actionTaken = false;
  int cameraIndex = 3;
  std::array<float, 3> cameraFovs{55, 60, 55};
  std::array<Vector3, 3> cameraSourceOffsets{Vector3(0, 5.8f, -3.8f), Vector3(0, 6.04f, -4.0f),
                                             Vector3(0, 8.5f, -6.7f)};
  std::array<Vector3, 3> cameraTargetOffsets{Vector3(0, 2.2f, 2.5f), Vector3(0, 1.35f, 3.36f), Vector3(0, 1.45f, 5.3f)};
  float oldFov = 70;
  Vector3 oldCamSourceOffset{0, 8.5f, -4.5f};
  Vector3 oldCamTargetOffset{0, 0.9f, 5.3f};
  Vector3 testTurboSourceOffset{0, 6, -2}, testTurboTargetOffset{0, 2.6f, 2.5f};
  Vector3 testNewTurboSourceOffset{0, 5.8f, -4}, testNewTurboTargetOffset{0, 2.1f, 2.5f};
  Vector3 testNewFinalSourceOffset{-6.5f, 5, -5.5f}, testNewFinalTargetOffset{-4.5f, 1.7f, 0};
};
