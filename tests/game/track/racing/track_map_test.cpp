#include "game/track/racing/track_map.h"
#include "engine/scene/node.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace racing_testing {

/// Keeps the pixels its marker announces.
class MapRecorder final : public engine::Component {
  TORVANE_COMPONENT(MapRecorder, engine::Component)

 public:
  static void Describe(engine::TypeInfo<MapRecorder>& type) {
    type.Handler("OnMapPosChanged", &MapRecorder::OnMapPosChanged);
  }
  void OnMapPosChanged(TrackMapMarker::MapPosition pixel) { pixels.push_back(pixel); }
  std::vector<TrackMapMarker::MapPosition> pixels;
};

namespace {

TEST(TrackMapMarker, PlacesItsObjectOnThePictureClampedToItsEdgesAndOnlyAnnouncesMoves) {
  engine::testing::TestWorld world;
  auto* map = world->CreateNode("Map")->Add<TrackMap>();
  map->boundsCenter = {0, 0, 0};
  map->boundsSize = {200, 10, 100};
  map->imageWidth = 256;
  map->imageHeight = 128;
  engine::Node* car = world->CreateNode("Car");
  auto* recorder = car->Add<MapRecorder>();
  car->Add<TrackMapMarker>()->map = map;
  const struct {
    engine::Vec3 at;
    int x, y;
  } cases[] = {{{0, 0, 0}, 128, 64}, {{0, 0, 0}, 128, 64}, {{50, 0, 25}, 192, 32}, {{900, 0, -900}, 256, 128}};
  for (const auto& c : cases) {
    car->SetPosition(c.at);
    world.Step();
    ASSERT_FALSE(recorder->pixels.empty());
    EXPECT_EQ(recorder->pixels.back().x, c.x);
    EXPECT_EQ(recorder->pixels.back().y, c.y);
  }
  EXPECT_EQ(recorder->pixels.size(), 3u) << "standing still sends nothing";
}

}  // namespace
}  // namespace racing_testing

TORVANE_REGISTER(racing_testing::MapRecorder);
