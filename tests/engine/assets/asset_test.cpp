/*
 * Checks how the asset store caches, fails and reads files, and which shapes of prefab file are
 * accepted. A fixture writes real files to a temporary folder, collects logged errors and
 * registers a loader that counts its own runs, so a test can tell a cached answer from a fresh
 * read. Each test makes its own store on that folder.
 */
#include "engine/assets/asset.h"
#include "engine/base/log.h"
#include "engine/scene/prefab.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace engine {
namespace {

using ::testing::HasSubstr;

struct Note final : Asset {
  std::string text;
};

class Assets : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folders.
    folder = std::filesystem::temp_directory_path() / ("torvane_assets_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "notes");
    Write("notes/a.txt", "alpha");
    Log::Reset();
    Log::SetConsoleLevel(LogLevel::Error);
    // The sink writes into this fixture, so TearDown resets the log before the fixture goes away.
    Log::SetSink([this](LogLevel level, std::string_view text) {
      if (level == LogLevel::Error) errors.emplace_back(text);
    });
    // Registered on the class, not on a store, so it serves the stores the tests make later. It
    // captures this fixture, which is why it is registered anew for each test.
    AssetStore::RegisterLoader<Note>([this](AssetStore& store, std::string_view path) -> Result<std::shared_ptr<Note>> {
      // Counted before the read, so failed loads count too.
      ++reads;
      auto text = store.ReadText(path);
      if (!text) return Result<std::shared_ptr<Note>>::Failure(text.Error());
      auto note = std::make_shared<Note>();
      note->text = *text;
      return note;
    });
  }
  void TearDown() override {
    Log::Reset();
    std::filesystem::remove_all(folder);
  }
  // The temporary stream closes at the end of the statement, so the file is complete when Write
  // returns.
  void Write(const std::string& path, const std::string& text) { std::ofstream(folder / path) << text; }

  std::filesystem::path folder;
  std::vector<std::string> errors;
  int reads = 0;
};

TEST_F(Assets, LoadsOncePerPathAndTypeAndLetsGoOfWhatNobodyHolds) {
  AssetStore store(folder.string());
  auto first = store.Load<Note>("notes/a.txt");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->text, "alpha");
  EXPECT_EQ(first->Path(), "notes/a.txt");
  EXPECT_EQ(store.Load<Note>("notes/a.txt"), first);
  EXPECT_EQ(reads, 1);

  // A plain pointer does not keep the asset alive, so the shared pointer in first stays the test's
  // one hold on it.
  const Asset* address = first.get();
  store.UnloadUnused();
  EXPECT_EQ(store.Load<Note>("notes/a.txt").get(), address) << "held, so kept";
  first.reset();
  store.UnloadUnused();
  // New content proves a second read; an address would not, as a new object may land where the old
  // one was.
  Write("notes/a.txt", "changed");
  EXPECT_EQ(store.Load<Note>("notes/a.txt")->text, "changed");
  EXPECT_EQ(reads, 2);
}

TEST_F(Assets, AFailureIsLoggedOnceWithFileAndCause) {
  AssetStore store(folder.string());
  EXPECT_EQ(store.Load<Note>("notes/missing.txt"), nullptr);
  EXPECT_EQ(store.Load<Note>("notes/missing.txt"), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("notes/missing.txt"));
  EXPECT_THAT(errors[0], HasSubstr("No such file"));
  // The store remembers the failure: it hands back the logged text without running the loader
  // again, so reads stays at 1.
  auto again = store.TryLoad("notes/missing.txt", KeyOf<Note>());
  EXPECT_FALSE(again);
  EXPECT_EQ(again.Error(), errors[0]);
  EXPECT_EQ(reads, 1);

  struct Unknown final : Asset {};
  EXPECT_THAT(store.TryLoad("notes/a.txt", KeyOf<Unknown>()).Error(), HasSubstr("no loader"));
}

TEST_F(Assets, ReadsTextAndBytesByContentPath) {
  AssetStore store(folder.string());
  EXPECT_TRUE(store.Exists("notes/a.txt"));
  EXPECT_FALSE(store.Exists("notes"));
  EXPECT_EQ(store.FullPath("notes/a.txt"), (folder / "notes/a.txt").string());
  auto bytes = store.ReadBytes("notes/a.txt");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "alpha");
  EXPECT_THAT(store.ReadText("notes/b.txt").Error(), HasSubstr("notes/b.txt: cannot open"));
  // A file is held at its size: fonts are kept as long as the game runs.
  std::string large(700 * 1024 + 3, 'x');
  // One odd byte among equal ones shows up a block that was read to the wrong place, and the size
  // of 716803 bytes is no round number of blocks.
  large[12345] = 'y';
  Write("notes/large.bin", large);
  auto read = store.ReadBytes("notes/large.bin");
  ASSERT_TRUE(read);
  EXPECT_EQ(std::string(read->begin(), read->end()), large);
  EXPECT_EQ(read->capacity(), large.size());
  auto text = store.ReadText("notes/large.bin");
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, large);
  EXPECT_LT(text->capacity(), large.size() + 64);
}

// The prefab loader refuses any other shape, at the line of the fault.
TEST_F(Assets, APrefabFileHoldsExactlyOneNode) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"<prefab>\n  <node name=\"a\"/>\n</prefab>", ""},
      {"<scene>\n  <node/>\n</scene>", "p.xml:1: a prefab file holds <prefab>, not <scene>"},
      {"<prefab>\n  <node/>\n  <node/>\n</prefab>", "p.xml:1: a prefab holds exactly one <node>, not 2"},
      {"<prefab>\n  <node/>\n  <Gauge/>\n</prefab>", "p.xml:3: a prefab holds only its <node>, not <Gauge>"},
      {"<prefab>\n  <node>\n</prefab>", "p.xml:3: "},
  };
  for (const auto& [text, error] : cases) {
    Write("p.xml", text);
    // The cases share one path and a store remembers its result for a path, so each case needs a
    // new store.
    AssetStore store(folder.string());
    auto prefab = store.TryLoad("p.xml", KeyOf<Prefab>());
    if (error.empty()) {
      ASSERT_TRUE(prefab) << prefab.Error();
      // TryLoad returns the base type; the cast holds because the key asked for a Prefab.
      const auto document = std::static_pointer_cast<Prefab>(prefab.Value())->Parsed();
      ASSERT_TRUE(document);
      EXPECT_EQ(Prefab::RootNode(*document).Attribute("name"), "a");
    } else {
      ASSERT_FALSE(prefab) << text;
      EXPECT_THAT(prefab.Error(), HasSubstr(error));
    }
  }
}

}  // namespace
}  // namespace engine
