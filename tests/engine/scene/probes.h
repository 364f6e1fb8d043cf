#pragma once

#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::testing {

/// Every step and message a Probe hears, as "name:event" lines, in order.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

enum class Lane { Left, Centre, Right };
constexpr EnumEntry<Lane> kLaneNames[] = {{Lane::Left, "Left"}, {Lane::Centre, "Centre"}, {Lane::Right, "Right"}};
constexpr std::span<const EnumEntry<Lane>> EnumNamesOf(Lane) { return kLaneNames; }

struct Timer {
  TORVANE_RECORD(Timer)
  std::string id;
  float remaining = 0;
  static void Describe(TypeInfo<Timer>& type) { type.Field("id", &Timer::id).Field("remaining", &Timer::remaining); }
};

/// A component that writes down what happens to it. `onCreate` and friends let a test act from inside a step.
class Probe : public Component {
  TORVANE_COMPONENT(Probe, Component)

 public:
  static void Describe(TypeInfo<Probe>& type);

  void OnCreate() {
    Note("create");
    Run(onCreate);
  }
  void OnEnable() {
    Note("enable");
    Run(onEnable);
  }
  void OnDisable() { Note("disable"); }
  void OnBegin() { Note("begin"); }
  void OnFixedStep() { ++fixedSteps; }
  void OnFrame() { ++frames; }
  void OnDestroy() { Note("destroy"); }

  void Ping() { Note("Ping"); }
  void Count(int value) { Note("Count " + std::to_string(value)); }
  void Steer(Lane lane) { Note(std::string("Steer ") + std::string(EnumName(lane))); }
  void Scale(float value) { Note("Scale " + std::to_string(static_cast<int>(value * 10))); }
  void Expired(const Timer& timer) { Note("Expired " + timer.id); }
  void Pressed(Probe* sender) { Note("Pressed by " + sender->GetNode()->GetName()); }
  Routine Blink();

  void Note(const std::string& event) { Journal().push_back(GetNode()->GetName() + ":" + event); }
  void Run(const std::function<void(Probe&)>& action) {
    if (action) action(*this);
  }

  std::function<void(Probe&)> onCreate;
  std::function<void(Probe&)> onEnable;
  int fixedSteps = 0;
  int frames = 0;
  float speed = 1;
  Ref<Probe> partner;
};

/// A derived probe, for look-ups by base type and for handlers that a derived type replaces.
class LoudProbe : public Probe {
  TORVANE_COMPONENT(LoudProbe, Probe)

 public:
  static void Describe(TypeInfo<LoudProbe>& type);
  void Ping() { Note("PING"); }
};

}  // namespace engine::testing
