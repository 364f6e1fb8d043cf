// Feeds arbitrary notices from the hosting page ("id\npayload") to every reader of their payloads: the shared code
// and message, awards, the user's details, highscore tables, embed variables and parameters. Whatever parses must
// write out as JSON that parses again to the same text.
#include "engine/io/json.h"
#include "game/portal/pellora_utils.h"
#include "game/portal/portal_records.h"
#include "quiet_log.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void ReadRecords(const engine::Json& value, int depth) {
  if (depth > 64) return;
  if (value.IsObject()) {
    (void)com::pellora::UserDetails(value).ToDictionary();
    (void)com::pellora::Highscore(value);
    (void)com::pellora::PelloraUtils::BuildAwardDataFromJson(value);
    for (const auto& [key, member] : value.GetMembers()) ReadRecords(member, depth + 1);
  }
  if (value.IsArray()) {
    for (const engine::Json& item : value.GetItems()) ReadRecords(item, depth + 1);
  }
  (void)com::pellora::PelloraUtils::ToInteger(value);
  (void)com::pellora::PelloraUtils::ToFloat(value);
  (void)com::pellora::PelloraUtils::ToBool(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietLog();
  const std::string_view notice(reinterpret_cast<const char*>(data), size);
  const size_t split = notice.find('\n');
  const std::string_view id = notice.substr(0, split);
  const std::string_view payload = split == std::string_view::npos ? std::string_view() : notice.substr(split + 1);
  (void)id;
  (void)com::pellora::PelloraUtils::ExtractCode(payload);
  (void)com::pellora::PelloraUtils::ExtractMessage(payload);
  (void)com::pellora::PelloraUtils::BuildAwardData(payload);
  (void)com::pellora::EmbedVariables(payload);
  (void)com::pellora::Parameters(payload);
  (void)com::pellora::PelloraUtils::Quote(payload);
  auto parsed = engine::Json::Parse(payload);
  if (!parsed) return 0;
  ReadRecords(*parsed, 0);
  const std::string written = parsed->Dump();
  auto again = engine::Json::Parse(written);
  if (!again || again->Dump() != written) __builtin_trap();
  return 0;
}
