/*
 * Stands in for a phone's device services on a desktop. The constructor settles the clock, the
 * device id and the language once, from the settings, the data folder and the environment, and the
 * accessors then return those stored values. Requests to open something are logged and added to
 * one list in call order.
 */
#include "platform/local_device.h"

#include "engine/base/log.h"

#include <fmt/format.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kIdFileName = "device-id";
constexpr size_t kIdBytes = 16;

// Accepts exactly 32 hex digits in either case, so a cut-off or damaged file counts as having no
// id and gets a new one.
bool IsId(const std::string& text) {
  if (text.size() != 2 * kIdBytes) return false;
  for (char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::string NewId() {
  std::random_device entropy;
  std::string id;
  // Two digits per byte with a leading zero, so 7 becomes "07"; without it the id could come out
  // too short for IsId.
  for (size_t i = 0; i < kIdBytes; ++i) id += fmt::format("{:02x}", entropy() & 0xff);
  return id;
}

// Reads the stored id, or makes one and stores it: written aside and renamed, so that a crash leaves no half id.
std::string LoadOrMakeId(const std::string& folder) {
  const fs::path path = fs::path(folder) / kIdFileName;
  std::string id;
  if (std::ifstream in(path); in && std::getline(in, id) && IsId(id)) return id;
  id = NewId();
  if (folder.empty()) {
    engine::Log::Warning("device: no data folder, so the device id {} lasts only this run", id);
    return id;
  }
  std::error_code error;
  fs::create_directories(folder, error);
  const fs::path partial = path.string() + ".new";
  {
    std::ofstream out(partial, std::ios::trunc);
    out << id << '\n';
    // Flushed here so that a failed write is known before the rename, which is then skipped. The
    // new id is still returned, but the next run will not find it.
    if (!out.flush()) error = std::make_error_code(std::errc::io_error);
  }
  if (!error) fs::rename(partial, path, error);
  if (error) engine::Log::Warning("device: cannot keep the device id in {}: {}", path.string(), error.message());
  return id;
}

const char* EnvironmentLocale() {
  // The first variable that is set and not empty wins, in the usual order of precedence for
  // locales.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return "";
}

}  // namespace

std::string LanguageOfLocale(std::string_view locale) {
  // "de_AT.UTF-8" gives "de" and "PT-br" gives "pt". Without a separator the whole text is taken,
  // so "C", "POSIX" and an empty locale fail the two-letter test and become "en".
  const size_t end = locale.find_first_of("_.@-");
  const std::string_view language = locale.substr(0, end);
  if (language.size() != 2 || !std::isalpha(static_cast<unsigned char>(language[0])) ||
      !std::isalpha(static_cast<unsigned char>(language[1]))) {
    return "en";
  }
  return {static_cast<char>(std::tolower(static_cast<unsigned char>(language[0]))),
          static_cast<char>(std::tolower(static_cast<unsigned char>(language[1])))};
}

LocalDevice::LocalDevice(LocalDeviceSettings settings) : settings_(std::move(settings)) {
  // A clock from the settings is only borrowed and must outlive this object; otherwise ownClock_
  // owns the one in use.
  if (settings_.clock) {
    clock_ = settings_.clock;
  } else {
    ownClock_ = std::make_unique<engine::SystemWallClock>();
    clock_ = ownClock_.get();
  }
  id_ = LoadOrMakeId(settings_.dataFolder);
  language_ = LanguageOfLocale(settings_.language.empty() ? EnvironmentLocale() : settings_.language);
}

void LocalDevice::SetKeepScreenOn(bool on) {
  // Remembered even when no switch was supplied, so KeepScreenOn reports the last request.
  keepScreenOn_ = on;
  if (settings_.applyKeepScreenOn) settings_.applyKeepScreenOn(on);
}

void LocalDevice::OpenUrl(std::string_view url) {
  engine::Log::Info("device: would open {}", url);
  opened_.emplace_back(url);
}

void LocalDevice::OpenStorePage(std::string_view applicationId) {
  engine::Log::Info("device: would show the store page of {}", applicationId);
  opened_.push_back(fmt::format("store:{}", applicationId));
}

}  // namespace platform
