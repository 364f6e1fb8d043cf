#pragma once

#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "game/core/manager.h"

#include <array>
#include <string_view>
#include <vector>

namespace engine {
class Node;
}
class InterpolatedTimeEffects;
class PlayerKinematics;
class TorvaneGameplay;
class UIManager;
class UIPopup;

/// The first-run tutorial: a scripted drive in Europe, before the timed run, that teaches lane changes, the
/// slipstream and coins, turbo bolts and trucks through five popups. Each popup slows the game to a stop, cannot be
/// dismissed for a second, and then waits for the tap it asks for; the spawn manager places the scripted traffic and
/// pick-ups of each step. Dismissing the last popup switches the tutorial off for good ("tut_act" = 0 at the next
/// save) and starts the ready-go sequence of the timed run. Lives on the object tagged "GameplayManagers".
///
/// Collaborators (docs/architecture.md, "Collaborators"), required from the start of a tutorial run (`Initialize`):
/// the `UIManager`, the run's `TorvaneGameplay` beside it and the time effects (`InterpolatedTimeEffects`) the run
/// makes on its object; a tutorial started without them stands down. The player's car changes during a run and is
/// found by its tag where needed. May be missing: the shell's `UIRoot` (a run without the shell: then the background
/// stays as it is), the traffic's spawn manager (a road without traffic: then no scripted traffic), the time manager
/// (without the start-up scene: then no pause) and the in-run page, which is only there while it is shown.
class TorvaneTutorialManager : public Manager<TorvaneTutorialManager> {
  TORVANE_COMPONENT(TorvaneTutorialManager, Manager<TorvaneTutorialManager>)

 public:
  enum class TutorialType : int32_t {
    None = -1,
    FreeDrive = 0,
    AvoidFirstCar = 1,
    SingleSlipstream = 2,
    Turbo = 3,
    Trucks = 4,
    End = 5
  };
  enum class TutorialActions : int32_t { None = -1, TapEverywhere = 0, TapRight = 1, TapLeft = 2 };

  static void Describe(engine::TypeInfo<TorvaneTutorialManager>& type);
  static TorvaneTutorialManager* Instance() { return Get(); }

  static constexpr std::string_view kSaveKey = "tut_act";
  static constexpr int kStepCount = 5;
  /// Taps needed on each side during the free drive before the first popup: more than this many.
  static constexpr int kFreeDriveTaps = 3;
  /// The slow motion into a popup: from full speed to this factor over this time, then a pause.
  static constexpr float kSlowdownSeconds = 0.75f;
  static constexpr float kSlowdownFactor = 0.05f;
  /// The way back after a popup.
  static constexpr float kSpeedUpFrom = 0.2f;
  static constexpr float kSpeedUpSeconds = 0.25f;
  static constexpr std::array<float, 3> kNextTutorialTimerRef{0, 0.5f, 2.5f};

  void OnCreate();

  // ---- queries ----
  bool TutorialActive() const { return tutorialActive; }
  void TutorialActive(bool value) { tutorialActive = value; }
  /// Active, and the UI shows the in-run page.
  bool TutorialActiveAndIngame() const;
  bool WasTutorialActive() const { return wasTutorialActive; }
  void WasTutorialActive(bool value) { wasTutorialActive = value; }
  bool LocationAndCarChanged() const { return locationAndCarChanged; }
  void LocationAndCarChanged(bool value) { locationAndCarChanged = value; }
  bool IsTutorialOnScreen() const { return tutorialOnScreen; }
  bool DeactivatePlayerInputs() const { return freezeControls; }
  void DeactivatePlayerInputs(bool value) { freezeControls = value; }
  bool CanBeSkipped() const { return unskippableTimer < 0; }
  TutorialType NextTutorial() const { return nextTutorial; }
  TutorialType CurrentTutorial() const { return currentTutorial; }
  int CurrentStep() const { return currentTutorialStep; }
  int PlayerLaneDelta() const { return playerLaneDelta; }
  /// The spawn manager places no normal traffic while the road is prepared for the slipstream or the bolts.
  bool AvoidSpawnTraffic() const;
  /// The scripted-spawn index while its flag is raised, else -1.
  int NextTutorialIndex() const { return nextTutorialSpawnFlag ? nextTutorialSpawnIndex : -1; }
  bool IsInRallenty() const { return tutorialActive && inRallenty; }
  TutorialActions CurrentActionAllowed() const { return currentAction; }
  bool TutorialStopped() const { return stopped; }
  bool WithSlowMotion() const { return withSlowMotion; }

  // ---- the run ----
  /// Starts a tutorial run in place of the ready-go sequence.
  void Initialize();
  /// A tap on the in-run page's left or right half or its whole-screen button, or from the keyboard.
  void OnInputProcessed(TutorialActions type);
  /// Show the current step's popup (a bolt ahead, the landing after the truck).
  void ShowTutorial();
  void EndTutorial();
  /// The spawn manager's physics step on the in-run page: counts the scripted-spawn timer down.
  void UpdateTutorial(float dt);
  /// The spawn manager's frame step: counts the unskippable second down in UI time.
  void UpdateSkippableTutorialTimer();
  /// Raises the spawn flag for the trucks once the tutorial turbo is ending.
  bool CanSpawnTrucks();
  void ResetTutorialTimer();
  void AddTutorialCar(engine::Node* car);
  void ResetTutorialCar();
  bool IsCurrentTutorialCar(const engine::Node* car) const;
  void ActivateIngameArrows(bool value);
  /// A restart or quit from the run: pops the popup and rewinds to the free drive; the tutorial stays to be played.
  void StopTutorial();
  /// Removes the slow motion and cancels a pause that has not come yet.
  void StopRallenty();
  void ResetTutorial() { currentTutorialStep = 0; }
  void CheckTutorialEnded() { wasTutorialActive = false; }
  /// "tut_act" in the player's store; answers the profile's "Load" and "Save".
  void Load();
  void Save();

  /// What the slipstream popup asks for once it may be dismissed, by the player's lane: the tap that dismisses it
  /// and which steering arrows show.
  struct LaneTap {
    TutorialActions action;
    bool leftArrow;
    bool rightArrow;
  };
  static LaneTap SlipstreamTap(int lane);

  /// The timers of the scripted spawns, for tests and the spawn manager.
  const std::vector<float>& NextTutorialTimer() const { return nextTutorialTimer; }
  float UnskippableTimer() const { return unskippableTimer; }

  float unskippablePopupTime = 1;
  /// Each popup slows the game to a stop; without it the game stops at once, and the scripted car ahead shows its
  /// popup nearer.
  bool withSlowMotion = true;

 private:
  struct PopupTexts {
    std::string_view title;
    std::string_view body;
  };
  static constexpr std::array<PopupTexts, kStepCount> kPopupTexts{{
      {"popup_tutorial_subtitle1", "popup_tutorial_beginningright"},
      {"popup_tutorial_subtitle2", "popup_tutorial_beginningleft"},
      {"popup_tutorial_subtitle3", "popup_tutorial_bolts"},
      {"popup_tutorial_subtitle4", "popup_tutorial_specialvehicles"},
      {"popup_tutorial_subtitle5", "popup_tutorial_end"},
  }};

  /// Resolves the tutorial's collaborators at the start of a tutorial run; false, with the tutorial standing down,
  /// when one is missing.
  bool FindReferences();
  void ShowPopup();
  void ShowTutorialPopup(std::string_view text, std::string_view titleText);
  void GoNextStep();
  void OnUnskippableTimeEnded();
  engine::Routine PauseAfterSlowdown();
  engine::Routine PushInitialPopup();
  void SendToSpawnManager(TutorialType next);
  void HideTapToContinue();
  int PlayerLane() const;

  bool wasTutorialActive = false;
  bool tutorialActive = true;
  bool locationAndCarChanged = false;
  engine::Ref<UIManager> uiManager;
  engine::Ref<TorvaneGameplay> gameplayManager;
  engine::Ref<InterpolatedTimeEffects> timeEffects;
  engine::Ref<engine::Node> spawnManager;
  engine::Ref<PlayerKinematics> playerKin;
  engine::Ref<UIPopup> tutPopup;
  bool tutorialOnScreen = false;
  bool inRallenty = false;
  float unskippableTimer = -1;
  int currentTutorialStep = 0;
  bool freezeControls = false;
  TutorialType currentTutorial = TutorialType::None;
  TutorialType nextTutorial = TutorialType::None;
  TutorialActions currentAction = TutorialActions::None;
  std::vector<engine::Ref<engine::Node>> carsList;
  int carsListIndex = 0;
  TutorialActions playerAction = TutorialActions::None;
  int playerLaneDelta = 0;
  bool stopped = false;
  int inputDxCounter = 0;
  int inputSxCounter = 0;
  bool nextTutorialSpawnFlag = false;
  int nextTutorialSpawnIndex = 0;
  std::vector<float> nextTutorialTimer;
};
