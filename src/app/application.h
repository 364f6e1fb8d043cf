#pragma once

#include "app/settings.h"

namespace app {

class Engine;

/// The game as a desktop program: one window, the real clocks, and the life cycle of a phone's app mapped onto the
/// desktop's. Minimising pauses and restoring resumes; closing the window, SIGINT and SIGTERM pause (unless already
/// paused), then quit. Focus is reported only when it really changes, so it reads true from the start.
class Application {
 public:
  explicit Application(Settings settings);
  ~Application();
  Application(const Application&) = delete;

  /// Runs until the player closes the window, a signal arrives or the game asks to quit (through the World or the
  /// device). Returns the exit code: 0 after
  /// a clean quit, 1 when the game could not start (the reason is printed first) or the asked-for screenshot failed.
  int Run();

 private:
  void HandleEvents(Engine& engine);
  void SetPaused(Engine& engine, bool paused);
  void SetFocused(Engine& engine, bool focused);
  bool TakeScreenshot(Engine& engine);

  Settings settings_;
  bool paused_ = false;
  bool focused_ = true;
  bool closeRequested_ = false;
};

}  // namespace app
