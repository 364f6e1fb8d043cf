#pragma once

#include "engine/base/result.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One entry of a zip archive, as its directory lists it.
struct ZipEntry {
  std::string name;
  uint64_t size = 0;  // uncompressed, as declared
  bool encrypted = false;
};

/// A zip archive opened for reading, from a file or from bytes in memory. Entries may be protected by a password,
/// with the traditional scheme or, where the library was built with it, AES. Every read has a size cap.
///
/// The zip library is loaded into the process by the first archive opened (or SupportsAes): a game that never reads
/// an archive never maps it. If it cannot be loaded, that is logged once as an error and every archive fails to open
/// with the reason.
class ZipArchive {
 public:
  static Result<ZipArchive> OpenFile(const std::string& path);
  static Result<ZipArchive> OpenMemory(std::vector<uint8_t> bytes);
  /// Whether this build can read AES-protected entries.
  static bool SupportsAes();

  ~ZipArchive();
  ZipArchive(ZipArchive&&) noexcept;
  ZipArchive& operator=(ZipArchive&&) noexcept;

  const std::vector<ZipEntry>& Entries() const { return entries_; }
  const ZipEntry* Find(std::string_view name) const;

  /// The entry's bytes. Fails when it is missing, larger than maxBytes (whatever its header claims), damaged,
  /// protected and no password or a wrong one is given.
  Result<std::vector<uint8_t>> Read(std::string_view name, size_t maxBytes, std::string_view password = {}) const;
  Result<std::string> ReadText(std::string_view name, size_t maxBytes, std::string_view password = {}) const;

 private:
  struct Handle;
  explicit ZipArchive(std::unique_ptr<Handle> handle, std::string origin);
  void ListEntries();

  std::unique_ptr<Handle> handle_;
  std::string origin_;  // file name or "memory", for messages
  std::vector<ZipEntry> entries_;
};

/// Names the file of the zip library to load in place of the one the game was built against (its runtime name, or a
/// path). Only a process that has opened no archive yet can change it: once loaded, or failed, it stays as it is.
void UseZipLibrary(std::string runtimeName);

}  // namespace engine
