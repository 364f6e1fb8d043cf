/*
 * Both readers open a zip, one from a path and one from bytes in memory, and pass it to one shared
 * routine, so the two sources meet the same checks. That routine takes the entries out as text one
 * after the other and stops at the first failure, returning its reason. A caller therefore gets
 * both texts or none.
 */
#include "game/config/loader/configuration_archive.h"

#include "engine/io/zip_archive.h"

#include <vector>

namespace torvane {
namespace {

// Far above what the two files need, and low enough that a hostile archive cannot exhaust memory.
constexpr size_t kMaxEntryBytes = 4 << 20;

engine::Result<ConfigurationArchive> ReadEntries(const engine::Result<engine::ZipArchive>& archive,
                                                 std::string_view password) {
  using Failure = engine::Result<ConfigurationArchive>;
  if (!archive) return Failure::Failure("not a readable zip archive: " + archive.Error());
  ConfigurationArchive contents;
  const std::pair<std::string_view, std::string*> entries[] = {
      {ConfigurationArchive::kConfigurationEntry, &contents.configuration},
      {ConfigurationArchive::kLocalizationEntry, &contents.localization}};
  // Configuration comes first, so when both entries are missing the error names that one.
  for (const auto& [name, text] : entries) {
    if (!archive->Find(name)) return Failure::Failure(std::string(name) + " is missing");
    // The limit holds for each entry on its own: 4 << 20 is 4,194,304 bytes.
    engine::Result<std::string> read = archive->ReadText(name, kMaxEntryBytes, password);
    if (!read) return Failure::Failure(std::string(name) + " cannot be read: " + read.Error());
    *text = std::move(read.Value());
  }
  return contents;
}

}  // namespace

engine::Result<ConfigurationArchive> ConfigurationArchive::ReadFile(const std::string& path,
                                                                    std::string_view password) {
  return ReadEntries(engine::ZipArchive::OpenFile(path), password);
}

engine::Result<ConfigurationArchive> ConfigurationArchive::ReadBytes(std::span<const uint8_t> bytes,
                                                                     std::string_view password) {
  return ReadEntries(engine::ZipArchive::OpenMemory(std::vector<uint8_t>(bytes.begin(), bytes.end())), password);
}

}  // namespace torvane
