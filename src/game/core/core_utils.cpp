/*
 * Builds addresses for data files, formats times and numbers for display, and chooses the random
 * generator behind the game's shuffles. The path builders start from forcedDataPath or, when that
 * is empty, from the application's data folder, which therefore has to be set before the first
 * such request.
 */
#include "game/core/core_utils.h"

#include "engine/scene/world.h"

#include <fmt/format.h>

#include <cmath>

namespace KVX::Core {
namespace {
std::string& ApplicationDataPath() {
  // A local static is constructed at first use, so the order in which static objects are
  // initialised does not matter.
  static std::string path;
  return path;
}
}  // namespace

void CoreUtils::SetApplicationDataPath(std::string path) { ApplicationDataPath() = std::move(path); }

std::string CoreUtils::GetFullPath(const std::string& localFilename) {
  std::string base = forcedDataPath;
  if (base.empty()) {
    const std::string& data = ApplicationDataPath();
    const size_t slash = data.rfind('/');
    base = "file://" + (slash == std::string::npos ? data : data.substr(0, slash));
  }
  return base + "/" + localFilename;
}

namespace {
std::string WithNoCache(std::string path, bool noCache) {
  if (noCache) {
    const engine::World* world = engine::World::Current();
    const auto milliseconds = static_cast<int64_t>(world ? world->Time().RealTime() * 1000 : 0);
    path += fmt::format("?nocache={}", milliseconds);
  }
  return path;
}
}  // namespace

std::string CoreUtils::GetFullPath(const std::string& localFilename, bool noCache) {
  return WithNoCache(GetFullPath(localFilename), noCache);
}

std::string CoreUtils::GetDataFolderPath(const std::string& localFilename, bool noCache) {
  const std::string base = forcedDataPath.empty() ? "file://" + ApplicationDataPath() : forcedDataPath;
  return WithNoCache(base + "/" + localFilename, noCache);
}

std::string StringUtils::MillisecondsToTime(float time, bool printCents) {
  // Negative times show as zero. 75.5 seconds with cents gives "01:15:50".
  const double t = std::max(0.0f, time);
  const auto minutes = static_cast<int64_t>(std::floor(t / 60));
  const auto seconds = static_cast<int64_t>(std::floor(t)) % 60;
  const auto hundredths = static_cast<int64_t>(std::floor(t * 100)) % 100;
  return printCents ? fmt::format("{:02}:{:02}:{:02}", minutes, seconds, hundredths)
                    : fmt::format("{:02}:{:02}", minutes, seconds);
}

std::string StringUtils::MillisecondsToHours(float time, bool printSeconds) {
  const double t = std::max(0.0f, time);
  // 3725 seconds make 62 whole minutes, hence 1 hour and 2 minutes, with 5 seconds left:
  // "01:02:05".
  const auto totalMinutes = static_cast<int64_t>(std::floor(t / 60));
  const auto hours = totalMinutes / 60;
  const auto minutes = totalMinutes % 60;
  const auto seconds = static_cast<int64_t>(std::floor(t)) % 60;
  return printSeconds ? fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds)
                      : fmt::format("{:02}:{:02}", hours, minutes);
}

std::string StringUtils::FormatGroupSeparator(int64_t number, const std::string& separator) {
  const bool negative = number < 0;
  // The sign is dropped in unsigned arithmetic because the lowest int64_t has no positive
  // counterpart and negating it directly would overflow.
  std::string digits = std::to_string(negative ? -static_cast<uint64_t>(number) : static_cast<uint64_t>(number));
  if (negative && digits.front() == '-') digits.erase(0, 1);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A separator goes in where the digits still to come are a multiple of three: in 1234567,
    // before the 2 and the 5. The test on i keeps 123456 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += separator;
    grouped += digits[i];
  }
  return negative ? "-" + grouped : grouped;
}

}  // namespace KVX::Core

namespace torvane_detail {
engine::Random& PlatformRandom() {
  // Being static, the fallback carries its sequence on from call to call while there is no world.
  static engine::Random fallback;
  engine::World* world = engine::World::Current();
  return world ? world->GetRandom() : fallback;
}
}  // namespace torvane_detail
