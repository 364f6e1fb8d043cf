#pragma once

#include "engine/animation/animation_system.h"
#include "engine/input/input_system.h"
#include "engine/scene/node.h"
#include "game/core/time_manager.h"
#include "game/core/time_source.h"
#include "game/ui/manager/ui_manager.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class Physics2D;
}

// The fixture's pieces that touch the 2D physics live in ui_fixture.cpp: its header and the renderer's both define
// engine::Bounds, so no file may include both.
namespace ui_testing {

using engine::Vec2;
using engine::Vec3;

/// Writes every signal it hears into a journal as "object:what", the object being the one the signal carries.
class Journal final : public engine::Component {
  TORVANE_COMPONENT(Journal, engine::Component)

 public:
  static void Describe(engine::TypeInfo<Journal>& type) {
    type.Handler("Pressed", &Journal::Pressed)
        .Handler("Released", &Journal::Released)
        .Handler("ReleasedOutside", &Journal::ReleasedOutside)
        .Handler("Over", &Journal::Over)
        .Handler("Out", &Journal::Out)
        .Handler("Enabled", &Journal::Enabled)
        .Handler("Disabled", &Journal::Disabled)
        .Handler("Shown", &Journal::Shown)
        .Handler("Hidden", &Journal::Hidden)
        .Handler("Removed", &Journal::Removed)
        .Handler("Entered", &Journal::Entered)
        .Handler("Exited", &Journal::Exited)
        .Handler("Played", &Journal::Played)
        .Handler("Ended", &Journal::Ended)
        .Handler("Changed", &Journal::Changed);
  }
  void Pressed(engine::Component* c) { Note(c, "pressed"); }
  void Released(engine::Component* c) { Note(c, "released"); }
  void ReleasedOutside(engine::Component* c) { Note(c, "released-outside"); }
  void Over(engine::Component* c) { Note(c, "over"); }
  void Out(engine::Component* c) { Note(c, "out"); }
  void Enabled(engine::Component* c) { Note(c, "enabled"); }
  void Disabled(engine::Component* c) { Note(c, "disabled"); }
  void Shown(engine::Component* c) { Note(c, "shown"); }
  void Hidden(engine::Component* c) { Note(c, "hidden"); }
  void Removed(engine::Component* c) { Note(c, "removed"); }
  void Entered(engine::Component* c) { Note(c, "entered"); }
  void Exited(engine::Component* c) { Note(c, "exited"); }
  void Played(engine::Component* c) { Note(c, "played"); }
  void Ended(engine::Component* c) { Note(c, "ended"); }
  void Changed(engine::Component* c) { Note(c, "changed"); }

  std::vector<std::string> lines;
  /// Takes what was written so far.
  std::vector<std::string> Take() { return std::exchange(lines, {}); }

 private:
  void Note(engine::Component* c, const char* what) {
    lines.push_back((c ? c->GetNode()->GetName() : std::string("?")) + ":" + what);
  }
};

/// The source tree: TORVANE_SOURCE, or the nearest folder above the working one that holds tests/data/ui.
inline std::string SourceFolder() {
  if (const char* source = std::getenv("TORVANE_SOURCE")) return source;
  std::error_code error;
  for (auto folder = std::filesystem::current_path(error); !folder.empty(); folder = folder.parent_path()) {
    if (std::filesystem::exists(folder / "tests/data/ui", error)) return folder.string();
    if (folder == folder.parent_path()) break;
  }
  return std::filesystem::current_path(error).string();
}

/// The folder the tests read content from: the baked content (sprites, fonts, the kit's prefabs) with the test
/// scenes of tests/data/ui beside it as "ui/".
inline std::string UITestContent() {
  static const std::string folder = [] {
    std::string source = SourceFolder();
    std::string baked =
        std::getenv("TORVANE_CONTENT") ? std::getenv("TORVANE_CONTENT") : source + "/build/release/content";
    const auto made = std::filesystem::temp_directory_path() / ("torvane-ui-" + std::to_string(::getpid()));
    std::error_code error;
    // A folder left by an earlier process of the same number may link another tree: start afresh.
    std::filesystem::remove_all(made, error);
    std::filesystem::create_directories(made);
    for (const char* part : {"sprites", "fonts", "prefabs"}) {
      std::filesystem::create_directory_symlink(std::filesystem::path(baked) / part, made / part, error);
    }
    std::filesystem::create_directory_symlink(std::filesystem::path(source) / "tests/data/ui", made / "ui", error);
    return made.string();
  }();
  return folder;
}

/// A world with input, touch areas, animation, the clocks and a UI manager at the origin (100 design pixels a unit,
/// so the default 960 x 640 screen is 9.6 x 6.4 units). Pixels are counted from the bottom left.
class UITest : public ::testing::Test {
 protected:
  static constexpr int kUILayer = 5;

  UITest();
  ~UITest() override { UIManager::ResetInstance(); }

  /// The manager, made once the test has had its say on the settings.
  UIManager* Manager(float pixelsPerUnit = 100) {
    if (manager) return manager;
    engine::Node* node = world->CreateNode("UIManager");
    node->SetActive(false);
    node->SetLayer(kUILayer);
    manager = node->Add<UIManager>();
    manager->pixelsPerUnit = pixelsPerUnit;
    node->SetActive(true);
    return manager;
  }

  /// A world point of a screen pixel at 100 pixels a unit on the default screen.
  static Vec3 World(Vec2 pixel) { return Vec3((pixel.x - 480) / 100, (pixel.y - 320) / 100, 0); }

  /// A button of `size` pixels centred on `pixel`, with a child per look: "Up" (normal and hover), "Down"
  /// (pressed) and "Off" (disabled).
  UIButton* AddButton(const std::string& name, Vec2 pixel, Vec2 size = Vec2(100, 60), engine::Node* parent = nullptr,
                      int inputLayer = 0);

  void Listen(UIButton& button) {
    engine::Node* to = journal->GetNode();
    button.onPressedEvent.AddTarget(to, "Pressed");
    button.onReleaseEvent.AddTarget(to, "Released");
    button.onReleaseOutsideEvent.AddTarget(to, "ReleasedOutside");
    button.onMouseOverEvent.AddTarget(to, "Over");
    button.onMouseOutEvent.AddTarget(to, "Out");
    button.onEnableEvent.AddTarget(to, "Enabled");
    button.onDisableEvent.AddTarget(to, "Disabled");
  }

  /// A finger going down this frame and coming up in the next.
  void Tap(Vec2 pixel, int finger = 0) {
    input->PressTouch(finger, pixel);
    world.Step();
    input->ReleaseTouch(finger, pixel);
    world.Step();
  }

  bool GamePaused() const { return TimeManager::Instance()->MasterSource()->IsPaused(); }

  engine::testing::TestWorld world;
  engine::Physics2D* physics = nullptr;
  engine::InputSystem* input = nullptr;
  Journal* journal = nullptr;
  UIManager* manager = nullptr;
};

}  // namespace ui_testing
