#include "app/engine_setup.h"

#include "app/png_file.h"
#include "engine/audio/audio_system.h"
#include "engine/base/log.h"
#include "engine/io/data_folder_lock.h"
#include "engine/io/preferences.h"
#include "engine/scene/world.h"
#include "platform/local_device.h"

#include <fmt/format.h>

#include <optional>

namespace app {

/// What the World does not own itself: the drawing context, the sound device, the data folder's lock.
struct Engine::Parts {
  std::optional<engine::DataFolderLock> lock;
  std::optional<engine::Preferences> preferences;
  std::unique_ptr<platform::LocalDevice> device;
  // TODO(render): std::unique_ptr<engine::GraphicsContext> graphics, made by CreateWindow or CreateOffscreen.
  Display display = Display::None;
};

Engine::Engine(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

Engine::~Engine() {
  world_.reset();
  parts_.reset();
}

engine::Result<std::unique_ptr<Engine>> Engine::Create(const EngineOptions& options) {
  using Made = engine::Result<std::unique_ptr<Engine>>;
  auto parts = std::make_unique<Parts>();
  auto lock = engine::DataFolderLock::Acquire(options.dataFolder);
  if (!lock) return Made::Failure(lock.Error());
  parts->lock.emplace(std::move(*lock));
  auto preferences = engine::Preferences::Open(options.dataFolder + "/preferences.db");
  if (!preferences) return Made::Failure(preferences.Error());
  parts->preferences.emplace(std::move(*preferences));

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
  engine::World& world = *made->world_;

  platform::LocalDeviceSettings device;
  device.dataFolder = options.dataFolder;
  device.applicationVersion = GameVersion();
  device.language = options.language;
  device.clock = &world.GetWallClock();
  made->parts_->device = std::make_unique<platform::LocalDevice>(std::move(device));

  // The systems, in the order the frame runs them.
  // TODO(anim): InputSystem (world.SetInput), then TweenSystem and AnimationSystem.
  // TODO(physics): PhysicsWorld and Physics2D (world.SetPhysics, SetPhysics2D).
  // Without a device the sound system warns and keeps time silently.
  engine::AudioSystem::Install(
      world, {.output = options.soundDevice ? engine::AudioOutput::Device : engine::AudioOutput::None});
  // TODO(render): RenderSystem on the graphics context (world.SetRender).
  return made;
}

engine::Result<std::shared_ptr<engine::SceneLoad>> Engine::LoadScene(const std::string& name) {
  // TODO(loader): return world_->LoadScene(name), once the scene loader is part of the engine.
  return engine::Result<std::shared_ptr<engine::SceneLoad>>::Failure(
      fmt::format("cannot load the scene \"{}\": this build has no scene loader yet", name));
}

engine::Preferences& Engine::GetPreferences() { return *parts_->preferences; }

platform::Device& Engine::GetDevice() { return *parts_->device; }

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
