#pragma once

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

#include <functional>
#include <string_view>

/// How the start-up component reaches what lives above the core: the player's profile and the configuration. The
/// app wires them to `PlayerPersistentData` and `TorvaneDataLoader`; an empty one is skipped.
struct AppLinks {
  std::function<void()> loadProfile;
  /// Writes the whole profile, cars included, and flushes; `refreshLastValidDate` also stamps the trusted date.
  std::function<void(bool refreshLastValidDate)> saveProfile;
  std::function<void()> saveCars;
  /// Parses the configuration on first use.
  std::function<void()> ensureConfiguration;
};

const AppLinks& GetAppLinks();
void SetAppLinks(AppLinks links);

/// Opens and closes the application around the player's progress: loads the profile at creation, keeps the screen
/// awake in the foreground, prepares the level root, makes sure the configuration is parsed from the first frame,
/// saves the profile and the cars whenever the application goes to the background or quits, and reloads the
/// profile when it comes back.
///
/// Collaborators: required, from its first frame, the main scene's `LevelRoot` (without it no level is prepared; the
/// profile is still loaded and saved). May be missing, asked for at each use: the UI manager and the run's manager
/// (a scene without the interface, as a circuit's, then pauses nothing in the background) and the sound layer
/// (then the device's music is not checked on return).
class TorvaneCore : public engine::Component {
  TORVANE_COMPONENT(TorvaneCore, engine::Component)

 public:
  static constexpr int kFrameRateTarget = 60;

  static void Describe(engine::TypeInfo<TorvaneCore>& type);

  void OnCreate();
  void OnBegin();
  void OnFrame();
  void OnAppPause(bool paused);
  void OnAppFocus(bool focused);
  void OnAppQuit();

  /// The frame-rate counter's text; hidden at the first frame.
  engine::Ref<engine::Node> fpsText;

 private:
  void SaveProgress();
  void KeepScreenOn(bool on);
  /// In a run with nothing in front of it, pauses the run and opens the pause popup.
  void PauseRun();
  engine::Routine CheckMusicAfterFrame();
};
