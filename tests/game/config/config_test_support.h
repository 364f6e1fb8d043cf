#pragma once

#include "game/config/loader/torvane_data_loader.h"
#include "support/test_world.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace torvane::testing {

inline std::string ContentFolder() {
  const char* folder = std::getenv("TORVANE_CONTENT");
  return folder ? folder : "build/release/content";
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// A file of the source tree: "tests/data/config/edge_cases.xml".
inline std::string SourceFile(const std::string& relative) {
  return ReadFile(std::string(TORVANE_TEST_SOURCE) + "/" + relative);
}

/// A world holding a loader that has read nothing yet, over the baked content.
struct LoaderWorld {
  explicit LoaderWorld(ConfigurationSettings settings = {}) {
    TorvaneDataLoader::ResetForTests();
    TorvaneDataLoader::SetSettings(std::move(settings));
    loader = world->CreateNode("Loader")->Add<TorvaneDataLoader>();
  }
  ~LoaderWorld() { TorvaneDataLoader::ResetForTests(); }

  engine::testing::TestWorld world{ContentFolder()};
  TorvaneDataLoader* loader = nullptr;
};

}  // namespace torvane::testing
