#pragma once

#include "game/core/manager.h"

#include <string>

class UIButton;

/// The promotion popup "PlatformsPopup": tells the player the game exists on other platforms. It is paced by a count
/// of plays per game version and a cap on how often it shows, both tuned by the configuration's "popup_store"; its
/// counters live in the encrypted store under keys that end in the game version, so each version counts afresh.
///
/// Collaborators (docs/architecture.md, "Collaborators"), all of which a scene may lack: the shell (`UIRoot` and its
/// transition manager), which a popup made alone lacks, as the pages' shared steps allow (then it opens and closes
/// without tweens and leaves the shared pieces as they are); the UI manager, when the pacing is kept without the
/// popup's page (then no page hears that it closed); the configuration (then its own pacing).
class UIPlatformsPopup : public Manager<UIPlatformsPopup> {
  TORVANE_COMPONENT(UIPlatformsPopup, Manager<UIPlatformsPopup>)

 public:
  static void Describe(engine::TypeInfo<UIPlatformsPopup>& type);
  static UIPlatformsPopup* Instance() { return Get(); }

  void OnCreate();
  void OnEnable();
  void OnDestroy();

  /// Counts one play and shows the popup when it is due.
  void ShowPopupCheck();
  /// Whether the next ShowPopupCheck would show it.
  bool WillShow() const;
  void OnShowPopup();
  /// Writes the four counters to the store.
  void SaveData() const;
  void Signal_OnOkButtonRelease(UIButton* button);

  int maxShownPerSession = 1;
  /// Plays between two shows; one value for every popup of the kind.
  inline static int thresholdIncrement = 5;
  std::string gameVersion = "1.0.0";
  int playsCounter = 0;
  int playsThreshold = 1;
  int shownCounter = 0;
  bool showPopup = false;

 private:
  void ReadConfiguration();
  std::string Key(std::string_view prefix) const;
};
