/*
 * Checks how a world position becomes a pixel on a map picture, and how a token's shape sets the
 * size of its lighting grid. The marker's result arrives as a message on its own node, so a small
 * recorder component on the same node collects it. The lighting test reads its component directly.
 */
#include "game/track/racing/track_map.h"
#include "engine/scene/node.h"
#include "game/track/road/token.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace racing_testing {

/// Keeps the pixels its marker announces.
class MapRecorder final : public engine::Component {
  TORVANE_COMPONENT(MapRecorder, engine::Component)

 public:
  static void Describe(engine::TypeInfo<MapRecorder>& type) {
    // The message finds the method through this name, so it must match the one the marker sends.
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
  // The picture's y runs against z: 50 of 200 to the right gives (0.5 + 0.25) x 256 = 192, and 25
  // of 100 ahead gives (0.5 - 0.25) x 128 = 32. The repeated first position is why four cases
  // leave three messages.
  for (const auto& c : cases) {
    car->SetPosition(c.at);
    world.Step();
    ASSERT_FALSE(recorder->pixels.empty());
    EXPECT_EQ(recorder->pixels.back().x, c.x);
    EXPECT_EQ(recorder->pixels.back().y, c.y);
  }
  EXPECT_EQ(recorder->pixels.size(), 3u) << "standing still sends nothing";
}

TEST(TokenBakedLighting, SizesItsGridToTheTokensShapeAndTakesThreeClearBytesACell) {
  engine::testing::TestWorld world;
  engine::Node* node = world->CreateNode("Token");
  node->SetActive(false);
  auto* token = node->Add<Token>();
  token->type = Token::TokenType::Rect;
  token->lengthOrRadius = 40;
  token->width = 17.5f;
  auto* lighting = node->Add<TokenBakedLighting>();
  node->SetActive(true);
  EXPECT_EQ(lighting->GridTrasversalSize(), 4) << "10 cells along 40, so round(4.375) across 17.5";
  EXPECT_EQ(lighting->Samples(), nullptr) << "nothing is taken at run time";

  token->width = 20;
  // Taking samples sizes the grid again from the new width: a cell is 40 / 10 = 4 long, so 20 / 4
  // = 5 cells fit across.
  lighting->TakeSamples();
  EXPECT_EQ(lighting->GridTrasversalSize(), 5);
  ASSERT_NE(lighting->Samples(), nullptr);
  EXPECT_EQ(lighting->Samples()->data, std::vector<uint8_t>(10 * 5 * 3, 0));
}

}  // namespace
}  // namespace racing_testing

TORVANE_REGISTER(racing_testing::MapRecorder);
