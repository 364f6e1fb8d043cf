#pragma once

#include "engine/animation/animation.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/tween_system.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "support/test_world.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::testing {

/// A coloured thing with a few animatable fields, that writes down the messages it hears.
class ClipSwatch : public Component {
  TORVANE_COMPONENT(ClipSwatch, Component)

 public:
  static void Describe(TypeInfo<ClipSwatch>& type);

  Color color{1, 1, 1, 1};
  bool lit = false;
  float glow = 0;
  Vec3 offset{0};

  void OnHalfway(std::string_view who) { heard.push_back("OnHalfway " + std::string(who)); }
  void OnBeat(int count) { heard.push_back("OnBeat " + std::to_string(count)); }
  void OnMark() {
    heard.push_back("OnMark");
    if (onMark) onMark();
  }

  std::vector<std::string> heard;
  std::function<void()> onMark;
};

/// A world with the animation and tween systems, stepped at 20 frames a second so that clip times fall between
/// frames and not on them.
class AnimatedWorld : public TestWorld {
 public:
  static constexpr double kFrame = 0.05;

  AnimatedWorld() : TestWorld(SourceFolder() + "/tests/data") {
    world->SetAnimation(&world->AddSystem(std::make_unique<AnimationSystem>()));
    world->SetTweens(&world->AddSystem(std::make_unique<TweenSystem>()));
  }

  void Seconds(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5), kFrame); }
  TweenSystem& Tweens() { return *world->Tweens(); }

  /// The source tree: TORVANE_SOURCE, or the nearest folder above the working one that holds tests/data.
  static std::string SourceFolder() {
    if (const char* source = std::getenv("TORVANE_SOURCE")) return source;
    std::error_code error;
    for (auto folder = std::filesystem::current_path(error); !folder.empty(); folder = folder.parent_path()) {
      if (std::filesystem::exists(folder / "tests/data/clips", error)) return folder.string();
      if (folder == folder.parent_path()) break;
    }
    return ".";
  }
};

}  // namespace engine::testing
