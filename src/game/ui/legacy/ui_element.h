#pragma once

#include "engine/base/math.h"
#include "game/ui/legacy/legacy_rect.h"

#include <string>

class OverlaysBatch;

namespace KVX::UI {

/// What every drawable of the legacy toolkit offers: overlays, animated overlays, bitmap-font texts and
/// compositions. Rectangles are screen pixels from the top left.
class UIElement {
 public:
  virtual ~UIElement() = default;

  virtual OverlaysBatch* Batch() const = 0;
  virtual engine::Mat4 Transform() const = 0;
  virtual void Transform(const engine::Mat4& matrix) = 0;
  virtual Rect ScreenRect() const = 0;
  virtual void ScreenRect(const Rect& rect) = 0;
  virtual engine::Color Color() const = 0;
  virtual void Color(const engine::Color& color) = 0;
  virtual bool Visibility() const = 0;
  virtual void Visibility(bool visible) = 0;
  virtual int Depth() const = 0;
  virtual void Depth(int depth) = 0;
  /// Draws only inside the named clipping rectangle, which is set to `rect`.
  virtual void SetScissorRect(const std::string& name, const Rect& rect) = 0;
  virtual void SetScissorRectWithTransform(const std::string& name, const Rect& rect, const engine::Mat4& matrix) = 0;
  virtual void RemoveScissorRect() = 0;
  /// Empty when not clipped.
  virtual std::string GetScissorRectName() const = 0;
  virtual void Destroy() = 0;
};

}  // namespace KVX::UI
