#include "engine/io/zip_archive.h"

#include "engine/base/log.h"
#include "engine/io/late_library.h"

#include <fmt/format.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>

#ifndef TORVANE_ZIP_LIBRARY
#define TORVANE_ZIP_LIBRARY "libzip.so.4"
#endif

namespace engine {
namespace {

// The zip library's functions, taken from it when the first archive is opened: the game reads an archive only once
// a newer configuration has been downloaded, and the library brings a cipher library whose loading alone costs more
// than a MiB in every run. The header gives only the types; every call goes through this table.
struct ZipLibrary {
  decltype(&::zip_discard) discard;
  decltype(&::zip_error_init) error_init;
  decltype(&::zip_error_init_with_code) error_init_with_code;
  decltype(&::zip_error_strerror) error_strerror;
  decltype(&::zip_error_fini) error_fini;
  decltype(&::zip_open) open;
  decltype(&::zip_source_buffer_create) source_buffer_create;
  decltype(&::zip_open_from_source) open_from_source;
  decltype(&::zip_source_free) source_free;
  decltype(&::zip_encryption_method_supported) encryption_method_supported;
  decltype(&::zip_get_num_entries) get_num_entries;
  decltype(&::zip_stat_index) stat_index;
  decltype(&::zip_name_locate) name_locate;
  decltype(&::zip_fopen_index_encrypted) fopen_index_encrypted;
  decltype(&::zip_strerror) strerror;
  decltype(&::zip_fread) fread;
  decltype(&::zip_file_strerror) file_strerror;
  decltype(&::zip_fclose) fclose;
};

std::string& LibraryName() {
  static std::string name = TORVANE_ZIP_LIBRARY;
  return name;
}

// Loaded once, by the first archive opened; a failure is logged once and fails every archive.
const LateFunctions<ZipLibrary>& Loaded() {
  static const LateFunctions<ZipLibrary> loaded = [] {
    LateLibrary library("the zip library", LibraryName());
    ZipLibrary f{};
    library.Take("zip_discard", f.discard);
    library.Take("zip_error_init", f.error_init);
    library.Take("zip_error_init_with_code", f.error_init_with_code);
    library.Take("zip_error_strerror", f.error_strerror);
    library.Take("zip_error_fini", f.error_fini);
    library.Take("zip_open", f.open);
    library.Take("zip_source_buffer_create", f.source_buffer_create);
    library.Take("zip_open_from_source", f.open_from_source);
    library.Take("zip_source_free", f.source_free);
    library.Take("zip_encryption_method_supported", f.encryption_method_supported);
    library.Take("zip_get_num_entries", f.get_num_entries);
    library.Take("zip_stat_index", f.stat_index);
    library.Take("zip_name_locate", f.name_locate);
    library.Take("zip_fopen_index_encrypted", f.fopen_index_encrypted);
    library.Take("zip_strerror", f.strerror);
    library.Take("zip_fread", f.fread);
    library.Take("zip_file_strerror", f.file_strerror);
    library.Take("zip_fclose", f.fclose);
    if (!library.Ok()) Log::Error("ZipArchive: {}; no archive can be read", library.Error());
    return LateFunctions<ZipLibrary>{f, library.Error()};
  }();
  return loaded;
}

// Only for an archive already open, which the library's loading came before.
const ZipLibrary& Zip() { return Loaded().functions; }

std::string ErrorText(int code) {
  zip_error_t error;
  Zip().error_init_with_code(&error, code);
  std::string text = Zip().error_strerror(&error);
  Zip().error_fini(&error);
  return text;
}

}  // namespace

struct ZipArchive::Handle {
  ~Handle() {
    if (archive) Zip().discard(archive);
  }
  std::vector<uint8_t> bytes;  // the archive itself when opened from memory; the library reads it in place
  zip_t* archive = nullptr;
};

ZipArchive::ZipArchive(std::unique_ptr<Handle> handle, std::string origin)
    : handle_(std::move(handle)), origin_(std::move(origin)) {
  ListEntries();
}
ZipArchive::~ZipArchive() = default;
ZipArchive::ZipArchive(ZipArchive&&) noexcept = default;
ZipArchive& ZipArchive::operator=(ZipArchive&&) noexcept = default;

// The library takes an empty file for an empty archive; for reading, it is no archive at all.
constexpr const char* kEmpty = "not a zip archive (it is empty)";

Result<ZipArchive> ZipArchive::OpenFile(const std::string& path) {
  std::error_code ignored;
  if (std::filesystem::file_size(path, ignored) == 0)
    return Result<ZipArchive>::Failure(fmt::format("{}: {}", path, kEmpty));
  if (const std::string& missing = Loaded().error; !missing.empty()) {
    return Result<ZipArchive>::Failure(fmt::format("{}: {}", path, missing));
  }
  int code = 0;
  auto handle = std::make_unique<Handle>();
  handle->archive = Zip().open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!handle->archive) return Result<ZipArchive>::Failure(fmt::format("{}: {}", path, ErrorText(code)));
  return ZipArchive(std::move(handle), path);
}

Result<ZipArchive> ZipArchive::OpenMemory(std::vector<uint8_t> bytes) {
  if (bytes.empty()) return Result<ZipArchive>::Failure(fmt::format("zip in memory: {}", kEmpty));
  if (const std::string& missing = Loaded().error; !missing.empty()) {
    return Result<ZipArchive>::Failure("zip in memory: " + missing);
  }
  auto handle = std::make_unique<Handle>();
  handle->bytes = std::move(bytes);
  zip_error_t error;
  Zip().error_init(&error);
  zip_source_t* source = Zip().source_buffer_create(handle->bytes.data(), handle->bytes.size(), 0, &error);
  if (source) {
    handle->archive = Zip().open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!handle->archive) Zip().source_free(source);
  }
  if (!handle->archive) {
    std::string text = Zip().error_strerror(&error);
    Zip().error_fini(&error);
    return Result<ZipArchive>::Failure("zip in memory: " + text);
  }
  Zip().error_fini(&error);
  return ZipArchive(std::move(handle), "zip in memory");
}

bool ZipArchive::SupportsAes() {
  return Loaded().error.empty() && Zip().encryption_method_supported(ZIP_EM_AES_256, 0) != 0;
}

void ZipArchive::ListEntries() {
  const zip_int64_t count = Zip().get_num_entries(handle_->archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    // An entry that cannot be described stays in the list, nameless, so that list and archive indices agree.
    ZipEntry entry;
    zip_stat_t stat;
    if (Zip().stat_index(handle_->archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0) stat.valid = 0;
    if ((stat.valid & ZIP_STAT_NAME) && stat.name) entry.name = stat.name;
    if (stat.valid & ZIP_STAT_SIZE) entry.size = stat.size;
    entry.encrypted = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
    entries_.push_back(std::move(entry));
  }
}

const ZipEntry* ZipArchive::Find(std::string_view name) const {
  for (const ZipEntry& entry : entries_) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

Result<std::vector<uint8_t>> ZipArchive::Read(std::string_view name, size_t maxBytes, std::string_view password) const {
  using Bytes = Result<std::vector<uint8_t>>;
  const std::string entryName(name);
  const auto fail = [&](std::string_view why) {
    return Bytes::Failure(fmt::format("{}: entry \"{}\": {}", origin_, entryName, why));
  };
  const zip_int64_t index = Zip().name_locate(handle_->archive, entryName.c_str(), 0);
  if (index < 0) return fail("no such entry");
  const ZipEntry& entry = entries_[static_cast<size_t>(index)];
  if (entry.size > maxBytes) return fail(fmt::format("{} bytes is more than the cap of {}", entry.size, maxBytes));

  // The library leaks what it has made for an entry whose cipher it cannot undo: such an entry is refused first.
  zip_stat_t stat;
  if (Zip().stat_index(handle_->archive, static_cast<zip_uint64_t>(index), 0, &stat) == 0 &&
      (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE &&
      !Zip().encryption_method_supported(stat.encryption_method, 0)) {
    return fail("Encryption method not supported");
  }
  const std::string secret(password);
  zip_file_t* file = Zip().fopen_index_encrypted(handle_->archive, static_cast<zip_uint64_t>(index), 0,
                                                 secret.empty() ? nullptr : secret.c_str());
  if (!file) return fail(Zip().strerror(handle_->archive));

  // Read one byte past the cap, so that an entry whose header understates its size is caught too.
  std::vector<uint8_t> bytes(static_cast<size_t>(entry.size) + 1);
  size_t filled = 0;
  std::string error;
  while (error.empty()) {
    if (filled == bytes.size()) {
      if (bytes.size() > maxBytes) {
        error = fmt::format("more than the cap of {} bytes", maxBytes);
        break;
      }
      bytes.resize(std::min(maxBytes + 1, bytes.size() * 2));
    }
    const zip_int64_t read = Zip().fread(file, bytes.data() + filled, bytes.size() - filled);
    if (read < 0) error = Zip().file_strerror(file);
    if (read <= 0) break;
    filled += static_cast<size_t>(read);
  }
  Zip().fclose(file);
  if (!error.empty()) return fail(error);
  bytes.resize(filled);
  return bytes;
}

Result<std::string> ZipArchive::ReadText(std::string_view name, size_t maxBytes, std::string_view password) const {
  Result<std::vector<uint8_t>> bytes = Read(name, maxBytes, password);
  if (!bytes) return Result<std::string>::Failure(bytes.Error());
  return std::string(bytes->begin(), bytes->end());
}

void UseZipLibrary(std::string runtimeName) { LibraryName() = std::move(runtimeName); }

}  // namespace engine
