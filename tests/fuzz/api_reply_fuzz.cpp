// Feeds arbitrary replies of the online services (the social API, the cloud backend, the time service) to the JSON
// reader, then reads the tree with every accessor the services use. Whatever parses must write out as JSON that
// parses again to the same text.
#include "engine/io/json.h"
#include "quiet_log.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void Walk(const engine::Json& value, int depth) {
  if (depth > 64) return;
  (void)value.AsBool();
  (void)value.AsInt();
  (void)value.AsFloat();
  (void)value.AsString();
  (void)value.Size();
  for (std::string_view member : {"error", "data", "error_list", "code", "message", "time", "scores"}) {
    (void)value.Find(member);
    (void)value[member];
  }
  for (const auto& [key, member] : value.GetMembers()) Walk(member, depth + 1);
  for (const engine::Json& item : value.GetItems()) Walk(item, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietLog();
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  auto parsed = engine::Json::Parse(reply);
  if (!parsed) return 0;
  Walk(*parsed, 0);
  const std::string written = parsed->Dump();
  auto again = engine::Json::Parse(written);
  if (!again || again->Dump() != written) __builtin_trap();
  return 0;
}
