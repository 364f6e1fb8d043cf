#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/config/data/currency_type.h"

class PlayerKinematics;
class TorvaneGameplay;

/// What the in-run and end-of-run pages show about a run, on the UI root's object: the metres, the score with its
/// slipstream combo and wrong-direction multipliers, and the distance to the next checkpoint. Distances are world
/// units; the metres shown are units × ToTorvaneMeters.
///
/// Each whole unit of road is scored once, at the multipliers in force as the car passes it. The combo starts every
/// run at 0, so the distance scores only from the first draft on.
///
/// Collaborators (docs/architecture.md, "Collaborators"): the run's `TorvaneGameplay` may be missing, in a scene
/// without the run (a flyer flown on its own in tests), and then nothing is counted; it may also come after this
/// object is made, so it is looked for until found. The player's car is asked of the run, as it changes in a run.
/// Also may be missing: the spawn manager and the configuration loader (then the default checkpoint distance), the
/// UI manager (a run without the interface: then no page is told), the level root (then no broadcasts) and the time
/// manager (then the frame's clock).
class UISharedData : public engine::Component {
  TORVANE_COMPONENT(UISharedData, engine::Component)

 public:
  using CurrencyType = torvane::CurrencyType;

  static void Describe(engine::TypeInfo<UISharedData>& type);

  void OnCreate();

  /// The in-run page's per-frame step.
  void UpdateSharedData();
  /// A new run: distance, score and the checkpoint distances start over; the multipliers stay.
  void OnRestartRace();
  /// A draft started on a car ahead: the combo grows and pays its coins. Nothing in a special vehicle.
  void IncreaseScoreMultiplier();
  void ResetScoreMultiplier();
  void IncreaseWrongDirectionMultiplier() { wrongDirectionMultiplier = 2; }
  void ResetWrongDirectionMultiplier() { wrongDirectionMultiplier = 1; }
  void AddScore(int points) { interfaceDistanceScore += points; }
  void IncCheckpointDistance() { maxCheckpointDistance += baseCheckpointDistance; }
  /// Only on the garage page: remembers the location index for the leaderboards.
  void OnNewGarageLocationChosen(int locationIndex);
  /// Finds the run once it exists; until then the per-run steps do nothing.
  void FindRun();
  /// The combo's coins at a multiplier: (base + (multiplier − 1) × step) ^ exponent, to the nearest even integer.
  static int ComboCoins(int multiplier, float base, float step, float exponent);

  int MaxComboIndex() const { return maxSlipstreamMultiplier; }
  int InterfaceDistance() const { return interfaceDistance; }
  int InterfaceDistanceScore() const { return interfaceDistanceScore; }
  int ScoreDistanceMultiplier() const { return scoreDistanceMultiplier; }
  int WrongDirectionMultiplier() const { return wrongDirectionMultiplier; }
  int CheckpointDistance() const { return checkpointDistance; }
  int BaseCheckPointDistance() const { return baseCheckpointDistance; }
  int MaxCheckpointDistance() const { return maxCheckpointDistance; }
  void MaxCheckpointDistance(int distance) { maxCheckpointDistance = distance; }
  int ScoreDenominator() const { return scoreDenominator; }
  CurrencyType CurrentCurrency() const { return currentCurrency; }
  void SetCurrentCurrency(CurrencyType currency) { currentCurrency = currency; }
  int LastGarageLocationIndex() const { return lastGarageLocationIndex; }

  // Scene values.
  int scoreForMeter = 0;
  int scoreForCollision = 0;
  int maxSlipstreamMultiplier = 10;

 private:
  /// The checkpoint spacing: the spawn manager's, or the configuration's while there is no spawn manager.
  int SpawnCheckpointDistance() const;

  int interfaceDistance = 0;
  int interfaceDistanceScore = 0;
  int scoreDistanceMultiplier = 0;
  int scoreDenominator = 1;
  int oldScoreDenominator = 1;
  int wrongDirectionMultiplier = 1;
  int checkpointDistance = 0;
  int baseCheckpointDistance = 0;
  int maxCheckpointDistance = 0;
  CurrencyType currentCurrency{};
  int lastGarageLocationIndex = 0;
  engine::Ref<TorvaneGameplay> gameplayManager;
};
