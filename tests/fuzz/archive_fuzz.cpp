// Feeds arbitrary bytes to the configuration archive's reader, with the password the fuzz seeds were made with, with
// a wrong one and with none, then gives whatever entries come out to the XML reader, as the loader does.
#include "game/config/loader/configuration_archive.h"
#include "game/core/xml/xml_reader.h"
#include "quiet_log.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietLog();
  const std::span<const uint8_t> bytes(data, size);
  for (std::string_view password : {"fuzz-seed-password", "wrong", ""}) {
    auto archive = torvane::ConfigurationArchive::ReadBytes(bytes, password);
    if (!archive) continue;
    (void)KVX::XML::XMLReader().read(archive->configuration);
    (void)KVX::XML::XMLReader().read(archive->localization);
  }
  return 0;
}
