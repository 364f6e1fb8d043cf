#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"

/// An axis-aligned rectangle kept as its minimum and maximum edges, so that a huge or unbounded start value keeps
/// its precision (a width computed from two large edges would not). Written in scenes as an element:
///   <scrollArea xMin="-2" yMin="-1" xMax="2" yMax="1"/>
struct UIRect {
  TORVANE_RECORD(UIRect)
  static void Describe(engine::TypeInfo<UIRect>& type);

  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;

  static UIRect FromPositionAndSize(float x, float y, float width, float height) {
    return {x, y, x + width, y + height};
  }
  float Width() const { return xMax - xMin; }
  float Height() const { return yMax - yMin; }
  engine::Vec2 Center() const { return {(xMin + xMax) * 0.5f, (yMin + yMax) * 0.5f}; }
  /// Edges count as inside.
  bool Contains(const engine::Vec2& point) const {
    return point.x >= xMin && point.x <= xMax && point.y >= yMin && point.y <= yMax;
  }
  friend bool operator==(const UIRect&, const UIRect&) = default;
};
