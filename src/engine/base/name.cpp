/*
 * Interns strings: an id is the index of its text in a table that only grows, so a stored text
 * keeps its id.
 */
#include "engine/base/name.h"

#include <deque>
#include <unordered_map>

namespace engine {
namespace {

struct NameTable {
  std::deque<std::string> texts{std::string()};  // a deque keeps each text's address stable
  std::unordered_map<std::string_view, uint32_t> ids{{std::string_view(), 0}};
};

NameTable& Table() {
  static NameTable table;
  return table;
}

}  // namespace

Name::Name(std::string_view text) {
  NameTable& table = Table();
  auto found = table.ids.find(text);
  if (found != table.ids.end()) {
    id_ = found->second;
    return;
  }
  id_ = static_cast<uint32_t>(table.texts.size());
  const std::string& stored = table.texts.emplace_back(text);
  // The key must view the stored copy, since the caller's text may be gone after this call.
  table.ids.emplace(stored, id_);
}

std::string_view Name::Text() const { return Table().texts[id_]; }

}  // namespace engine
