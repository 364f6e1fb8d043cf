/*
 * Declares the logger component, reached through Instance, whose methods each send or end one
 * analytics event; the timed ones come in pairs of a Log call and an End call.
 */
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/type_info.h"

#include <string>

/// The game's event vocabulary for the second analytics agent. Each event goes out with its parameters in a fixed
/// order; whole numbers travel as decimal text.
class TorvaneLogger : public engine::Component {
  TORVANE_COMPONENT(TorvaneLogger, engine::Component)

 public:
  static void Describe(engine::TypeInfo<TorvaneLogger>& type);
  // Null before OnCreate and again after the registered logger's OnDestroy, so callers have to
  // test it.
  static TorvaneLogger* Instance() { return instance.Get(); }

  void OnCreate();
  void OnDestroy();
  // Bound as a message handler in Describe but does nothing; the same holds for OnGameover.
  void OnStartGame() {}
  void OnGameover() {}

  void LogBuy(const std::string& category, const std::string& id, int owned, int nuggets, int rank);
  void LogPage(const std::string& screenId);
  void LogPageTimed(const std::string& screenId);
  void EndPageTimed();
  void LogClick(const std::string& id);
  void LogMissionDone(const std::string& id, int totalMissions);
  void LogNewRank(int rank, int bestRank);
  void LogGemTaken(const std::string& gemType);
  void LogEnvironmentChange(const std::string& envType);
  void LogDie(const std::string& obstacleType);
  // Starts a timed event, so each call should be followed by EndPlay when the run is over.
  void LogPlay(const std::string& charaId, int rank, int totalPlays, int totalMissionsDone, int totalMeters,
               int nuggetsEarned, int bestMeters);
  void EndPlay();
  void LogPlayData(int meters, int nuggets, int nuggetsEarnedPlay, int nuggetsEarned, int rank, float velocity,
                   int bestMeters, int numJumps, int numCrouches, int numTrackChanged);
  void LogPlayDataMeters(int totalMeters, int totalMetersOnLeft, int totalMetersOnCenter, int totalMetersOnRight,
                         int totalMetersTiltRight, int totalMetersTiltLeft);
  void LogPlayDataObstacles(int obstaclesUpperDone, int obstaclesLowerDone, int obstaclesRightDone,
                            int obstaclesLeftDone);
  /// A gift was sent; no parameters.
  void LogGift();

 private:
  // Defined inline, so the source file needs no separate definition. OnCreate sets it and
  // OnDestroy clears it.
  inline static engine::Ref<TorvaneLogger> instance;
};
