#pragma once

#include "engine/scene/ref.h"
#include "game/core/manager.h"

#include <string_view>

class UIButton;

/// Decides on each return to the garage whether to offer the social log-in, and with which popup; a logged-in
/// player instead sees, now and then, the reminder to invite friends. The counters live in the enciphered
/// preferences, so the pacing survives restarts. The very first check starts the daily bonus instead.
///
/// Collaborators, all optional, asked for at each decision: it lives in the start-up scene, which the main scene's
/// interface and progression do not outlive, and a scene of its own may have neither. Without the transition
/// manager and the UI root the decision is counted and nothing opens; without the daily bonus manager the first
/// return starts no bonus; without the configuration the pacing keeps its defaults (1, 1, 3); without the social
/// network's front the player counts as logged out.
class TorvaneFBLoginPopupManager : public Manager<TorvaneFBLoginPopupManager> {
  TORVANE_COMPONENT(TorvaneFBLoginPopupManager, Manager<TorvaneFBLoginPopupManager>)

 public:
  static constexpr std::string_view kFirstTimeEnteredKey = "ftek_g";
  static constexpr std::string_view kShowFBPopupKey = "fbp_sk";
  static constexpr std::string_view kShowFBPopupCounter = "fbp_c";
  static constexpr std::string_view kTotalShownCounter = "fbp_tsc";
  static constexpr std::string_view kShowFBFirstTime = "fbp_ft";
  static constexpr std::string_view kShowFBRewardShowed = "fbp_rs";

  static void Describe(engine::TypeInfo<TorvaneFBLoginPopupManager>& type);
  static TorvaneFBLoginPopupManager* Instance() { return Get(); }

  /// The garage-entry decision; does nothing unless `justEnteredInGarage` is set. The argument is not used.
  void CheckFBPopupCanShow(bool gameJustLoaded);
  /// Opens the log-in popup of the moment, or on the first entry ever starts the daily bonus.
  void ShowFBPopup();
  /// The answer of the log-in request sequence: the loading popup goes, whatever the outcome.
  void SuccessCallback(bool success);
  /// A button target: closes the front popup and leaves the button's targets.
  void OnFBopupClosed(UIButton* button);

  /// Set from outside when the garage is about to be entered again.
  bool justEnteredInGarage = false;

 private:
  void ReadConfiguration();

  bool initialized = false;
  int initialCounter = 1;
  int deltaCounter = 1;
  int maxDisplayCount = 3;
  int counterThreshold = 0;
  int firstTimeShowed = 1;
  int rewardPopupShowed = 1;
};
