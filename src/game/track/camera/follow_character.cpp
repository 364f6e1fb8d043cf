/*
 * Places the chase camera at each OnFollowCharaExec step from a pivot on the road, a source offset
 * for the camera and a target offset for the point it looks at. Event handlers do not move the
 * camera directly; they set new goal offsets through StartEasing, and the exec step eases the last
 * offsets towards them. Turbo, slideshow, final and crash views share that one easing state, so
 * the latest event replaces the one in progress. Shake noise is added to the position on top, and
 * a timer started by OnDeadCamera ends the crash view.
 */
#include "game/track/camera/follow_character.h"

#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/core/math/kvx_easing.h"
#include "game/core/time_manager.h"
#include "game/run/player/interpolate_state.h"
#include "game/run/player/player_kinematics.h"
#include "game/track/level/level_root.h"

#include <algorithm>
#include <cmath>

using KVX::Math::KVXEasing;
using Vector3 = FollowCharacter::Vector3;

TORVANE_REGISTER(FollowCharacter);

namespace {

constexpr float kSpeedLag = -0.5f;        // of the car's forward speed, as the camera's lag behind the pivot
constexpr float kLagScale = 0.1f;         // of that lag in the drawn pose
constexpr float kNoiseFollowRate = 8;     // per second: how fast the jitter direction follows its random goal
constexpr float kShakeRateLimit = 300;    // strength per second
constexpr float kCrashViewLinger = 3.6f;  // seconds before the crash view asks to leave the run
const Vector3 kCrashTarget{0, 0.22f, 0};

/// A critically damped spring step of `current` toward `target`, with its velocity kept by the caller.
float SpringStep(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
  // The floor keeps the division below finite when the caller passes a zero smoothing time.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  // Approximates exp(-x) without calling it: for x = 1 it gives 1 / 2.715, about 0.368.
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  // Limits the gap the spring reacts to, and so its speed: at 300 per second and a smoothing time
  // of 0.1, a gap of 50 is treated as 30.
  const float maxChange = maxSpeed * smoothTime;
  const float change = std::clamp(current - target, -maxChange, maxChange);
  const float goal = current - change;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float next = goal + (change + temp) * decay;
  // The two tests agree once the step has passed the target from either side: going from 0 to 10,
  // a next of 10.2 becomes 10, and going from 10 to 0, a next of -0.1 becomes 0.
  if ((target - current > 0) == (next > target)) {  // never overshoot
    next = target;
    velocity = dt > 0 ? (next - target) / dt : 0;
  }
  return next;
}

/// Reads one special view's "active", "enter_speed" and "exit_speed".
void ReadView(const std::array<float, 3>& values, bool& active, float& enter, float& exit) {
  active = static_cast<int>(values[0]) == 1;
  enter = values[1];
  exit = values[2];
}

}  // namespace

void FollowCharacter::Describe(engine::TypeInfo<FollowCharacter>& type) {
  type.Field("player", &FollowCharacter::player)
      .Field("sourceOffset", &FollowCharacter::sourceOffset)
      .Field("targetOffset", &FollowCharacter::targetOffset)
      .Field("slideshowSourceOffset", &FollowCharacter::slideshowSourceOffset)
      .Field("slideshowTargetOffset", &FollowCharacter::slideshowTargetOffset)
      .Field("finalSourceOffset", &FollowCharacter::finalSourceOffset)
      .Field("finalTargetOffset", &FollowCharacter::finalTargetOffset)
      .Handler("OnFollowCharaEnter", &FollowCharacter::OnFollowCharaEnter)
      .Handler("OnFollowCharaExec", &FollowCharacter::OnFollowCharaExec)
      .Handler("OnFollowCharaExit", &FollowCharacter::OnFollowCharaExit)
      .Handler("NoFirstFrame", &FollowCharacter::NoFirstFrame)
      .Handler("OnChangePlayerCar", &FollowCharacter::OnChangePlayerCar)
      .Handler("OnTurboCameraEvent", &FollowCharacter::OnTurboCameraEvent)
      .Handler("StartShakeCamera", &FollowCharacter::StartShakeCamera)
      .Handler("StopShakeCamera", &FollowCharacter::StopShakeCamera)
      .Handler("OnSlideshowEvent", &FollowCharacter::OnSlideshowEvent)
      .Handler("OnResetCameraEvent", &FollowCharacter::OnResetCameraEvent)
      .Handler("OnFinalCameraEvent", &FollowCharacter::OnFinalCameraEvent)
      .Handler("OnReset", &FollowCharacter::OnReset)
      .Handler("OnDeadCamera", &FollowCharacter::OnDeadCamera)
      .Handler("OnResetPivot", &FollowCharacter::OnResetPivot);
}

FollowCharacter::FollowCharacter() = default;

void FollowCharacter::OnCreate() {
  kinematics = player ? player->Get<PlayerKinematics>() : nullptr;
  defaultSourceOffset = lastSourceOffset = goalSourceOffset = sourceOffset;
  defaultTargetOffset = lastTargetOffset = goalTargetOffset = targetOffset;
  currentShakeData = ShakeData{0, 0, 0};
  if (const TorvaneDataLoader* config = TorvaneDataLoader::Instance()) {
    ReadView(config->GetSlideshowData(), slideshowActive, slideshowEnterTime, slideshowExitTime);
    ReadView(config->GetTurboCameraData(), turboCameraActive, turboCameraEnterTime, turboCameraExitTime);
    ReadView(config->GetFinalCameraData(), finalCameraActive, finalCameraEnterTime, finalCameraExitTime);
  }
  // Overwrites the offsets assigned above with those of the selected camera, so cameraIndex
  // decides the opening pose.
  ChangeCamera();
}

std::string FollowCharacter::ChangeCamera() {
  // Index 0 is the old camera with its own fields, and the others are shifted by one: index 2
  // reads array entry 1 and reports "camera 2 on".
  const Vector3 source = cameraIndex == 0 ? oldCamSourceOffset : cameraSourceOffsets[cameraIndex - 1];
  const Vector3 target = cameraIndex == 0 ? oldCamTargetOffset : cameraTargetOffsets[cameraIndex - 1];
  if (auto* camera = GetNode()->Get<engine::Camera>()) camera->fieldOfView = CurrentFov();
  // Current, default, last and goal offsets change together, so the new view appears at once and
  // later events return to it.
  sourceOffset = defaultSourceOffset = lastSourceOffset = goalSourceOffset = source;
  targetOffset = defaultTargetOffset = lastTargetOffset = goalTargetOffset = target;
  return cameraIndex == 0 ? "Old camera on" : "camera " + std::to_string(cameraIndex) + " on";
}

// Easing, shake and crash timestamps are all taken from here, which keeps them comparable with the
// time read in OnFollowCharaExec. The master source is preferred, and engine time serves when
// there is none.
float FollowCharacter::Now() const {
  const TimeManager* time = TimeManager::Instance();
  if (time && time->MasterSource()) return time->MasterSource()->TotalTime();
  return static_cast<float>(Time().Time());
}

bool FollowCharacter::Paused() const {
  const TimeManager* time = TimeManager::Instance();
  return time && time->MasterSource() && time->MasterSource()->IsPaused();
}

// The last offsets are left untouched, so an ease that interrupts another continues from the pose
// on screen instead of jumping.
void FollowCharacter::StartEasing(Vector3 goalSource, Vector3 goalTarget, float duration) {
  interpolating = true;
  startEaseTime = Now();
  easeTimeDuration = duration;
  goalSourceOffset = goalSource;
  goalTargetOffset = goalTarget;
}

Vector3 FollowCharacter::EaseTo(Vector3 current, Vector3 goal, float now) {
  if (!interpolating) return goal;
  const float t = now - startEaseTime;
  // A zero duration or a late last frame ends the easing on the goal, never past it.
  if (t >= easeTimeDuration) {
    interpolating = false;
    return goal;
  }
  // The caller stores the result and passes it back as current, so the curve is applied to the
  // distance still left and not to the original one. Halfway through the duration, a step covers
  // half of what remains.
  const Vector3 change = goal - current;
  return {KVXEasing::EaseInOutQuad(t, current.x, change.x, easeTimeDuration),
          KVXEasing::EaseInOutQuad(t, current.y, change.y, easeTimeDuration),
          KVXEasing::EaseInOutQuad(t, current.z, change.z, easeTimeDuration)};
}

void FollowCharacter::OnFollowCharaEnter(float) {
  // A negative time disarms the crash timer, which OnFollowCharaExec runs only for deadTime above
  // 0.
  deadTime = -1;
  actionTaken = false;
}

void FollowCharacter::OnFollowCharaExec(float) {
  if (!player) return;
  const float dt = Time().FixedDelta();
  const float now = Now();
  // The pivot keeps to the road: the car's lane and height, in a jump or a flight, move it in the picture only.
  const Vector3 pivot(0, 0, player->Position().z);
  const engine::Rigidbody* body = kinematics ? kinematics->Body() : nullptr;
  // At a forward speed of 30 this is -15, and kLagScale reduces it to 1.5 units behind the pivot.
  // Without a rigidbody there is no lag.
  offset.z = body ? kSpeedLag * body->Velocity().z : 0;
  // Both eases of a frame read one clock: when the first ends the easing, the second already lands on its goal.
  lastSourceOffset = EaseTo(lastSourceOffset, goalSourceOffset, now);
  lastTargetOffset = EaseTo(lastTargetOffset, goalTargetOffset, now);
  const Vector3 lag = offset * kLagScale;
  // The lag shifts both the position and the look-at point, so it slides the view without turning
  // it. Noise moves only the position, so a shake swings the camera around a steady target.
  GetNode()->SetPosition(pivot + lastSourceOffset + lag + noise * noiseStrength);
  GetNode()->LookAt(pivot + lastTargetOffset + lag, Vector3::up);
  // The shake advances after the pose is set, so noise computed here shows in the next step. While
  // paused it holds its last value.
  if (!Paused() && shakeCameraActive) ShakeStep(dt, now);
  // actionTaken limits the request to one per crash, as the time condition stays true on every
  // later step.
  if (deadTime > 0 && now - deadTime > kCrashViewLinger && !actionTaken) {
    actionTaken = true;
    LevelRoot* root = LevelRoot::Instance();
    (root ? root->Root() : GetNode())->Broadcast(engine::Name("GoToOffgame"), {}, true);
  }
}

void FollowCharacter::OnChangePlayerCar() {
  player = GetWorld().FindWithTag(engine::Name("Player"));
  // The kinematics belong to the car, so they must be fetched again together with the player, or
  // the lag would follow the old car's body.
  kinematics = player ? player->Get<PlayerKinematics>() : nullptr;
}

void FollowCharacter::OnTurboCameraEvent(bool active) {
  if (!turboCameraActive) return;
  if (active) {
    const bool old = cameraIndex == 0;
    StartEasing(old ? testTurboSourceOffset : testNewTurboSourceOffset,
                old ? testTurboTargetOffset : testNewTurboTargetOffset, turboCameraEnterTime);
  } else {
    StartEasing(defaultSourceOffset, defaultTargetOffset, turboCameraExitTime);
  }
}

void FollowCharacter::StartShakeCamera(ShakeData data) {
  // A weaker shake cannot replace a running stronger one: against 0.2, a request for 0.1 is
  // dropped, while 0.2 or more restarts the timer.
  if (shakeCameraActive && data.noise < currentShakeData.noise) return;
  currentShakeData = data;
  shakeStartTime = Now();
  shakeCameraActive = true;
}

void FollowCharacter::StopShakeCamera() {
  currentShakeData = ShakeData{0, 0, 0};
  noiseStrength = 0;
  noise = Vector3::zero;
  shakeCameraActive = false;
}

void FollowCharacter::ShakeStep(float dt, float now) {
  const ShakeData& d = currentShakeData;
  if (now - shakeStartTime <= d.duration) {
    // With a smoothing time the strength ramps up by spring steps; without one it jumps straight
    // to the requested noise.
    if (d.smoothTime > 0) {
      noiseStrength = SpringStep(noiseStrength, d.noise, noiseStrengthVel, d.smoothTime, kShakeRateLimit, dt);
    } else {
      noiseStrength = d.noise;
    }
    if (noiseStrength > 0) {
      const Vector3 r = GetWorld().GetRandom().OnUnitSphere();
      // Moves part of the way to a fresh random direction, which softens the jitter: a step of
      // 0.02 s covers 0.16 of the gap.
      noise = noise + (r - noise) * (dt * kNoiseFollowRate);
    } else {
      noise = Vector3::zero;
    }
  }
  if (Now() - shakeStartTime >= d.duration) StopShakeCamera();
}

void FollowCharacter::OnSlideshowEvent() {
  if (!slideshowActive) return;
  if (defaultPosition) {
    StartEasing(slideshowSourceOffset, slideshowTargetOffset, slideshowEnterTime);
  } else {
    StartEasing(defaultSourceOffset, defaultTargetOffset, slideshowExitTime);
  }
  // The flag is shared with OnFinalCameraEvent: true means the next event enters its special view,
  // false means it returns to the default one.
  defaultPosition = !defaultPosition;
}

void FollowCharacter::OnResetCameraEvent() {
  // Makes the next slideshow or final event enter its view instead of leaving it.
  defaultPosition = true;
  sourceOffset = lastSourceOffset = defaultSourceOffset;
  targetOffset = lastTargetOffset = defaultTargetOffset;
  // The booster shop opens as the garage lets go of the camera: glide from the garage's view to the car.
  if (InterpolateState* blend = GetNode()->Get<InterpolateState>()) blend->BlendFromCurrentPose();
}

void FollowCharacter::OnFinalCameraEvent() {
  if (!finalCameraActive) return;
  const bool old = cameraIndex == 0;
  Vector3 s = old ? Vector3(finalSourceOffset) : testNewFinalSourceOffset;
  Vector3 t = old ? Vector3(finalTargetOffset) : testNewFinalTargetOffset;
  if (!playerRef) playerRef = GetWorld().FindWithTag(engine::Name("Player"));
  // The exec pivot has no sideways part, so the car's lane is added to the offsets here. It is
  // sampled once, when the event arrives.
  const Vector3 q(playerRef ? playerRef->Position().x : 0, 0, 0);
  // Mirrors the view for a car left of centre: with the car at x = -2 and a source x of 1.5, the
  // camera goes to -3.5, on the outer side again.
  if (q.x < 0) {
    s.x = -s.x;
    t.x = -t.x;
  }
  if (defaultPosition) {
    StartEasing(q + s, q + t, finalCameraEnterTime);
  } else {
    StartEasing(defaultSourceOffset, defaultTargetOffset, finalCameraExitTime);
  }
  defaultPosition = !defaultPosition;
}

void FollowCharacter::OnReset() {
  // With easing off, EaseTo returns the goals directly, so the next step snaps to whatever goals
  // are set below.
  interpolating = false;
  sourceOffset = defaultSourceOffset;
  targetOffset = defaultTargetOffset;
  // A restart during turbo or a shake must not carry their pose into the next run.
  goalSourceOffset = defaultSourceOffset;
  goalTargetOffset = defaultTargetOffset;
  StopShakeCamera();
}

void FollowCharacter::OnDeadCamera() {
  // Arms the crash timer at the moment the one-second ease begins, so the view rests on the crash
  // for about 2.6 seconds before the run is left.
  deadTime = Now();
  StartEasing(defaultSourceOffset, kCrashTarget, 1);
}
