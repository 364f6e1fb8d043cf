#include "app/application.h"

#include "app/engine_setup.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <random>

namespace app {
namespace {

volatile std::sig_atomic_t gStopSignal = 0;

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

  EngineOptions options;
  options.contentFolder = settings_.contentFolder;
  options.dataFolder = settings_.dataFolder.empty() ? DefaultDataFolder() : settings_.dataFolder;
  options.seed = ChooseSeed(settings_.seed);
  options.display = Display::Window;
  options.size = settings_.windowSize;
  options.fullScreen = settings_.fullScreen;
  options.soundDevice = true;
  options.language = settings_.language;
  auto made = Engine::Create(options);
  if (!made) {
    std::fprintf(stderr, "torvane: %s\n", made.Error().c_str());
    SDL_Quit();
    return 1;
  }
  Engine& engine = **made;
  engine::World& world = engine.GetWorld();

  // A broken scene logs its error (file, line and cause) as it loads; the window stays up either way.
  if (auto load = engine.LoadScene(settings_.scene); !load) engine::Log::Error("{}", load.Error());

  int exitCode = 0;
  while (!closeRequested_ && !world.QuitRequested()) {
    HandleEvents(engine);
    if (gStopSignal != 0) closeRequested_ = true;
    if (closeRequested_) break;
    if (paused_) continue;
    world.Frame();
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
  SDL_Event event;
  bool any = paused_ ? SDL_WaitEventTimeout(&event, kPausedWaitMs) != 0 : SDL_PollEvent(&event) != 0;
  for (; any; any = SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT: closeRequested_ = true; break;
      case SDL_APP_DIDENTERBACKGROUND: SetPaused(engine, true); break;
      case SDL_APP_DIDENTERFOREGROUND: SetPaused(engine, false); break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_CLOSE: closeRequested_ = true; break;
          case SDL_WINDOWEVENT_MINIMIZED: SetPaused(engine, true); break;
          case SDL_WINDOWEVENT_RESTORED: SetPaused(engine, false); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: SetFocused(engine, true); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: SetFocused(engine, false); break;
          case SDL_WINDOWEVENT_SIZE_CHANGED: engine.WindowResized(); break;
          default: break;
        }
        break;
      default:
        // TODO(anim): hand touches, the mouse and keys to the input module's SDL translation (input/sdl_events.h).
        break;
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
