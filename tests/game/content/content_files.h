#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace content_test {

/// Every scene and prefab file of the baked content, as content paths.
inline std::vector<std::string> ScenesAndPrefabs(const std::filesystem::path& content) {
  std::vector<std::string> files;
  for (const char* folder : {"scenes", "prefabs"}) {
    const std::filesystem::path root = content / folder;
    if (!std::filesystem::exists(root)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (entry.is_regular_file() && entry.path().extension() == ".xml") {
        files.push_back(std::filesystem::relative(entry.path(), content).string());
      }
    }
  }
  return files;
}

}  // namespace content_test
