#pragma once

#include "engine/scene/component.h"
#include "game/core/time_source.h"

#include <memory>
#include <vector>

/// Owns the time sources: the master source that drives the game, and the others (the UI's, the slow motion's),
/// all advanced once a frame, before any other component's frame step. Pausing the master source pauses the game.
/// It lives in the start-up scene; the level root that its pause and focus messages go to comes with the main scene
/// and may be missing (then they go nowhere).
class TimeManager : public engine::Component {
  TORVANE_COMPONENT(TimeManager, engine::Component)

 public:
  static void Describe(engine::TypeInfo<TimeManager>& type);
  static TimeManager* Instance() { return instance; }

  const std::shared_ptr<KVX::Core::TimeSource>& MasterSource() const { return masterSource; }
  /// Replaces the master source; when the paused states differ, the level hears "OnPause" or "OnResume".
  void MasterSource(std::shared_ptr<KVX::Core::TimeSource> source);
  void AddSource(std::shared_ptr<KVX::Core::TimeSource> source);
  void RemoveSource(const std::shared_ptr<KVX::Core::TimeSource>& source);

  /// Broadcasts "OnPause" (or "OnResume") down the level root's tree, when there is a level root.
  static void OnGamePaused();
  static void OnGameResumed();

  void OnCreate();
  void OnDestroy();
  void OnFrame();
  void OnAppPause(bool paused);
  void OnAppFocus(bool focused);

  bool managefocus = true;

 private:
  inline static TimeManager* instance = nullptr;
  bool appIsPaused = false;
  bool appIsFocused = true;
  std::shared_ptr<KVX::Core::TimeSource> masterSource;
  std::vector<std::shared_ptr<KVX::Core::TimeSource>> sources;
};
