#include "app/application.h"

#include "app/engine_setup.h"
#include "engine/base/log.h"
#include "engine/input/input_system.h"
#include "engine/input/sdl_events.h"
#include "engine/scene/world.h"
#include "platform/device.h"

#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string_view>
#include <thread>

namespace app {
namespace {

volatile std::sig_atomic_t gStopSignal = 0;

/// With a frame-rate target, a frame that finished early sleeps away the rest of its share of the second.
void WaitOutFrame(int targetFrameRate, std::chrono::steady_clock::time_point frameStart) {
  if (targetFrameRate <= 0) return;
  const auto share = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(1.0 / targetFrameRate));
  std::this_thread::sleep_until(frameStart + share);
}

extern "C" void OnStopSignal(int signal) { gStopSignal = signal; }

/// SIGINT and SIGTERM end the game as closing its window does; SDL's own handlers are kept out of the way so that the
/// same holds with or without a window.
void CatchStopSignals() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction action = {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

/// While paused the game draws nothing; it waits this long at most for the next event.
constexpr int kPausedWaitMs = 100;

/// SDL falls back to drawing off-screen when it finds no display; the game then refuses, unless that was asked for
/// (SDL_VIDEODRIVER=offscreen), rather than run in a window nobody can see.
bool HasDisplay() {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const bool askedNone = !asked || !*asked;
  if (askedNone && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::fprintf(stderr, "torvane: no display: run it on a desktop, or set DISPLAY\n");
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "torvane: no display (%s): run it on a desktop, or set DISPLAY\n", SDL_GetError());
    return false;
  }
  const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && (askedNone || driver != asked)) {
    std::fprintf(stderr, "torvane: no display: run it on a desktop, or set DISPLAY\n");
    return false;
  }
  return true;
}

uint64_t ChooseSeed(uint64_t asked) {
  if (asked != 0) return asked;
  std::random_device device;
  return (static_cast<uint64_t>(device()) << 32) | device();
}

}  // namespace

Application::Application(Settings settings) : settings_(std::move(settings)) {}

Application::~Application() = default;

int Application::Run() {
  CatchStopSignals();
  if (SDL_Init(SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "torvane: cannot start SDL's events: %s\n", SDL_GetError());
    return 1;
  }
  if (!HasDisplay()) {
    SDL_Quit();
    return 1;
  }

  EngineOptions options;
  options.contentFolder = settings_.contentFolder;
  options.dataFolder = settings_.dataFolder.empty() ? DefaultDataFolder() : settings_.dataFolder;
  options.seed = ChooseSeed(settings_.seed);
  options.display = Display::Window;
  options.size = settings_.windowSize;
  options.fullScreen = settings_.fullScreen;
  options.soundDevice = true;
  options.language = settings_.language;
  options.online = settings_.online;
  auto made = Engine::Create(options);
  if (!made) {
    std::fprintf(stderr, "torvane: %s\n", made.Error().c_str());
    SDL_Quit();
    return 1;
  }
  Engine& engine = **made;
  engine::World& world = engine.GetWorld();

  // A broken scene logs its error (file, line and cause) as it loads; the window stays up either way.
  if (!settings_.scene.empty()) world.LoadScene(settings_.scene);

  int exitCode = 0;
  const platform::Device& device = engine.GetDevice();
  while (!closeRequested_ && !world.QuitRequested() && !device.QuitRequested()) {
    HandleEvents(engine);
    if (gStopSignal != 0) closeRequested_ = true;
    if (closeRequested_) break;
    if (paused_) continue;
    const auto frameStart = std::chrono::steady_clock::now();
    world.Frame();
    WaitOutFrame(world.Time().TargetFrameRate(), frameStart);
    if (!settings_.screenshot.empty() && world.Time().RealTime() >= settings_.screenshotAfter) {
      if (!TakeScreenshot(engine)) exitCode = 1;
      closeRequested_ = true;
    }
  }

  // The game saves on pause; quitting without it would lose what the player did since the last save.
  SetPaused(engine, true);
  world.SendAppQuit();
  made->reset();
  SDL_Quit();
  return exitCode;
}

void Application::HandleEvents(Engine& engine) {
  engine::InputSystem& input = *engine.GetWorld().Input();
  SDL_Event event;
  bool any = paused_ ? SDL_WaitEventTimeout(&event, kPausedWaitMs) != 0 : SDL_PollEvent(&event) != 0;
  for (; any; any = SDL_PollEvent(&event) != 0) {
    engine::FeedSdlEvent(input, &event);
    // On the desktop, a minimised window is the game in the background.
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
      input.PushAppEvent({engine::AppEvent::Kind::EnteredBackground});
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_RESTORED) {
      input.PushAppEvent({engine::AppEvent::Kind::EnteredForeground});
    }
  }
  for (const engine::AppEvent& app : input.TakeAppEvents()) {
    using Kind = engine::AppEvent::Kind;
    switch (app.kind) {
      case Kind::Quit: closeRequested_ = true; break;
      case Kind::FocusGained: SetFocused(engine, true); break;
      case Kind::FocusLost: SetFocused(engine, false); break;
      case Kind::Resized: engine.WindowResized({app.size.x, app.size.y}); break;
      case Kind::EnteredBackground: SetPaused(engine, true); break;
      case Kind::EnteredForeground: SetPaused(engine, false); break;
    }
  }
}

void Application::SetPaused(Engine& engine, bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  engine.GetWorld().SendAppPause(paused);
}

void Application::SetFocused(Engine& engine, bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  engine.GetWorld().SendAppFocus(focused);
}

bool Application::TakeScreenshot(Engine& engine) {
  if (auto saved = engine.SaveScreen(settings_.screenshot); !saved) {
    engine::Log::Error("screenshot: {}", saved.Error());
    return false;
  }
  engine::Log::Info("saved the window's picture to {}", settings_.screenshot);
  return true;
}

}  // namespace app
