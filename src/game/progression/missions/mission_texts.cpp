#include "game/progression/missions/mission_texts.h"

#include "game/config/loader/torvane_data_loader.h"
#include "game/core/core_utils.h"

namespace torvane {

std::string MissionText(std::string_view key) {
  if (key.empty()) return {};
  // The catalogue writes a pair of keys as "first+second": both texts, a space between.
  if (const size_t plus = key.find('+'); plus != std::string_view::npos) {
    return MissionText(key.substr(0, plus)) + " " + MissionText(key.substr(plus + 1));
  }
  return LocaleText(key);
}

std::string FormatMissionNumber(int64_t number) {
  std::string separator = MissionText("num_separator");
  if (separator.empty() || separator == "num_separator") separator = ",";
  return KVX::Core::StringUtils::FormatGroupSeparator(number, separator);
}

}  // namespace torvane
