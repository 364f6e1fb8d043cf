#include "game/core/time_source.h"

#include "engine/scene/world.h"
#include "game/core/time_manager.h"

#include <algorithm>

namespace KVX::Core {
namespace {
void SetEngineTimeScale(float scale) {
  if (engine::World* world = engine::World::Current()) world->Time().SetTimeScale(scale);
}
}  // namespace

float TimeSource::RealTimeSinceStartup() {
  engine::World* world = engine::World::Current();
  return world ? static_cast<float>(world->Time().RealTime()) : 0.0f;
}

bool TimeSource::IsMaster() const {
  const TimeManager* manager = TimeManager::Instance();
  return manager && manager->MasterSource().get() == this;
}

void TimeSource::TimeMultiplier(float value) {
  timeMultiplier = std::max(0.0f, value);
  if (IsMaster()) SetEngineTimeScale(timeMultiplier);
}

void TimeSource::Pause() {
  if (pauseCounter == 0 && !lockPause) {
    // The counter rises only after the announcements: receivers of "OnPause" still see a running source, and a
    // pause they ask for only deepens the nest.
    lockPause = true;
    lastPauseTime = RealTimeSinceStartup();
    if (IsMaster()) {
      SetEngineTimeScale(0);
      TimeManager::OnGamePaused();
    }
    OnPause();
    lockPause = false;
  }
  ++pauseCounter;
}

void TimeSource::Resume() {
  // A resume without a pause (a popup that never paused the game, closing) changes nothing: letting the counter go
  // below zero would make the next pause a no-op.
  if (pauseCounter <= 0) return;
  if (--pauseCounter > 0) return;
  totalPauseTime += RealTimeSinceStartup() - lastPauseTime;
  if (IsMaster()) {
    SetEngineTimeScale(timeMultiplier);
    TimeManager::OnGameResumed();
  }
  OnResume();
}

void TimeSource::Reset() {
  lastPauseTime = realTime = RealTimeSinceStartup();
  totalPauseTime = totalTime = deltaTime = 0;
  timeMultiplier = 1;
}

void TimeSource::Update() {
  if (pauseCounter > 0) return;
  const float previous = realTime;
  realTime = RealTimeSinceStartup() - totalPauseTime;
  deltaTime = std::min(maxDeltaTime, realTime - previous) * timeMultiplier;
  totalTime += deltaTime;
}

}  // namespace KVX::Core
