#pragma once

#include "app/settings.h"
#include "engine/base/clock.h"
#include "engine/base/result.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
struct Image;
class Preferences;
class World;
}  // namespace engine

namespace platform {
class Device;
}  // namespace platform

namespace app {

/// Where the frames go.
enum class Display {
  Window,     // a real window on the desktop
  Offscreen,  // a framebuffer without any display: the driver and tests
  None,       // no drawing at all
};

struct EngineOptions {
  std::string contentFolder;
  /// Held by this engine alone: a second engine on the same folder is refused.
  std::string dataFolder;
  /// Two letters; empty: the device's.
  std::string language;
  uint64_t seed = 1;
  /// Null: the steady clock and the system's wall clock.
  std::shared_ptr<engine::FrameClock> frameClock;
  std::shared_ptr<engine::WallClock> wallClock;
  Display display = Display::Window;
  PixelSize size{960, 640};
  bool fullScreen = false;
  /// False: sound keeps time without opening a device, as in the driver and tests.
  bool soundDevice = true;
  /// Mixes the sound in step with the clock into a buffer instead of a device (the driver's recordings); takes
  /// precedence over `soundDevice`.
  bool recordSound = false;
  OnlineSettings online;
};

/// What the last frame cost the renderer.
struct DrawCounts {
  int drawCalls = 0;
  int triangles = 0;
  int contactShadows = 0;
  /// Draws that a kept picture stood in for.
  int cachedDraws = 0;
};

/// The running engine: the drawing context, if any, and the World with every system this build has. This is the one
/// place that chooses and wires them; the game, the driver and the tests all start here.
class Engine {
 public:
  /// Fails with one line that says what to do when the display or the graphics driver is unusable.
  static engine::Result<std::unique_ptr<Engine>> Create(const EngineOptions& options);
  ~Engine();
  Engine(const Engine&) = delete;

  engine::World& GetWorld() { return *world_; }
  /// The profile's preferences, in the data folder.
  engine::Preferences& GetPreferences();
  platform::Device& GetDevice();
  bool Draws() const;
  /// The drawable size in pixels; {0, 0} without drawing.
  PixelSize ScreenSize() const;
  /// Follows a change of the window's size, which the window reported; `size` counts only without drawing.
  void WindowResized(PixelSize size = {});
  /// Waits until the frame's drawing is done, so that a frame's cost includes it.
  void FinishDrawing();
  /// The last drawn frame, rows top first; a failure without drawing.
  engine::Status ReadScreen(engine::Image& picture);
  engine::Status SaveScreen(const std::string& pngPath);
  DrawCounts LastFrameDraws() const;

 private:
  struct Parts;
  explicit Engine(std::unique_ptr<Parts> parts);
  // Declared before the World so that it outlives it: the World's systems free their resources in the graphics
  // context.
  std::unique_ptr<Parts> parts_;
  std::unique_ptr<engine::World> world_;
};

}  // namespace app
