#pragma once

namespace engine {
class World;
}

/// What the sound players ask of the rest of the game.
namespace audio_game_state {

/// Whether the master time source is paused (the game stands still).
bool MasterPaused();
/// The master time source's total time, or 0 without a time manager.
float MasterTime();
/// Whether the tutorial runs on the in-run page, when sources are neither stopped nor paused.
bool TutorialActiveAndIngame();

}  // namespace audio_game_state
