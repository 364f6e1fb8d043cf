#pragma once

#include "engine/base/math.h"
#include "engine/scene/ref.h"
#include "game/ui/legacy/ui_element.h"

#include <memory>
#include <string>
#include <vector>

namespace KVX::UI {

class Overlay;

/// A panel of any size cut from one atlas image: four corners that keep their size, four edges and a centre that
/// are stretched or tiled to fill the screen rectangle. `coreRect` is the centre piece inside the image, relative to
/// its corner, so its xMin and yMin are the widths of the left and top borders.
///
/// Every change of geometry, batch, transform or colour replaces all the pieces, keeping their visibility, depth
/// and clipping. Edge tiles that do not fit whole are left out; the centre's last column and row may overhang.
class Composition final : public UIElement {
 public:
  /// A composition of no pieces.
  Composition() = default;
  Composition(OverlaysBatch* batch, const engine::Mat4& matrix, const Rect& coreRect, const Rect& screenRect,
              const Rect& imageRect, bool stretchOverlays, const engine::Color& color);
  ~Composition() override = default;

  /// The first piece's batch; the stored one while there are no pieces.
  OverlaysBatch* Batch() const override;
  /// Rebuilds every piece on `batch`.
  void SetBatch(OverlaysBatch* batch);
  engine::Mat4 Transform() const override;
  void Transform(const engine::Mat4& matrix) override;
  Rect ScreenRect() const override { return scrRect_; }
  void ScreenRect(const Rect& rect) override;
  engine::Color Color() const override;
  void Color(const engine::Color& color) override;
  bool Visibility() const override;
  void Visibility(bool visible) override;
  int Depth() const override;
  void Depth(int depth) override;
  void SetScissorRect(const std::string& name, const Rect& rect) override;
  void SetScissorRectWithTransform(const std::string& name, const Rect& rect, const engine::Mat4& matrix) override;
  void RemoveScissorRect() override;
  std::string GetScissorRectName() const override;
  void Destroy() override;

  Rect CoreRect() const { return coreRect_; }
  void CoreRect(const Rect& rect);
  Rect ImageRect() const { return imgRect_; }
  void ImageRect(const Rect& rect);
  bool StretchOverlays() const { return stretchOverlays_; }
  void StretchOverlays(bool stretch);
  /// The pieces in the order they were made: corners, edges (top, bottom, left, right), then the centre.
  const std::vector<std::unique_ptr<Overlay>>& Pieces() const { return overlays_; }

 private:
  void Rebuild(OverlaysBatch* batch, const engine::Mat4& matrix, const engine::Color& color);
  void AddPiece(OverlaysBatch* batch, const engine::Mat4& matrix, const Rect& screen, const Rect& texture,
                const engine::Color& color);
  /// One piece over the span, or tiles of the texture piece's own size along one axis (edges) or both (centre).
  void AddSpan(OverlaysBatch* batch, const engine::Mat4& matrix, const Rect& span, const Rect& texture,
               const engine::Color& color, bool alongX, bool alongY);

  Rect coreRect_;
  Rect scrRect_;
  Rect imgRect_;
  bool stretchOverlays_ = true;
  std::vector<std::unique_ptr<Overlay>> overlays_;
  engine::Ref<OverlaysBatch> batchBackup_;
};

}  // namespace KVX::UI
