#pragma once

#include "engine/base/math.h"

#include <algorithm>
#include <cmath>

namespace KVX::UI {

/// A rectangle of the legacy toolkit: screen pixels (or texels) from the top left, y growing downwards.
struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  constexpr Rect() = default;
  constexpr Rect(float left, float top, float w, float h) : x(left), y(top), width(w), height(h) {}
  /// From a scene's "x y width height".
  static constexpr Rect FromVec4(const engine::Vec4& v) { return {v.x, v.y, v.z, v.w}; }
  static constexpr Rect FromEdges(float xMin, float yMin, float xMax, float yMax) {
    return {xMin, yMin, xMax - xMin, yMax - yMin};
  }

  constexpr float XMin() const { return x; }
  constexpr float YMin() const { return y; }
  constexpr float XMax() const { return x + width; }
  constexpr float YMax() const { return y + height; }
  constexpr bool Contains(engine::Vec2 p) const { return p.x >= x && p.x < XMax() && p.y >= y && p.y < YMax(); }
  constexpr Rect Moved(engine::Vec2 by) const { return {x + by.x, y + by.y, width, height}; }
  /// No point in common, edges included.
  constexpr bool WhollyOutside(const Rect& other) const {
    return XMax() < other.x || x > other.XMax() || YMax() < other.y || y > other.YMax();
  }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

/// Inner margins of a rectangle, pixels.
struct RectOffset {
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;
  friend constexpr bool operator==(const RectOffset&, const RectOffset&) = default;
};

/// Rounds halves to the even neighbour, as the toolkit's pixel snapping does.
inline float RoundHalfEven(float value) { return std::nearbyint(value); }

}  // namespace KVX::UI
