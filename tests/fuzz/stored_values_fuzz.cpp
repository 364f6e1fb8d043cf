// Feeds arbitrary stored values to the enciphered store's getters, and arbitrary files to the preferences' opening.
// The first byte chooses what the rest is: the text stored under a key's enciphered name, a plain preference of the
// key's own name (taken over on first read), the stored data key, or a whole preferences file.
#include "engine/io/preferences.h"
#include "game/core/app/app_services.h"
#include "game/core/prefs/encrypted_player_prefs.h"
#include "quiet_log.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string Folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/torvane-fuzz-stored-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) std::abort();
    return std::string(made);
  }();
  return folder;
}

engine::Preferences& Store() {
  static engine::Preferences preferences = engine::Preferences::Open(Folder() + "/values.db").Value();
  return preferences;
}

void ReadEveryType(std::string_view key) {
  (void)EncryptedPlayerPrefs::GetInt(key, -1);
  (void)EncryptedPlayerPrefs::GetFloat(key, -1);
  (void)EncryptedPlayerPrefs::GetString(key, "none");
  (void)EncryptedPlayerPrefs::GetLong(key, -1);
  (void)EncryptedPlayerPrefs::GetUtcDate(key);
  (void)EncryptedPlayerPrefs::HasKey(key);
}

void OpenFile(std::string_view bytes) {
  const std::string folder = Folder() + "/file";
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  std::filesystem::create_directories(folder, ignored);
  const std::string path = folder + "/preferences.db";
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  auto opened = engine::Preferences::Open(path);
  if (!opened) return;
  (void)opened->GetInt("coins");
  (void)opened->GetString(EncryptedPlayerPrefs::kKeyString);
  // A file that opened is one that can be saved over and read again.
  opened->SetInt("fuzz", 1);
  if (!opened->Save()) return;
  auto again = engine::Preferences::Open(path);
  if (!again || again->GetInt("fuzz") != 1) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietLog();
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  engine::Preferences& store = Store();
  AppServices services;
  services.preferences = &store;
  SetAppServices(services);
  store.DeleteAll();
  EncryptedPlayerPrefs::Reset();
  EncryptedPlayerPrefs::SetInt("probe", 1);  // makes the data key
  switch (data[0] % 4) {
    case 0: store.SetString(EncryptedPlayerPrefs::GetEncodedKey("coins"), rest); break;
    case 1: store.SetString("coins", rest); break;
    case 2:
      store.SetString(EncryptedPlayerPrefs::kKeyString, rest);
      EncryptedPlayerPrefs::Reset();
      break;
    default: OpenFile(rest); return 0;
  }
  ReadEveryType("coins");
  ReadEveryType("probe");
  return 0;
}
