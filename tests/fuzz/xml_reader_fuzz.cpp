// Feeds arbitrary bytes to the configuration's XML reader, and walks whatever tree comes back with every getter that
// the loader uses. Any crash, overflow or leak is a finding; its input goes to tests/fuzz/cases/ as a regression case.
#include "engine/base/log.h"
#include "game/core/xml/xml_reader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void Walk(const KVX::XML::XMLNode& node, int depth) {
  if (depth > 200) return;
  for (const auto& [name, value] : node.attributes) {
    (void)node.GetAttributeAsFloat(name);
    (void)node.GetAttributeAsInt(name, 0);
    (void)node.GetAttributeAsBool(name);
    (void)node.GetAttributeAsVector3(name);
  }
  if (node.children.empty() && !node.innerText.empty()) {
    (void)KVX::XML::XMLUtils::ParseInt(&node);
    (void)KVX::XML::XMLUtils::ParseFloatArray(&node);
    // ParseVector3 asserts on fewer than three numbers, as the loader never asks it for anything else.
    if (std::count(node.innerText.begin(), node.innerText.end(), ',') >= 2)
      (void)KVX::XML::XMLUtils::ParseVector3(&node);
  }
  for (const auto& child : node.children) {
    if (child->parentNode != &node) __builtin_trap();
    Walk(*child, depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The reader's own complaints about bad input are expected by the thousand: only the sanitizers speak here.
  static const bool quiet = [] {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto document = KVX::XML::XMLReader().read(text)) Walk(*document, 0);
  return 0;
}
