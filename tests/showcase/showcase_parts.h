#pragma once

// The showcase scene's own components: what drives its traffic, follows it with the camera, loops its road, counts
// its gate and answers its button. Header-only, so that the tests and the benchmarks share one definition.

#include "engine/animation/tween_system.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/type_info.h"
#include "engine/scene/world.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

namespace showcase {

using namespace engine;

inline constexpr std::array<float, 5> kLanes{-6.475f, -3.2375f, 0.0f, 3.2375f, 6.475f};

/// Writes "<prefix> <count>" into a text without allocating once the string has grown to fit.
inline void ShowCount(TextMesh* label, std::string_view prefix, int count) {
  if (!label) return;
  std::array<char, 32> buffer;
  const auto written = fmt::format_to_n(buffer.data(), buffer.size(), "{} {}", prefix, count);
  label->text.assign(buffer.data(), written.out);
}

/// Keeps its object level with the target's z, so that a camera rig or the verges travel with the player.
class ChaseRig final : public Component {
  TORVANE_COMPONENT(ChaseRig, engine::Component)

 public:
  static void Describe(TypeInfo<ChaseRig>& type) { type.Field("target", &ChaseRig::target); }
  void OnLateFrame() {
    if (Node* followed = target.Get()) GetNode()->SetPosition(Vec3(0, 0, followed->Position().z));
  }

  Ref<Node> target;
};

/// Moves each child of its object `span` units ahead once it lies `behind` units behind the followed object: road
/// tiles, coins and the gate come round again, so the scene runs for as long as a benchmark wants.
class Recycle final : public Component {
  TORVANE_COMPONENT(Recycle, engine::Component)

 public:
  static void Describe(TypeInfo<Recycle>& type) {
    type.Field("follow", &Recycle::follow).Field("behind", &Recycle::behind).Field("span", &Recycle::span);
  }
  void OnLateFrame() {
    Node* followed = follow.Get();
    if (!followed) return;
    const float limit = followed->Position().z - behind;
    for (Node* child : GetNode()->Children()) {
      const Vec3 position = child->Position();
      if (position.z < limit) child->SetPosition(position + Vec3(0, 0, span));
    }
  }

  Ref<Node> follow;
  float behind = 15;
  float span = 160;
};

/// Grass on both sides of the road, built in code: two lit planes of `color`, each `width` wide and `length` long,
/// from the road's edges outwards.
class Verges final : public Component {
  TORVANE_COMPONENT(Verges, engine::Component)

 public:
  static void Describe(TypeInfo<Verges>& type) {
    type.Field("color", &Verges::color)
        .Field("roadWidth", &Verges::roadWidth)
        .Field("width", &Verges::width)
        .Field("length", &Verges::length);
  }
  void OnCreate() {
    auto mesh = std::make_shared<Mesh>();
    const float offset = roadWidth / 2 + width / 2;
    for (float side : {-1.0f, 1.0f}) {
      mesh->AddPlane(Vec3(side * offset, -0.02f, length / 2 - 20), Vec2(width, length), color);
      // A darker band along the kerb, where the grass meets the road.
      mesh->AddPlane(Vec3(side * (roadWidth / 2 + 0.6f), -0.01f, length / 2 - 20), Vec2(1.2f, length),
                     Color(color.r * 0.7f, color.g * 0.7f, color.b * 0.7f));
    }
    mesh->Changed();
    auto* renderer = GetNode()->Add<MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->materials = {std::make_shared<Material>()};
  }

  Color color{0.42f, 0.68f, 0.3f, 1};
  float roadWidth = 17.5f;
  float width = 60;
  float length = 200;
};

/// Counts the objects that drive through its trigger and shows the count.
class GateCounter final : public Component {
  TORVANE_COMPONENT(GateCounter, engine::Component)

 public:
  static void Describe(TypeInfo<GateCounter>& type) {
    type.Field("label", &GateCounter::label).Field("chime", &GateCounter::chime);
  }
  void OnCreate() { ShowCount(label.Get(), "GATE", passes); }
  void OnTriggerEnter(Collider& /*other*/) {
    ++passes;
    ShowCount(label.Get(), "GATE", passes);
    if (auto* source = Get<AudioSource>(); source && chime) source->PlayOneShot(chime, 0.6f);
  }

  Ref<TextMesh> label;
  std::shared_ptr<AudioClip> chime;
  int passes = 0;
};

/// A sprite button: pressed by a touch that begins over it, released when that touch ends. A press swaps in the
/// pressed sprite, clicks, and sends `message` to `target`. While idle it breathes with a ping-pong scale tween.
class ShowcaseButton final : public Component {
  TORVANE_COMPONENT(ShowcaseButton, engine::Component)

 public:
  static void Describe(TypeInfo<ShowcaseButton>& type) {
    type.Field("uiCamera", &ShowcaseButton::uiCamera)
        .Field("pressedSprite", &ShowcaseButton::pressedSprite)
        .Field("click", &ShowcaseButton::click)
        .Field("target", &ShowcaseButton::target)
        .Field("message", &ShowcaseButton::message)
        .Field("breathe", &ShowcaseButton::breathe);
  }
  void OnCreate() {
    renderer_ = Get<SpriteRenderer>();
    if (renderer_) idleSprite_ = renderer_->sprite;
  }
  void OnBegin() {
    if (TweenSystem* tweens = GetWorld().Tweens()) {
      tweens->Scale(*GetNode(), Vec3(breathe), 0.6f,
                    {.ease = Ease::InOutSine, .loop = TweenLoop::PingPong, .owner = this});
    }
  }
  void OnFrame() {
    InputSystem* input = GetWorld().Input();
    Camera* camera = uiCamera.Get();
    if (!input || !camera || !renderer_) return;
    for (const Touch& touch : input->Touches()) {
      if (touch.phase == TouchPhase::Began && finger_ < 0 && Covers(*camera, touch.position)) Press(touch.fingerId);
      if (touch.fingerId == finger_ && (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled)) {
        Release();
      }
    }
  }

  bool Pressed() const { return finger_ >= 0; }

  Ref<Camera> uiCamera;
  std::shared_ptr<Sprite> pressedSprite;
  std::shared_ptr<AudioClip> click;
  Ref<Node> target;
  std::string message = "OnBoost";
  float breathe = 1.05f;
  int presses = 0;

 private:
  bool Covers(const Camera& camera, Vec2 screen) const {
    const Vec3 point = camera.ScreenToWorldPoint(Vec3(screen, 0));
    const engine::Bounds box = renderer_->WorldBounds();
    return point.x >= box.min.x && point.x <= box.max.x && point.y >= box.min.y && point.y <= box.max.y;
  }
  void Press(int finger) {
    finger_ = finger;
    ++presses;
    if (pressedSprite) renderer_->sprite = pressedSprite;
    if (auto* source = Get<AudioSource>(); source && click) source->PlayOneShot(click);
    if (Node* receiver = target.Get()) receiver->Send(Name(message));
  }
  void Release() {
    finger_ = -1;
    renderer_->sprite = idleSprite_;
  }

  SpriteRenderer* renderer_ = nullptr;
  std::shared_ptr<Sprite> idleSprite_;
  int finger_ = -1;
};

class ShowcaseDriver;

/// One car of the showcase: the lane it holds and how far ahead of the player it cruises. Its contacts with other
/// cars go to the driver.
class ShowcaseCar final : public Component {
  TORVANE_COMPONENT(ShowcaseCar, engine::Component)

 public:
  static void Describe(TypeInfo<ShowcaseCar>& type) {
    type.Field("lane", &ShowcaseCar::lane).Field("ahead", &ShowcaseCar::ahead);
  }
  void OnCreate() { body = Get<Rigidbody>(); }
  inline void OnContactEnter(const Contact& contact);

  int lane = 2;
  float ahead = 0;
  Rigidbody* body = nullptr;
  ShowcaseDriver* driver = nullptr;
};

/// Drives every ShowcaseCar below it with forces: along z toward its cruising place ahead of the player, across
/// toward its lane, and about y toward the way it is going. At a steady beat one car, drawn from the world's random
/// numbers, moves to a neighbouring lane, often into another car: the hits are counted, spark and crash.
class ShowcaseDriver final : public Component {
  TORVANE_COMPONENT(ShowcaseDriver, engine::Component)

 public:
  static void Describe(TypeInfo<ShowcaseDriver>& type) {
    type.Field("player", &ShowcaseDriver::player)
        .Field("cruise", &ShowcaseDriver::cruise)
        .Field("laneChangeEvery", &ShowcaseDriver::laneChangeEvery)
        .Field("boostSpeed", &ShowcaseDriver::boostSpeed)
        .Field("boostTime", &ShowcaseDriver::boostTime)
        .Field("label", &ShowcaseDriver::label)
        .Field("sparks", &ShowcaseDriver::sparks)
        .Field("crash", &ShowcaseDriver::crash)
        .Handler("OnBoost", &ShowcaseDriver::OnBoost);
  }
  void OnCreate() {
    GetNode()->GetAllInChildren(cars_);
    for (ShowcaseCar* car : cars_) car->driver = this;
    ShowCount(label.Get(), "HITS", hits);
  }
  void OnFixedStep() {
    const float step = Time().Delta();
    ChangeLanes(step);
    boostLeft_ = std::max(0.0f, boostLeft_ - step);
    Node* lead = player.Get();
    const float leadZ = lead ? lead->Position().z : 0;
    for (ShowcaseCar* car : cars_) {
      if (car->body && car->IsActiveAndEnabled()) Steer(*car, car->GetNode() == lead, leadZ);
    }
    sinceCrash_ += step;
  }
  void OnBoost() { boostLeft_ = boostTime; }

  void Hit(const Contact& contact) {
    ++hits;
    ShowCount(label.Get(), "HITS", hits);
    if (ParticleSystem* burst = sparks.Get(); burst && contact.pointCount > 0) {
      burst->GetNode()->SetPosition(contact.points[0].point);
      burst->Emit(18);
    }
    // One crash at a time: a pile-up is one sound, not thirty.
    if (auto* source = Get<AudioSource>(); source && crash && sinceCrash_ > 0.25f) {
      source->PlayOneShot(crash, std::min(1.0f, glm::length(contact.relativeVelocity) / 8));
      sinceCrash_ = 0;
    }
  }
  bool Boosting() const { return boostLeft_ > 0; }

  Ref<Node> player;
  float cruise = 16;
  float laneChangeEvery = 0.5f;
  float boostSpeed = 8;
  float boostTime = 2;
  Ref<TextMesh> label;
  Ref<ParticleSystem> sparks;
  std::shared_ptr<AudioClip> crash;
  int hits = 0;
  int laneChanges = 0;

 private:
  // Gains of the steering springs, per second squared and per second.
  static constexpr float kLaneSpring = 5, kLaneDamping = 3.5f;
  static constexpr float kSpeedGain = 2.5f, kPlaceGain = 0.8f;
  static constexpr float kYawSpring = 20, kYawDamping = 7;
  static constexpr float kMaxHeading = 0.3f;  // radians

  void Steer(ShowcaseCar& car, bool isPlayer, float leadZ) {
    Rigidbody& body = *car.body;
    const Vec3 position = body.Position(), velocity = body.Velocity();
    const float target =
        isPlayer ? cruise + (Boosting() ? boostSpeed : 0)
                 : std::clamp(cruise + kPlaceGain * (leadZ + car.ahead - position.z), cruise * 0.6f, cruise * 1.6f);
    const float laneX = kLanes[std::clamp(car.lane, 0, 4)];
    const Vec3 push(kLaneSpring * (laneX - position.x) - kLaneDamping * velocity.x, 0,
                    kSpeedGain * (target - velocity.z));
    body.AddForce(push, ForceMode::Acceleration);
    const Vec3 forward = body.Rotation() * Vec3(0, 0, 1);
    const float yaw = std::atan2(forward.x, forward.z);
    const float heading = std::clamp(std::atan2(velocity.x, std::max(velocity.z, 4.0f)), -kMaxHeading, kMaxHeading);
    const float turn = kYawSpring * (heading - yaw) - kYawDamping * body.AngularVelocity().y;
    body.AddTorque(Vec3(0, turn, 0), ForceMode::Acceleration);
  }
  void ChangeLanes(float step) {
    sinceLaneChange_ += step;
    if (sinceLaneChange_ < laneChangeEvery || cars_.size() < 2) return;
    sinceLaneChange_ -= laneChangeEvery;
    Random& random = GetWorld().GetRandom();
    ShowcaseCar* car = cars_[random.Range(0, static_cast<int>(cars_.size()))];
    if (car->GetNode() == player.Get()) return;
    const int side = random.Range(0, 2) == 0 ? -1 : 1;
    car->lane = std::clamp(car->lane + side, 0, 4) == car->lane ? car->lane - side : car->lane + side;
    car->ahead = std::clamp(car->ahead + random.Range(-4.0f, 4.0f), 6.0f, 66.0f);
    ++laneChanges;
  }

  std::vector<ShowcaseCar*> cars_;
  float sinceLaneChange_ = 0;
  float sinceCrash_ = 1;
  float boostLeft_ = 0;
};

void ShowcaseCar::OnContactEnter(const Contact& contact) {
  // Both cars hear of a touch between them; the one made first reports it.
  if (!driver || !contact.rigidbody || !contact.collider->Get<ShowcaseCar>()) return;
  if (contact.thisCollider->Serial() < contact.collider->Serial()) driver->Hit(contact);
}

/// Registers the showcase's types with the scene loader; safe to call more than once.
inline void RegisterShowcaseParts() {
  TypeRegistry::Add(TypeOf<ShowcaseCar>());
  TypeRegistry::Add(TypeOf<ShowcaseDriver>());
  TypeRegistry::Add(TypeOf<ChaseRig>());
  TypeRegistry::Add(TypeOf<Recycle>());
  TypeRegistry::Add(TypeOf<Verges>());
  TypeRegistry::Add(TypeOf<GateCounter>());
  TypeRegistry::Add(TypeOf<ShowcaseButton>());
}

}  // namespace showcase
