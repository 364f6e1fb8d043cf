/*
 * Answers the sound players' questions by looking up the time manager and the tutorial manager
 * afresh on each call, so that a missing manager gives false or 0 and not a null access.
 */
#include "game/audio/audio_game_state.h"

#include "game/core/time_manager.h"
#include "game/run/tutorial/torvane_tutorial_manager.h"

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
  const TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  return tutorial && tutorial->TutorialActiveAndIngame();
}

}  // namespace audio_game_state
