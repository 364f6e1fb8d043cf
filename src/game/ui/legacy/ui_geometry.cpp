/*
 * Converts between screen fractions, density-independent points and pixels. Each fraction
 * conversion reads the toolkit's screen anew, so results follow a custom rectangle set or dropped
 * in between.
 */
#include "game/ui/legacy/ui_geometry.h"

#include "game/ui/legacy/ui_manager_old.h"

namespace KVX::UI {

namespace {
/// The toolkit's screen: its origin and size, pixels.
struct Screen {
  float left, top, width, height;
};

Screen ToolkitScreen() {
  // The flag is tested because the custom rectangle keeps its old values after
  // SetNativeScreenRect.
  const bool custom = UIManager_OLD::UsesCustomScreenRect();
  const Rect origin = custom ? UIManager_OLD::CustomScreenRect() : Rect();
  return {origin.x, origin.y, UIManager_OLD::screenWidth(), UIManager_OLD::screenHeight()};
}
}  // namespace

UIVector2 UIVector2::FromPixels(engine::Vec2 pixels) {
  const Screen s = ToolkitScreen();
  // Rounded before the division: 100.4 on a 1000-pixel-wide screen with origin 0 gives 0.1.
  return {RoundHalfEven(pixels.x - s.left) / s.width, RoundHalfEven(pixels.y - s.top) / s.height};
}

engine::Vec2 UIVector2::ToPixels() const {
  const Screen s = ToolkitScreen();
  return {RoundHalfEven(s.left + x * s.width), RoundHalfEven(s.top + y * s.height)};
}

engine::Vec2 UIVector2::AsVector2Offset() const {
  const Screen s = ToolkitScreen();
  return {RoundHalfEven(x * s.width), RoundHalfEven(y * s.height)};
}

UIRect UIRect::FromPixels(const Rect& pixels) {
  const Screen s = ToolkitScreen();
  UIRect rect;
  rect.xMin = RoundHalfEven(pixels.x - s.left) / s.width;
  rect.yMin = RoundHalfEven(pixels.y - s.top) / s.height;
  // The size is rounded by itself: x 10.4 and width 20.4 give 10 and 20, so the far edge is 30,
  // not 31.
  rect.xMax = rect.xMin + RoundHalfEven(pixels.width) / s.width;
  rect.yMax = rect.yMin + RoundHalfEven(pixels.height) / s.height;
  return rect;
}

Rect UIRect::ToPixels() const {
  const Screen s = ToolkitScreen();
  // Edges are rounded, not sizes, so rectangles sharing an edge fraction also share the pixel
  // edge.
  return Rect::FromEdges(RoundHalfEven(s.left + xMin * s.width), RoundHalfEven(s.top + yMin * s.height),
                         RoundHalfEven(s.left + xMax * s.width), RoundHalfEven(s.top + yMax * s.height));
}

Rect UIRect::AsRectOffset() const {
  const Screen s = ToolkitScreen();
  return Rect::FromEdges(RoundHalfEven(xMin * s.width), RoundHalfEven(yMin * s.height), RoundHalfEven(xMax * s.width),
                         RoundHalfEven(yMax * s.height));
}

Rect DPRect::ToPixels(float screenDpi) const {
  // At 320 dots per inch k is 2, so edges 10 and 50 become 20 and 100, unrounded.
  const float k = screenDpi / dpi;
  return Rect::FromEdges(static_cast<float>(xMin) * k, static_cast<float>(yMin) * k, static_cast<float>(xMax) * k,
                         static_cast<float>(yMax) * k);
}

Rect DPRect::ToPixels() const { return ToPixels(UIManager_OLD::ScreenDpi()); }

}  // namespace KVX::UI
