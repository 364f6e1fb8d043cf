#include "content_files.h"
#include "engine/scene/world.h"
#include "support/test_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Every scene and prefab that ships is read as the game reads it, with every component, field, reference, asset
// and signal target checked: a fault anywhere is an error that names its file and line.
TEST(AllContent, EverySceneAndPrefabLoadsWithoutAnError) {
  const char* content = std::getenv("TORVANE_CONTENT");
  ASSERT_NE(content, nullptr) << "TORVANE_CONTENT names the baked content";
  engine::testing::TestWorld world(content);
  const std::vector<std::string> files = content_test::ScenesAndPrefabs(content);
  ASSERT_FALSE(files.empty());
  std::vector<std::string> errors;
  for (const std::string& file : files) {
    for (std::string& error : world->CheckFile(file)) errors.push_back(std::move(error));
  }
  EXPECT_THAT(errors, ::testing::IsEmpty()) << files.size() << " files checked";
}

}  // namespace
