#include "engine/io/data_folder_lock.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

namespace engine {
namespace {

constexpr const char* kLockFileName = "lock";

std::string HolderOf(int descriptor) {
  char text[32] = {};
  const ssize_t length = pread(descriptor, text, sizeof text - 1, 0);
  if (length <= 0) return "another process";
  std::string pid(text, static_cast<size_t>(length));
  while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
  return "process " + pid;
}

}  // namespace

Result<DataFolderLock> DataFolderLock::Acquire(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    return Result<DataFolderLock>::Failure(fmt::format("cannot make the data folder {}: {}", folder, error.message()));
  }
  const std::string path = (std::filesystem::path(folder) / kLockFileName).string();
  int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A read-only folder still plays, and each save says that it cannot write: the lock is taken on the lock file as it
  // is, and where there is none, nothing needs guarding, since no process can write there either.
  if (descriptor < 0 && (errno == EROFS || errno == EACCES)) {
    descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0 && errno == ENOENT) return DataFolderLock(folder, -1);
  }
  if (descriptor < 0) {
    return Result<DataFolderLock>::Failure(fmt::format("cannot open {}: {}", path, std::strerror(errno)));
  }
  if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    const int cause = errno;
    std::string holder = HolderOf(descriptor);
    close(descriptor);
    if (cause == EWOULDBLOCK) {
      return Result<DataFolderLock>::Failure(fmt::format(
          "the data folder {} is already in use by {}: close that copy of the game, or give this one another data "
          "folder",
          folder, holder));
    }
    return Result<DataFolderLock>::Failure(fmt::format("cannot lock {}: {}", path, std::strerror(cause)));
  }
  // The process id is only there for the message another process shows; the lock itself is the flock.
  const std::string pid = fmt::format("{}\n", getpid());
  if (ftruncate(descriptor, 0) != 0 || pwrite(descriptor, pid.data(), pid.size(), 0) < 0) {
    // Not fatal: the lock is held; only the other process's message loses the id.
  }
  return DataFolderLock(folder, descriptor);
}

DataFolderLock::~DataFolderLock() {
  if (descriptor_ >= 0) close(descriptor_);
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : folder_(std::move(other.folder_)), descriptor_(std::exchange(other.descriptor_, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  if (this != &other) {
    if (descriptor_ >= 0) close(descriptor_);
    folder_ = std::move(other.folder_);
    descriptor_ = std::exchange(other.descriptor_, -1);
  }
  return *this;
}

}  // namespace engine
