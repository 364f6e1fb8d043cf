/*
 * Translates calls from the game into named analytics events and passes them straight to
 * FlurryBinding. Nothing is buffered or checked, and the component keeps no state beyond the
 * registered instance. Most events are single shots, but "pageTimed" and "play" are opened as
 * timed events and stay open until EndPageTimed or EndPlay closes them by the same name. Event
 * names and parameter keys are plain strings, so changing one changes what is reported.
 */
#include "game/services/torvane_logger.h"

#include "engine/scene/node.h"
#include "game/core/asserts.h"
#include "game/services/flurry_binding.h"

#include <fmt/format.h>

using KVX::Flurry::FlurryBinding;

namespace {

// Event parameters are text, so whole numbers are converted here, without padding or separators:
// 1200 becomes "1200".
std::string Whole(int value) { return std::to_string(value); }

}  // namespace

TORVANE_REGISTER(TorvaneLogger);

// Both handlers have empty bodies in the class, so these two messages are accepted but log
// nothing.
void TorvaneLogger::Describe(engine::TypeInfo<TorvaneLogger>& type) {
  type.Handler("OnStartGame", &TorvaneLogger::OnStartGame).Handler("OnGameover", &TorvaneLogger::OnGameover);
}

void TorvaneLogger::OnCreate() {
  KVX::Core::Asserts::Assert(!instance, "a second analytics logger");
  instance = this;
}

void TorvaneLogger::OnDestroy() {
  KVX::Core::Asserts::Assert(instance.Get() == this, "the analytics logger was not registered");
  // Cleared only by the registered logger, so destroying another one does not unregister it.
  if (instance.Get() == this) instance = nullptr;
}

// The nugget count goes out under the key "nggts" here, whereas LogPlayData uses "nuggets".
// Anything reading the events has to know both.
void TorvaneLogger::LogBuy(const std::string& category, const std::string& id, int owned, int nuggets, int rank) {
  FlurryBinding::logEvent(
      "itemBuy",
      {{"category", category}, {"id", id}, {"owned", Whole(owned)}, {"nggts", Whole(nuggets)}, {"rank", Whole(rank)}});
}

// A separate event from "pageTimed", so logging a page here opens nothing that needs an end call.
void TorvaneLogger::LogPage(const std::string& screenId) { FlurryBinding::logEvent("page", {{"id", screenId}}); }

// The final true makes the event timed; it needs a matching EndPageTimed.
void TorvaneLogger::LogPageTimed(const std::string& screenId) {
  FlurryBinding::logEvent("pageTimed", {{"id", screenId}}, true);
}

// The end call carries only the event name, not the screen, so it cannot tell one timed page from
// another.
void TorvaneLogger::EndPageTimed() { FlurryBinding::endTimedEvent("pageTimed"); }

void TorvaneLogger::LogClick(const std::string& id) { FlurryBinding::logEvent("click", {{"id", id}}); }

void TorvaneLogger::LogMissionDone(const std::string& id, int totalMissions) {
  FlurryBinding::logEvent("missionDone", {{"id", id}, {"totalMissions", Whole(totalMissions)}});
}

// The two ranks are not compared here; the caller decides when a rank counts as new.
void TorvaneLogger::LogNewRank(int rank, int bestRank) {
  FlurryBinding::logEvent("newRank", {{"rank", Whole(rank)}, {"bestRank", Whole(bestRank)}});
}

// The type is sent as given, under the same key "type" that the environment and death events use.
// The event name is what tells them apart.
void TorvaneLogger::LogGemTaken(const std::string& gemType) {
  FlurryBinding::logEvent("gemTaken", {{"type", gemType}});
}

void TorvaneLogger::LogEnvironmentChange(const std::string& envType) {
  FlurryBinding::logEvent("envChange", {{"type", envType}});
}

void TorvaneLogger::LogDie(const std::string& obstacleType) {
  FlurryBinding::logEvent("died", {{"type", obstacleType}});
}

// Opens the timed "play" event, which EndPlay closes. Some keys differ from the parameter names:
// charaId goes out as "characterId" and nuggetsEarned as "totalNuggetsEarned".
void TorvaneLogger::LogPlay(const std::string& charaId, int rank, int totalPlays, int totalMissionsDone,
                            int totalMeters, int nuggetsEarned, int bestMeters) {
  FlurryBinding::logEvent("play",
                          {{"characterId", charaId},
                           {"rank", Whole(rank)},
                           {"totalPlays", Whole(totalPlays)},
                           {"totalMissions", Whole(totalMissionsDone)},
                           {"totalMeters", Whole(totalMeters)},
                           {"totalNuggetsEarned", Whole(nuggetsEarned)},
                           {"bestMeters", Whole(bestMeters)}},
                          true);
}

void TorvaneLogger::EndPlay() { FlurryBinding::endTimedEvent("play"); }

// Apart from velocity all arguments are int, so two swapped ones still compile and only the report
// shows it. Velocity is sent with two decimals, for example 12.5 as "12.50".
void TorvaneLogger::LogPlayData(int meters, int nuggets, int nuggetsEarnedPlay, int nuggetsEarned, int rank,
                                float velocity, int bestMeters, int numJumps, int numCrouches, int numTrackChanged) {
  FlurryBinding::logEvent("playData", {{"meters", Whole(meters)},
                                       {"nuggets", Whole(nuggets)},
                                       {"nuggetsEarnedPlay", Whole(nuggetsEarnedPlay)},
                                       {"nuggetsEarned", Whole(nuggetsEarned)},
                                       {"rank", Whole(rank)},
                                       {"velocity", fmt::format("{:.2f}", velocity)},
                                       {"bestMeters", Whole(bestMeters)},
                                       {"numJumps", Whole(numJumps)},
                                       {"numCrouches", Whole(numCrouches)},
                                       {"numTrackChanged", Whole(numTrackChanged)}});
}

// Mind the argument order: the track totals run left, centre, right, but the tilt totals put right
// before left.
void TorvaneLogger::LogPlayDataMeters(int totalMeters, int totalMetersOnLeft, int totalMetersOnCenter,
                                      int totalMetersOnRight, int totalMetersTiltRight, int totalMetersTiltLeft) {
  FlurryBinding::logEvent("playDataMeters", {{"totalMeters", Whole(totalMeters)},
                                             {"totalMetersOnLeft", Whole(totalMetersOnLeft)},
                                             {"totalMetersOnCenter", Whole(totalMetersOnCenter)},
                                             {"totalMetersOnRight", Whole(totalMetersOnRight)},
                                             {"totalMetersTiltRight", Whole(totalMetersTiltRight)},
                                             {"totalMetersTiltLeft", Whole(totalMetersTiltLeft)}});
}

// Here too right comes before left. The keys are shortened to the bare side, such as "upper" for
// obstaclesUpperDone.
void TorvaneLogger::LogPlayDataObstacles(int obstaclesUpperDone, int obstaclesLowerDone, int obstaclesRightDone,
                                         int obstaclesLeftDone) {
  FlurryBinding::logEvent("playDataObstacles", {{"upper", Whole(obstaclesUpperDone)},
                                                {"lower", Whole(obstaclesLowerDone)},
                                                {"right", Whole(obstaclesRightDone)},
                                                {"left", Whole(obstaclesLeftDone)}});
}

void TorvaneLogger::LogGift() { FlurryBinding::logEvent("gift"); }
