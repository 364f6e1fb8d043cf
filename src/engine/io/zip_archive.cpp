#include "engine/io/zip_archive.h"

#include <fmt/format.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>

namespace engine {

struct ZipArchive::Handle {
  ~Handle() {
    if (archive) zip_discard(archive);
  }
  std::vector<uint8_t> bytes;  // the archive itself when opened from memory; the library reads it in place
  zip_t* archive = nullptr;
};

namespace {

std::string ErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

}  // namespace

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
  int code = 0;
  auto handle = std::make_unique<Handle>();
  handle->archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!handle->archive) return Result<ZipArchive>::Failure(fmt::format("{}: {}", path, ErrorText(code)));
  return ZipArchive(std::move(handle), path);
}

Result<ZipArchive> ZipArchive::OpenMemory(std::vector<uint8_t> bytes) {
  if (bytes.empty()) return Result<ZipArchive>::Failure(fmt::format("zip in memory: {}", kEmpty));
  auto handle = std::make_unique<Handle>();
  handle->bytes = std::move(bytes);
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(handle->bytes.data(), handle->bytes.size(), 0, &error);
  if (source) {
    handle->archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!handle->archive) zip_source_free(source);
  }
  if (!handle->archive) {
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return Result<ZipArchive>::Failure("zip in memory: " + text);
  }
  zip_error_fini(&error);
  return ZipArchive(std::move(handle), "zip in memory");
}

bool ZipArchive::SupportsAes() { return zip_encryption_method_supported(ZIP_EM_AES_256, 0) != 0; }

void ZipArchive::ListEntries() {
  const zip_int64_t count = zip_get_num_entries(handle_->archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    // An entry that cannot be described stays in the list, nameless, so that list and archive indices agree.
    ZipEntry entry;
    zip_stat_t stat;
    if (zip_stat_index(handle_->archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0) stat.valid = 0;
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
  const zip_int64_t index = zip_name_locate(handle_->archive, entryName.c_str(), 0);
  if (index < 0) return fail("no such entry");
  const ZipEntry& entry = entries_[static_cast<size_t>(index)];
  if (entry.size > maxBytes) return fail(fmt::format("{} bytes is more than the cap of {}", entry.size, maxBytes));

  // The library leaks what it has made for an entry whose cipher it cannot undo: such an entry is refused first.
  zip_stat_t stat;
  if (zip_stat_index(handle_->archive, static_cast<zip_uint64_t>(index), 0, &stat) == 0 &&
      (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE &&
      !zip_encryption_method_supported(stat.encryption_method, 0)) {
    return fail("Encryption method not supported");
  }
  const std::string secret(password);
  zip_file_t* file = zip_fopen_index_encrypted(handle_->archive, static_cast<zip_uint64_t>(index), 0,
                                               secret.empty() ? nullptr : secret.c_str());
  if (!file) return fail(zip_strerror(handle_->archive));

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
    const zip_int64_t read = zip_fread(file, bytes.data() + filled, bytes.size() - filled);
    if (read < 0) error = zip_file_strerror(file);
    if (read <= 0) break;
    filled += static_cast<size_t>(read);
  }
  zip_fclose(file);
  if (!error.empty()) return fail(error);
  bytes.resize(filled);
  return bytes;
}

Result<std::string> ZipArchive::ReadText(std::string_view name, size_t maxBytes, std::string_view password) const {
  Result<std::vector<uint8_t>> bytes = Read(name, maxBytes, password);
  if (!bytes) return Result<std::string>::Failure(bytes.Error());
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace engine
