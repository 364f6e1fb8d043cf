/*
 * Prepares a temporary content folder of symbolic links and loads the straight-road scene from it.
 * A test makes a LocationFolder first, checks Ready(), gives Path() to its world and then builds a
 * Location on that world, which looks up the car, the camera and the streamer. StartRun() comes
 * last, once the test has seen that the streamer is not null.
 */
#pragma once

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/track/camera/follow_character.h"
#include "game/track/road/neverending_player.h"
#include "game/track/road/neverending_track_modified.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace track_testing {

/// A content folder for the test location: the baked models, and the scene and materials of tests/data/track.
class LocationFolder {
 public:
  LocationFolder() : folder_(std::filesystem::temp_directory_path() / ("torvane-track-" + std::to_string(::getpid()))) {
    namespace fs = std::filesystem;
    const char* content = std::getenv("TORVANE_CONTENT");
    const char* source = std::getenv("TORVANE_SOURCE");
    // Process ids get reused, so a folder of this name may be left over, and making a link over an
    // old one would throw.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    if (content) fs::create_directory_symlink(fs::path(content) / "models", folder_ / "models");
    if (source) fs::create_directory_symlink(fs::path(source) / "tests/data/track", folder_ / "track");
    ready_ = content && source;
  }
  // remove_all deletes the symbolic links themselves without following them, so the real models
  // and test data stay.
  ~LocationFolder() { std::filesystem::remove_all(folder_); }
  bool Ready() const { return ready_; }
  std::string Path() const { return folder_.string(); }

 private:
  std::filesystem::path folder_;
  bool ready_ = false;
};

/// The test location loaded: a straight road streamed ahead of a stand-in car, followed by the camera.
struct Location {
  explicit Location(engine::World& world) {
    const engine::Status loaded = world.LoadSceneNow("track/straight_road.xml");
    EXPECT_TRUE(loaded.Ok()) << loaded.Error();
    car = world.FindWithTag(engine::Name("Player"));
    camera = world.FindWithTag(engine::Name("MainCamera"));
    streamer = NeverendingTrackModified::Instance();
    // A missing tag gives null here, not a crash, so the test can assert on the pointers.
    runner = car ? car->Get<NeverendingPlayer>() : nullptr;
    follow = camera ? camera->Get<FollowCharacter>() : nullptr;
  }
  void StartRun() const { streamer->GetNode()->Parent()->Broadcast(engine::Name("OnStartGame")); }

  engine::Node* car = nullptr;
  engine::Node* camera = nullptr;
  NeverendingTrackModified* streamer = nullptr;
  NeverendingPlayer* runner = nullptr;
  FollowCharacter* follow = nullptr;
};

}  // namespace track_testing
