#pragma once

#include "game/core/manager.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

/// The configured gate for interstitials: enabled or not, the sessions a new player is spared, a maximum per session
/// and per day, and the trigger points that may present one, one of them chosen at random per session. It only
/// answers: nothing presents an interstitial through it.
///
/// Collaborators, all optional: it lives in the start-up scene, whose managers each stand alone. Without the
/// sessions manager no session has passed (so none is presented); without the advertising day counter none counts
/// as shown today; without the main scene's UI manager no page permits one; without the configuration it keeps
/// its defaults.
class TorvaneInterstitialsManager : public Manager<TorvaneInterstitialsManager> {
  TORVANE_COMPONENT(TorvaneInterstitialsManager, Manager<TorvaneInterstitialsManager>)

 public:
  /// Flags; 0 is none.
  enum TriggerPoint : int32_t { None = 0, MissionCompleted = 1, BackToMainScreen = 2, LevelUp = 4 };
  static constexpr int kTriggerPointCount = 3;

  static void Describe(engine::TypeInfo<TorvaneInterstitialsManager>& type);
  static TorvaneInterstitialsManager* Instance() { return Get(); }

  void OnCreate();

  bool InterstitialCanBePresented() const;
  bool PassedSessionsToWait() const;
  bool ReachedMaxPerDay() const;
  bool ReachedMaxPerSession() const;
  void Initialize();
  void SetConfigParameters(bool isEnabled, int numSessionsToSkip, int maxPerSession, int maxPerDay);
  void SetTriggerPointEnabled(std::string_view id, bool enabled);
  void OnConfigParametersParsed();
  void InterstitialsSessionBegin();
  void ChooseTriggerPoint();
  void TriggerInterstitial(TriggerPoint point);
  void OnInterstitialDismissed();
  bool DoesPagePermitInterstitial(std::string_view pageName) const;
  bool DoesCurrentPagePermitInterstitials() const;

  int EnabledTriggerPoints() const { return enabledTriggerPoints; }
  TriggerPoint ChosenTriggerPoint() const { return chosenTriggerPoint; }

 private:
  bool isInitialized = false;
  bool paramsParsingIsFinished = false;
  bool interstitialsAreEnabled = false;
  int numSessionsToSkip = 0;
  int maxPerSession = 0;
  int maxPerDay = 0;
  int enabledTriggerPoints = 0;
  TriggerPoint chosenTriggerPoint = None;
  int interstitialsInSessionCounter = 0;
  std::array<std::string, kTriggerPointCount> triggerPointNames;
  std::vector<std::string> pagesNoInterstitialPermitted;
};
