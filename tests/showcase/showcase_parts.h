#pragma once

// The showcase scene's own components: what drives its traffic, follows it with the camera, loops its road, counts
// its gate and answers its button. Header-only, so that the tests and the benchmarks share one definition.

#include "engine/animation/tween_system.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input_system.h"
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

#include <array>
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
      tweens->Scale(*GetNode(), Vec3(breathe), 0.6f, {.ease = Ease::InOutSine, .loop = TweenLoop::PingPong, .owner = this});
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

/// Registers the showcase's types with the scene loader; safe to call more than once.
inline void RegisterShowcaseParts() {
  TypeRegistry::Add(TypeOf<ChaseRig>());
  TypeRegistry::Add(TypeOf<Recycle>());
  TypeRegistry::Add(TypeOf<Verges>());
  TypeRegistry::Add(TypeOf<GateCounter>());
  TypeRegistry::Add(TypeOf<ShowcaseButton>());
}

}  // namespace showcase
