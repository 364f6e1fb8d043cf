#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Texture;
}

/// A minimap's definition: the world box it shows and the picture it is drawn on.
class TrackMap : public engine::Component {
  TORVANE_COMPONENT(TrackMap, engine::Component)

 public:
  /// Margins of the picture, in pixels.
  struct Padding {
    TORVANE_RECORD(Padding)
    static void Describe(engine::TypeInfo<Padding>& type);
    int left = 0, right = 0, top = 0, bottom = 0;
  };

  static void Describe(engine::TypeInfo<TrackMap>& type);

  Padding padding;
  engine::Vec3 boundsCenter{0, 0, 0};
  engine::Vec3 boundsSize{0, 0, 0};
  std::shared_ptr<engine::Texture> image;
  int imageWidth = 0;
  int imageHeight = 0;
};

/// Places its object on a minimap: late in each frame it works out its pixel (rows from the top, clamped to the
/// picture) and sends "OnMapPosChanged" with it when it moved.
class TrackMapMarker : public engine::Component {
  TORVANE_COMPONENT(TrackMapMarker, engine::Component)

 public:
  /// The pixel "OnMapPosChanged" carries.
  struct MapPosition {
    TORVANE_RECORD(MapPosition)
    int x = -1;
    int y = -1;
  };

  static void Describe(engine::TypeInfo<TrackMapMarker>& type);

  void OnLateFrame() { InitMapPosition(); }
  void InitMapPosition();
  MapPosition Pixel() const { return {prevX, prevY}; }

  engine::Ref<TrackMap> map;

 private:
  int prevX = -1;
  int prevY = -1;
};

/// The data a token's baked-light grid keeps: three colour bytes per cell, cell by cell.
class TokenBakedLightingSamples {
 public:
  std::vector<uint8_t> data;
};

/// The baked-light grid of a token: as many cells across as its shape gives for `gridLongitudinalSize` along.
class TokenBakedLighting : public engine::Component {
  TORVANE_COMPONENT(TokenBakedLighting, engine::Component)

 public:
  static void Describe(engine::TypeInfo<TokenBakedLighting>& type);

  void OnCreate() { gridTrasversalSize = TrasversalCells(); }
  /// Sizes the grid again and clears its three colour bytes per cell; nothing fills them at run time.
  void TakeSamples();
  int GridTrasversalSize() const { return gridTrasversalSize; }
  /// The grid's samples; none until `TakeSamples`.
  const std::shared_ptr<TokenBakedLightingSamples>& Samples() const { return samples; }

  int gridLongitudinalSize = 10;

 private:
  int TrasversalCells() const;

  int gridTrasversalSize = 0;
  std::shared_ptr<TokenBakedLightingSamples> samples;
};
