#include "game/audio/audio_game_state.h"

#include "game/core/time_manager.h"

namespace audio_game_state {

bool MasterPaused() {
  const TimeManager* time = TimeManager::Instance();
  return time && time->MasterSource() && time->MasterSource()->IsPaused();
}

float MasterTime() {
  const TimeManager* time = TimeManager::Instance();
  return time && time->MasterSource() ? time->MasterSource()->TotalTime() : 0;
}

bool TutorialActiveAndIngame() {
  // TODO: TorvaneTutorialManager::TutorialActiveAndIngame() once the run's tutorial exists; until then no tutorial
  // ever runs, and every source stops and pauses as asked.
  return false;
}

}  // namespace audio_game_state
