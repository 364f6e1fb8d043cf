#pragma once

#include "engine/io/preferences.h"
#include "game/core/app/app_services.h"
#include "game/core/prefs/encrypted_player_prefs.h"

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

namespace torvane::testing {

/// Device preferences in a fresh folder, handed to the core as the app would. Restart closes and reopens them as a
/// new process would find them.
class TestServices {
 public:
  explicit TestServices(ServicesSettings settings = {}) {
    static int counter = 0;
    folder_ = std::filesystem::temp_directory_path() /
              ("torvane-services-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(folder_);
    SetServicesSettings(std::move(settings));
    Open();
  }
  ~TestServices() {
    ResetAppServices();
    EncryptedPlayerPrefs::Reset();
    preferences.reset();
    std::filesystem::remove_all(folder_);
  }

  /// What a process killed now leaves: unsaved changes are lost.
  void Crash() {
    preferences.reset();
    Open();
  }
  void Restart() {
    EncryptedPlayerPrefs::Save();
    Crash();
  }

  std::string Path() const { return (folder_ / "preferences.db").string(); }

  std::optional<engine::Preferences> preferences;
  AppServices services;

 private:
  void Open() {
    EncryptedPlayerPrefs::Reset();
    preferences.emplace(engine::Preferences::Open(Path()).Value());
    services.preferences = &*preferences;
    SetAppServices(services);
  }
  std::filesystem::path folder_;
};

}  // namespace torvane::testing
