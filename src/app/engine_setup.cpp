#include "app/engine_setup.h"

#include "app/png_file.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"

#include <fmt/format.h>

#include <filesystem>
#include <system_error>

namespace app {

/// What the World does not own itself: the drawing context, the sound device, the data folder's lock.
struct Engine::Parts {
  // TODO(io): an engine::DataFolderLock on options.dataFolder, so that a second instance is refused.
  // TODO(render): std::unique_ptr<engine::GraphicsContext> graphics, made by CreateWindow or CreateOffscreen.
  // TODO(audio): the sound device, or none when options.soundDevice is false or no device opens (a warning).
  Display display = Display::None;
};

Engine::Engine(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

Engine::~Engine() {
  world_.reset();
  parts_.reset();
}

engine::Result<std::unique_ptr<Engine>> Engine::Create(const EngineOptions& options) {
  using Made = engine::Result<std::unique_ptr<Engine>>;
  std::error_code error;
  std::filesystem::create_directories(options.dataFolder, error);
  if (error) {
    return Made::Failure(fmt::format("cannot use the data folder {}: {}; choose another with --data-dir",
                                     options.dataFolder, error.message()));
  }

  auto parts = std::make_unique<Parts>();
  if (options.display != Display::None) {
    // TODO(render): engine::GraphicsContext::CreateWindow({.width, .height, .fullScreen}) or CreateOffscreen, whose
    // failure is already one line that says what to do.
    return Made::Failure(
        "this build cannot draw yet: the renderer is not part of it (the driver runs with --no-render)");
  }
  parts->display = options.display;

  engine::WorldOptions worldOptions;
  worldOptions.contentFolder = options.contentFolder;
  worldOptions.seed = options.seed;
  worldOptions.frameClock = options.frameClock;
  worldOptions.wallClock = options.wallClock;

  std::unique_ptr<Engine> made(new Engine(std::move(parts)));
  made->world_ = std::make_unique<engine::World>(std::move(worldOptions));
  // The systems, in the order the frame runs them.
  // TODO(anim): InputSystem (world.SetInput), then TweenSystem and AnimationSystem.
  // TODO(physics): PhysicsWorld and Physics2D (world.SetPhysics, SetPhysics2D).
  // TODO(audio): AudioSystem on the device opened above, or without one (world.SetAudio).
  // TODO(render): RenderSystem on the graphics context (world.SetRender).
  // TODO(io): Preferences in options.dataFolder, and the device facilities of src/platform.
  return made;
}

engine::Result<std::shared_ptr<engine::SceneLoad>> Engine::LoadScene(const std::string& name) {
  // TODO(loader): return world_->LoadScene(name), once the scene loader is part of the engine.
  return engine::Result<std::shared_ptr<engine::SceneLoad>>::Failure(
      fmt::format("cannot load the scene \"{}\": this build has no scene loader yet", name));
}

bool Engine::Draws() const { return parts_->display != Display::None; }

PixelSize Engine::ScreenSize() const {
  // TODO(render): the graphics context's drawable size.
  return {};
}

void Engine::WindowResized() {
  // TODO(render): graphics->RefreshSize(), after which the cameras follow the new size.
}

engine::Status Engine::ReadScreen(PixelSize& size, std::vector<uint8_t>& rgba) {
  if (!Draws()) return engine::Status::Failure("nothing is drawn (no renderer)");
  // TODO(render): graphics->ReadPixels into rgba at ScreenSize().
  size = ScreenSize();
  rgba.clear();
  return engine::Status::Failure("reading the screen needs the renderer");
}

engine::Status Engine::SaveScreen(const std::string& pngPath) {
  PixelSize size;
  std::vector<uint8_t> rgba;
  if (auto read = ReadScreen(size, rgba); !read) return read;
  return WritePng(pngPath, size.width, size.height, rgba);
}

DrawCounts Engine::LastFrameDraws() const {
  // TODO(render): the RenderSystem's counts of the last frame.
  return {};
}

}  // namespace app
