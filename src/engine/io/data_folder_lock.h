#pragma once

#include "engine/base/result.h"

#include <string>

namespace engine {

/// Holds the data folder for this process alone, for as long as it lives. A second process that asks for the same
/// folder is refused with a message that says so; the lock goes with its holder, however that process ends.
class DataFolderLock {
 public:
  /// Creates the folder when missing, then takes its lock file; in a read-only folder, the lock file left there by
  /// an earlier start, or none when there is none.
  static Result<DataFolderLock> Acquire(const std::string& folder);

  ~DataFolderLock();
  DataFolderLock(DataFolderLock&& other) noexcept;
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;

  const std::string& Folder() const { return folder_; }

 private:
  DataFolderLock(std::string folder, int descriptor) : folder_(std::move(folder)), descriptor_(descriptor) {}

  std::string folder_;
  int descriptor_ = -1;
};

}  // namespace engine
