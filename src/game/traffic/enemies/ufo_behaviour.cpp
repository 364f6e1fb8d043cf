/*
 * Sways the UFO and runs its tractor beam. UfoBehaviour sets its node's tilt and height at each
 * fixed step from one growing clock. UfoTrigger works on a shared list of held cars: entering the
 * beam adds a car and tells it that it is trapped, each frame lifts and shrinks the listed cars,
 * and OnExitFromUfo takes a swallowed car off and pulses the parent node. Cars are matched by node
 * pointer, so OnExitFromUfo needs the very node that entered.
 */
#include "game/traffic/enemies/ufo_behaviour.h"

#include "engine/physics/collider.h"
#include "engine/scene/frame_time.h"
#include "engine/scene/node.h"
#include "engine/scene/type_info.h"
#include "game/audio/torvane_sounds.h"
#include "game/core/math/kvx_easing.h"
#include "game/traffic/opponents/road_layers.h"

#include <algorithm>
#include <cmath>

TORVANE_REGISTER(UfoBehaviour);

void UfoBehaviour::Describe(engine::TypeInfo<UfoBehaviour>& type) {
  type.Field("zMaxAngle", &UfoBehaviour::zMaxAngle)
      .Field("xMaxAngle", &UfoBehaviour::xMaxAngle)
      .Field("zRotationSpeed", &UfoBehaviour::zRotationSpeed)
      .Field("xRotationSpeed", &UfoBehaviour::xRotationSpeed)
      .Field("yMaxHeightFactor", &UfoBehaviour::yMaxHeightFactor)
      .Field("yMaxHeightSpeed", &UfoBehaviour::yMaxHeightSpeed);
}

void UfoBehaviour::OnFixedStep() {
  const float t = Time().Delta();
  startFlyingTime += t;
  GetNode()->SetLocalEulerAngles({xMaxAngle * std::sin(startFlyingTime * xRotationSpeed), 0,
                                  zMaxAngle * std::sin(startFlyingTime * zRotationSpeed)});
  engine::Vec3 position = GetNode()->LocalPosition();
  // The sine is added up as a speed, so the bob's height is its integral: with 0.8 and 4 the node
  // moves between its start and about 2 * 0.8 / 4 = 0.4 units above it.
  position.y += t * yMaxHeightFactor * std::sin(startFlyingTime * yMaxHeightSpeed);
  GetNode()->SetLocalPosition(position);
}

// ---- the beam ----

TORVANE_REGISTER(UfoTrigger);

namespace {
const engine::Name kTrafficTag("Traffic");
const engine::Name kPoliceTag("Police");
const engine::Name kPulse("Pulse");
// `TorvaneSingleRunMissions::MissionType::DestroyCarsWithUfo`.
constexpr int kMissionDestroyCarsWithUfo = 61;
constexpr float kPulseGrowSeconds = 0.15f;
// The settling takes 0.75 s, so a whole pulse lasts 0.9 s.
constexpr float kPulseSettleSeconds = 5 * kPulseGrowSeconds;
constexpr float kPulseGrowth = 0.3f;
}  // namespace

void UfoTrigger::Describe(engine::TypeInfo<UfoTrigger>& type) {
  type.Field("upSpeed", &UfoTrigger::upSpeed)
      .Field("scaleSpeed", &UfoTrigger::scaleSpeed)
      .Handler("OnExitFromUfo", &UfoTrigger::OnExitFromUfo)
      .Handler("OnFlyingEnded", &UfoTrigger::OnFlyingEnded);
}

void UfoTrigger::OnTriggerEnter(engine::Collider& other) {
  engine::Node* node = other.GetNode();
  if (node->Tag() != kTrafficTag && node->Tag() != kPoliceTag) return;
  // A car already held is skipped, so a second enter event neither counts twice for the mission
  // nor plays the sound again.
  const bool held = std::any_of(carInsideCone.begin(), carInsideCone.end(),
                                [node](const engine::Ref<engine::Node>& each) { return each.Get() == node; });
  if (held) return;
  carInsideCone.emplace_back(node);
  if (TorvaneSounds* sounds = TorvaneSounds::Instance()) {
    sounds->PlayGeneralGameSound(TorvaneSounds::GeneralGameSounds::UfoTractorBeam);
  }
  torvane::traffic::BroadcastToLevel("OnGenericMissionEvent", engine::Arg(kMissionDestroyCarsWithUfo));
  node->Send(engine::Name("OnTrappedByUfo"));
}

void UfoTrigger::OnFrame() {
  // Lifted by the physics step's length each frame, as the beam is drawn once per frame.
  const float step = Time().FixedDelta();
  const engine::Vec3 beam = GetNode()->Position();
  for (const engine::Ref<engine::Node>& each : carInsideCone) {
    engine::Node* car = each.Get();
    // Cars that are gone or inactive are passed over but stay listed, and still count in
    // HeldCount, until OnExitFromUfo or OnFlyingEnded removes them.
    if (!car || !car->ActiveInHierarchy()) continue;
    const engine::Vec3 position = car->Position();
    // Taking x and z from the beam keeps the car under a moving UFO; its own height is what grows.
    car->SetPosition({beam.x, position.y + upSpeed * step, beam.z});
    const engine::Vec3 scale = car->LocalScale() - engine::Vec3(scaleSpeed * step);
    // The floor of 0.01 keeps the scale from reaching zero or turning negative, which would mirror
    // the car.
    car->SetLocalScale(glm::max(scale, engine::Vec3(0.01f)));
  }
}

void UfoTrigger::OnExitFromUfo(engine::Node* car) {
  // The running pulse is stopped first so that two routines never write the body's scale at once.
  StopRoutine(kPulse);
  StartRoutine(Pulse(), kPulse);
  std::erase_if(carInsideCone, [car](const engine::Ref<engine::Node>& each) { return !each || each.Get() == car; });
}

engine::Routine UfoTrigger::Pulse() {
  engine::Node* body = GetNode()->Parent();
  if (!body) co_return;
  using KVX::Math::KVXEasing;
  const float start = torvane::traffic::MasterTotalTime();
  for (;;) {
    const float elapsed = torvane::traffic::MasterTotalTime() - start;
    if (elapsed >= kPulseGrowSeconds + kPulseSettleSeconds) break;
    const float scale = elapsed < kPulseGrowSeconds
                            ? KVXEasing::EaseInSine(elapsed, 1, kPulseGrowth, kPulseGrowSeconds)
                            : KVXEasing::EaseOutElastic(elapsed - kPulseGrowSeconds, 1 + kPulseGrowth, -kPulseGrowth,
                                                        kPulseSettleSeconds);
    body->SetLocalScale(engine::Vec3(scale));
    co_await engine::NextFrame();
  }
  // Ends on exactly 1, as the last frame drawn inside the loop may fall short of the curve's end.
  body->SetLocalScale(engine::Vec3(1));
}
