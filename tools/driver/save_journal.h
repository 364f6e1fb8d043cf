#pragma once

#include "engine/base/clock.h"

#include <memory>
#include <string>

namespace engine {
class World;
}

namespace driver {

/// Appends one JSON line to a file for each step in the life of the profile's file: its opening, and each save's
/// start, commit or failure, with the digest of the values concerned, the driver's wall clock and, for a save, the
/// goods and balances of the game at that moment. Each line is one write, so the file keeps every line written by a
/// process that is killed (a crash test compares the profile found after a kill with these).
class SaveJournal {
 public:
  /// Starts watching the preferences; a file that cannot be opened is reported and nothing is written.
  SaveJournal(const std::string& path, std::shared_ptr<engine::ManualWallClock> wall);
  ~SaveJournal();
  SaveJournal(const SaveJournal&) = delete;
  SaveJournal& operator=(const SaveJournal&) = delete;

  /// From now on a save also records the game's goods and balances, read from this world's driver fields; null
  /// stops reading them (before the world goes).
  void Watch(engine::World* world) { world_ = world; }

 private:
  int descriptor_ = -1;
  std::shared_ptr<engine::ManualWallClock> wall_;
  engine::World* world_ = nullptr;
};

}  // namespace driver
