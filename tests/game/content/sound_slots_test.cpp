#include "content_files.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "support/test_world.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string PathOf(const engine::Node& node) {
  std::string path(node.GetName());
  for (const engine::Node* up = node.Parent(); up && up->Parent(); up = up->Parent()) {
    path = fmt::format("{}/{}", up->GetName(), path);
  }
  return path;
}

// Clip fields that are no slot to fill: the sound layers' record of the music now playing, and two clips the game
// never plays (the negative jingle, and the bad-guys layer over the run's music, which would clash with each
// location's own score).
bool NeverFilled(std::string_view type, std::string_view field) {
  return field == "musicClip" || (type == "TorvaneInterfaceSounds" && field == "jingleNeg") ||
         (type == "TorvaneSounds" && field == "ingameMusicBadGuys");
}

void FindEmptySoundSlots(const engine::Node& node, const std::string& file, std::vector<std::string>& empty) {
  const engine::TypeKey clipType = engine::KeyOf<engine::AudioClip>();
  for (const auto& component : node.Components()) {
    // A plain source is given its clip by the player that owns it.
    if (&component->Type() == &engine::TypeOf<engine::AudioSource>()) continue;
    for (const engine::FieldInfo* field : component->Type().Fields()) {
      const engine::FieldInfo::AssetPlaces places = field->Assets(component.get());
      if (places.type == clipType && places.empty > 0 && !NeverFilled(component->Type().TypeName(), field->Name())) {
        empty.push_back(fmt::format("{}: {} {}.{}", file, PathOf(node), component->Type().TypeName(), field->Name()));
      }
    }
  }
  for (const engine::Node* child : node.Children()) FindEmptySoundSlots(*child, file, empty);
}

// Every sound a component of the game can play is there: no clip field of a sound player, car, run or scene is
// left empty in anything that ships (the framework's own racing sample and the test scenes aside).
TEST(AllContent, EverySoundSlotHasAClip) {
  const char* content = std::getenv("TORVANE_CONTENT");
  ASSERT_NE(content, nullptr) << "TORVANE_CONTENT names the baked content";
  engine::testing::TestWorld world(content);
  std::vector<std::string> empty;
  int checked = 0;
  for (const std::string& file : content_test::ScenesAndPrefabs(content)) {
    world->CheckFile(file, [&](const engine::Node& built) { FindEmptySoundSlots(built, file, empty); });
    ++checked;
  }
  ASSERT_GT(checked, 0);
  EXPECT_TRUE(empty.empty()) << empty.size() << " empty sound slots in " << checked << " files:\n"
                             << fmt::format("{}", fmt::join(empty, "\n"));
}

}  // namespace
