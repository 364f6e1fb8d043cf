#include "app/engine_setup.h"

#include "app/game_services.h"

#include "engine/animation/animation_system.h"
#include "engine/animation/tween_system.h"
#include "engine/audio/audio_system.h"
#include "engine/base/log.h"
#include "engine/input/input_system.h"
#include "engine/io/data_folder_lock.h"
#include "engine/io/preferences.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/render/graphics_context.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/scene/world.h"
#include "platform/local_device.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <fmt/format.h>

#include <optional>

namespace app {

namespace {
/// The whole mix, 2 dB down.
constexpr float kMasterVolume = 0.5f;

/// The interface is laid out for a screen 640 pixels high (the UI manager's base height), and its atlases are baked
/// at two pixels for each of those. On a screen no higher, a screen pixel covers two of their texels or more each
/// way: they go to the GPU at half their size, which looks the same and takes a quarter of the memory.
constexpr int kHalvedAtlasesUpToHeight = 640;

void ChooseAtlasSize(int screenHeight) { engine::Texture::HalveOnUpload(screenHeight <= kHalvedAtlasesUpToHeight); }
}  // namespace

/// What the World does not own itself: the data folder's lock, the preferences, the device and the drawing context.
struct Engine::Parts {
  std::optional<engine::DataFolderLock> lock;
  std::optional<engine::Preferences> preferences;
  std::unique_ptr<platform::LocalDevice> device;
  std::unique_ptr<engine::GraphicsContext> graphics;
  engine::RenderSystem* render = nullptr;
  engine::InputSystem* input = nullptr;
  // Last, so that it goes first: the game lets go of the services above before they close.
  std::unique_ptr<GameServices> game;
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
    // Either failure is already one line that says what to do.
    auto graphics =
        options.display == Display::Window
            ? engine::GraphicsContext::CreateWindow({.width = options.size.width,
                                                     .height = options.size.height,
                                                     .fullScreen = options.fullScreen,
                                                     .iconFile = options.contentFolder + "/icons/torvane.png"})
            : engine::GraphicsContext::CreateOffscreen(options.size.width, options.size.height);
    if (!graphics) return Made::Failure(graphics.Error());
    parts->graphics = std::move(*graphics);
    ChooseAtlasSize(parts->graphics->Size().y);
  }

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
  // A desktop is taken to be online when an address is set; without one, nothing is ever requested.
  device.networkAllowed = !options.online.contentServerAddress.empty() || !options.online.timeServiceAddress.empty();
  if (options.display == Display::Window) {
    device.applyKeepScreenOn = [](bool on) { on ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver(); };
  }
  made->parts_->device = std::make_unique<platform::LocalDevice>(std::move(device));

  // The systems, in the order the frame runs them.
  Parts& own = *made->parts_;
  own.input = &world.AddSystem(std::make_unique<engine::InputSystem>());
  world.SetInput(own.input);
  const PixelSize screen = made->ScreenSize();
  own.input->SetScreenSize(screen.width > 0 ? screen.width : options.size.width,
                           screen.height > 0 ? screen.height : options.size.height);
  world.SetPhysics(&world.AddSystem(std::make_unique<engine::PhysicsWorld>(world)));
  world.SetPhysics2D(&world.AddSystem(std::make_unique<engine::Physics2D>(world)));
  world.SetTweens(&world.AddSystem(std::make_unique<engine::TweenSystem>()));
  world.SetAnimation(&world.AddSystem(std::make_unique<engine::AnimationSystem>()));
  // Without a device the sound system warns and keeps time silently.
  engine::AudioOutput output = engine::AudioOutput::None;
  if (options.recordSound) {
    output = engine::AudioOutput::Loopback;
  } else if (options.soundDevice) {
    output = engine::AudioOutput::Device;
  }
  engine::AudioSystem& audio = engine::AudioSystem::Install(world, {.output = output});
  // Every sound is baked to one loudness with its peaks under full scale, so several at once (a pile-up of
  // explosions over a line and a checkpoint) can add up past it; this much headroom keeps the busiest moments of a
  // run under the output limiter.
  audio.SetMasterVolume(kMasterVolume);
  if (own.graphics) {
    own.render = &world.AddSystem(std::make_unique<engine::RenderSystem>(world, *own.graphics));
    world.SetRender(own.render);
  }
  own.game = std::make_unique<GameServices>(world, *own.preferences, *own.device, options.online, options.dataFolder);
  return made;
}

engine::Preferences& Engine::GetPreferences() { return *parts_->preferences; }

platform::Device& Engine::GetDevice() { return *parts_->device; }

bool Engine::Draws() const { return parts_->graphics != nullptr; }

PixelSize Engine::ScreenSize() const {
  if (!parts_->graphics) return {};
  const engine::IVec2 size = parts_->graphics->Size();
  return {size.x, size.y};
}

void Engine::WindowResized(PixelSize size) {
  if (parts_->graphics) {
    parts_->graphics->RefreshSize();
    size = ScreenSize();
    ChooseAtlasSize(size.height);
  }
  parts_->input->SetScreenSize(size.width, size.height);
}

void Engine::FinishDrawing() {
  if (parts_->graphics) glFinish();
}

engine::Status Engine::ReadScreen(engine::Image& picture) {
  if (!parts_->render) return engine::Status::Failure("nothing is drawn: the game runs without drawing");
  picture = parts_->render->ReadPixels();
  if (picture.Empty()) return engine::Status::Failure("the screen could not be read");
  return {};
}

engine::Status Engine::SaveScreen(const std::string& pngPath) {
  engine::Image picture;
  if (auto read = ReadScreen(picture); !read) return read;
  return picture.WritePng(pngPath);
}

DrawCounts Engine::LastFrameDraws() const {
  if (!parts_->render) return {};
  const engine::FrameStats& stats = parts_->render->LastFrame();
  return {stats.drawCalls, stats.triangles, stats.contactShadows, stats.cachedDraws};
}

}  // namespace app
