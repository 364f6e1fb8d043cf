#pragma once

#include "engine/base/math.h"
#include "game/ui/legacy/legacy_rect.h"

namespace KVX::UI {

// Screen-relative geometry of the legacy toolkit. Fractions are of the toolkit's screen (the custom screen
// rectangle when one is in use, whose origin then counts); pixels are from the top left. Conversions to pixels
// round to the nearest whole pixel, halves to the even neighbour.

/// A point in screen fractions.
struct UIVector2 {
  float x = 0;
  float y = 0;

  constexpr UIVector2() = default;
  constexpr UIVector2(float fx, float fy) : x(fx), y(fy) {}
  static UIVector2 FromPixels(engine::Vec2 pixels);
  engine::Vec2 ToPixels() const;
  /// The same share of the screen as a pixel distance, without the screen's origin.
  engine::Vec2 AsVector2Offset() const;
};

/// A rectangle in screen fractions, kept by its edges.
struct UIRect {
  float xMin = 0;
  float yMin = 0;
  float xMax = 0;
  float yMax = 0;

  constexpr UIRect() = default;
  constexpr UIRect(float x, float y, float width, float height) : xMin(x), yMin(y), xMax(x + width), yMax(y + height) {}
  static UIRect FromPixels(const Rect& pixels);

  constexpr float X() const { return xMin; }
  /// Moves the rectangle: both edges shift.
  constexpr void X(float x) {
    xMax += x - xMin;
    xMin = x;
  }
  constexpr float Y() const { return yMin; }
  constexpr void Y(float y) {
    yMax += y - yMin;
    yMin = y;
  }
  constexpr float Width() const { return xMax - xMin; }
  /// Moves the far edge only.
  constexpr void Width(float width) { xMax = xMin + width; }
  constexpr float Height() const { return yMax - yMin; }
  constexpr void Height(float height) { yMax = yMin + height; }

  Rect ToPixels() const;
  /// The pixel rectangle without the screen's origin.
  Rect AsRectOffset() const;
};

/// A rectangle in density-independent points, of which `dpi` make an inch.
struct DPRect {
  static constexpr float dpi = 160;

  int xMin = 0;
  int yMin = 0;
  int xMax = 0;
  int yMax = 0;

  constexpr DPRect() = default;
  constexpr DPRect(int x, int y, int width, int height) : xMin(x), yMin(y), xMax(x + width), yMax(y + height) {}

  constexpr int Width() const { return xMax - xMin; }
  constexpr void Width(int width) { xMax = xMin + width; }
  constexpr int Height() const { return yMax - yMin; }
  constexpr void Height(int height) { yMax = yMin + height; }

  /// Every edge times the screen's dots per inch over `dpi`.
  Rect ToPixels(float screenDpi) const;
  Rect ToPixels() const;
};

}  // namespace KVX::UI
