/*
 * Loads the picture of every garage car from the content folder and checks its size and that no
 * two share a place in the atlas.
 */
#include "engine/assets/asset.h"
#include "engine/render/sprite.h"
#include "engine/scene/world.h"
#include "game/progression/ui/car_picture.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>

namespace torvane::testing {
namespace {

TEST(CarPictures, EachGarageCarHasItsOwnPictureInTheAtlasAndSpecialVehiclesNone) {
  // The variable names another content folder; without it the release build's folder under the
  // source tree is used.
  const char* baked = std::getenv("TORVANE_CONTENT");
  engine::testing::TestWorld world(baked ? baked : TORVANE_TEST_SOURCE "/build/release/content");
  std::set<std::pair<float, float>> places;
  // Counts through the enum's numbers, so the garage cars must stay in one unbroken run between
  // these two.
  for (int id = static_cast<int>(CarId::Car_1_europe); id <= static_cast<int>(CarId::Car_5_muscle); ++id) {
    const auto car = static_cast<CarId>(id);
    const std::string path = CarPicturePath(car);
    auto loaded = world->Assets().TryLoad(path, engine::KeyOf<engine::Sprite>());
    ASSERT_TRUE(loaded) << path << ": " << loaded.Error();
    const auto& sprite = static_cast<const engine::Sprite&>(*loaded.Value());
    EXPECT_EQ(sprite.Size(), engine::Vec2(128, 80)) << path;
    // The set refuses a corner it already holds, so a picture used twice fails at the second car.
    EXPECT_TRUE(places.emplace(sprite.rect.x, sprite.rect.y).second) << path << " shares another car's picture";
  }
  EXPECT_EQ(CarPicturePath(CarId::Car_3_american), "sprites/car_pictures.json#car_3_american");
  for (CarId other : {CarId::None, CarId::Bigfoot, CarId::Tank, CarId::Firetruck, CarId::Ufo, CarId::Plane}) {
    EXPECT_EQ(CarPicturePath(other), "") << engine::EnumName(other);
  }
}

}  // namespace
}  // namespace torvane::testing
