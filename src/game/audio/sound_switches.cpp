/*
 * Stores a switch as 1 or 0; without preferences, reads give true and writes do nothing.
 */
#include "game/audio/sound_switches.h"

#include "engine/io/preferences.h"

bool SoundSwitches::Read(std::string_view key) { return !preferences_ || preferences_->GetInt(key, 1) == 1; }

void SoundSwitches::Write(std::string_view key, bool on) {
  if (preferences_) preferences_->SetInt(key, on ? 1 : 0);
}
