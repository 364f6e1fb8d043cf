#pragma once

#include <string_view>

namespace engine {
class Preferences;
}  // namespace engine

/// The player's music and sound-effect switches, kept in the plain device preferences (1 on, anything else off;
/// on when absent). Both sound managers read and write them here. Writes are not flushed: the preferences save
/// themselves.
class SoundSwitches {
 public:
  static constexpr std::string_view kMusicKey = "sm_mu";
  static constexpr std::string_view kSoundsKey = "sm_sf";

  /// The app sets the plain preferences before the first scene; none: the switches start on and are not kept.
  static void UsePreferences(engine::Preferences* preferences) { preferences_ = preferences; }
  static engine::Preferences* Preferences() { return preferences_; }

  static bool Read(std::string_view key);
  static void Write(std::string_view key, bool on);

 private:
  inline static engine::Preferences* preferences_ = nullptr;
};
