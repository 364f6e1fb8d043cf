/*
 * Exposes the minimap's fields, maps an object's world position to a minimap pixel, and sizes the
 * baked-light grid of a token. A marker reads its map afresh on each call and reports only pixel
 * changes, while a grid takes its shape from the token on the same node.
 */
#include "game/track/racing/track_map.h"

#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "game/track/road/token.h"

#include <algorithm>
#include <cmath>
#include <limits>

TORVANE_REGISTER(TrackMap);
TORVANE_REGISTER(TrackMapMarker);
TORVANE_REGISTER(TokenBakedLighting);

void TrackMap::Padding::Describe(engine::TypeInfo<Padding>& type) {
  type.Field("left", &Padding::left)
      .Field("right", &Padding::right)
      .Field("top", &Padding::top)
      .Field("bottom", &Padding::bottom);
}

void TrackMap::Describe(engine::TypeInfo<TrackMap>& type) {
  type.Field("padding", &TrackMap::padding)
      .Field("boundsCenter", &TrackMap::boundsCenter)
      .Field("boundsSize", &TrackMap::boundsSize)
      .Field("image", &TrackMap::image)
      .Field("imageWidth", &TrackMap::imageWidth)
      .Field("imageHeight", &TrackMap::imageHeight);
}

void TrackMapMarker::Describe(engine::TypeInfo<TrackMapMarker>& type) { type.Field("map", &TrackMapMarker::map); }

void TrackMapMarker::InitMapPosition() {
  const TrackMap* shown = map.Get();
  const float epsilon = std::numeric_limits<float>::epsilon();
  // The sizes checked here are divisors below; without a usable map the last pixel stays.
  if (!shown || shown->boundsSize.x < epsilon || shown->boundsSize.z < epsilon || shown->imageWidth <= 0) return;
  const float aspect = static_cast<float>(shown->imageHeight) / static_cast<float>(shown->imageWidth);
  // One span serves both axes, so the picture is not distorted. A 200 by 100 image has aspect 0.5,
  // and a 400 by 100 box gives span 200; an offset of 100 in x then lands at 0.75, pixel 150.
  const float span = std::max(aspect * shown->boundsSize.x, shown->boundsSize.z);
  const engine::Vec3 d = GetNode()->Position() - shown->boundsCenter;
  const int x = static_cast<int>(std::round(std::clamp(aspect * d.x / span + 0.5f, 0.0f, 1.0f) * shown->imageWidth));
  const int y = static_cast<int>(std::round((1 - std::clamp(d.z / span + 0.5f, 0.0f, 1.0f)) * shown->imageHeight));
  // x is never negative after the clamp, so the initial -1 makes the first computed pixel count as
  // a move.
  if (x == prevX && y == prevY) return;
  prevX = x;
  prevY = y;
  GetNode()->Send("OnMapPosChanged", engine::Arg::Of(MapPosition{x, y}), true);
}

void TokenBakedLighting::Describe(engine::TypeInfo<TokenBakedLighting>& type) {
  type.Field("gridLongitudinalSize", &TokenBakedLighting::gridLongitudinalSize);
}

int TokenBakedLighting::TrasversalCells() const {
  const Token* token = GetNode()->Get<Token>();
  if (!token || token->Length() <= 0) return 0;
  // Keeps cells roughly square: 10 cells along a token 20 long and 8 wide give 4 across.
  return static_cast<int>(std::round(static_cast<float>(gridLongitudinalSize) * token->width / token->Length()));
}

void TokenBakedLighting::TakeSamples() {
  gridTrasversalSize = TrasversalCells();
  // A fresh object is made, so holders of the earlier samples keep their data unchanged.
  samples = std::make_shared<TokenBakedLightingSamples>();
  samples->data.assign(static_cast<size_t>(std::max(0, gridLongitudinalSize * gridTrasversalSize)) * 3, 0);
}
