#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "game/ui/shell/page_names.h"

#include <string>

namespace engine {
class Animation;
}

/// Takes the game from launch to the title page: loads the main scene and then the Europe scenery behind a loader
/// bar (the first half for the scene, the second for the scenery), hands the scenery to the run manager, waits for
/// the first app session and opens the title page. Runs once per process, on an object that survives the load.
///
/// Collaborators (docs/architecture.md, "Collaborators"). Required: the start-up scene's `TimeManager` (from its
/// creation), its `PlSocialApiManager` and `TorvaneFacebookManager` (from its enabling: their log-ins start then), and
/// the `UIManager` of the main scene, once that has loaded; a missing one is reported and what it would do is left
/// undone (without the UI manager no page opens). May be missing: the run's `TorvaneGameplay`, in a main scene
/// without a run (then no level is laid).
class UIPreloader : public engine::Component {
  TORVANE_COMPONENT(UIPreloader, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIPreloader>& type);

  void OnCreate();
  void OnEnable();
  void OnFrame();

  /// Bound in the scene to the sessions' session-begin signal.
  void PreloaderSessionBegin();

  std::string sceneToLoad = "scene";
  std::string sceneryToLoad = "scene_eu";
  std::string pageToLoad{kStartPage};
  engine::Ref<engine::Animation> loader;
  /// Set once the hosting page has handed over its embed variables; the loading does not wait for it.
  bool canProcede = false;

  // ---- read by tests ----
  bool SessionHasBegun() const { return sessionHasBegun; }
  /// The loader clip's normalised time as last set.
  float Progress() const { return progress; }
  bool Finished() const { return finished; }

 private:
  engine::Routine LoadLevel();
  void SetProgress(float value);

  std::string loaderClip;
  bool firstFrame = true;
  bool sessionHasBegun = false;
  bool finished = false;
  float progress = 0;
};
