/*
 * Cuts a bordered image into separate overlays and keeps them acting as one element. A change of
 * batch, transform, colour or geometry ends in Rebuild, which notes the state of the old pieces,
 * destroys them and lays out new ones through AddPiece and AddSpan. Visibility, depth and clipping
 * go straight to the pieces that exist. That state lives in the pieces and is read back from the
 * first one, so they have to agree with each other; the rectangles, the stretch flag and the batch
 * are members and outlive them.
 */
#include "game/ui/legacy/composition.h"

#include "game/ui/legacy/overlay.h"
#include "game/ui/legacy/overlays_layer.h"

#include <cmath>

namespace KVX::UI {

Composition::Composition(OverlaysBatch* batch, const engine::Mat4& matrix, const Rect& coreRect, const Rect& screenRect,
                         const Rect& imageRect, bool stretchOverlays, const engine::Color& color)
    : coreRect_(coreRect),
      scrRect_(screenRect),
      imgRect_(imageRect),
      stretchOverlays_(stretchOverlays),
      batchBackup_(batch) {
  Rebuild(batch, matrix, color);
}

// With no pieces the getters answer the stored batch, the identity, white, shown and no depth.
OverlaysBatch* Composition::Batch() const {
  return overlays_.empty() ? batchBackup_.Get() : overlays_.front()->Batch();
}

engine::Mat4 Composition::Transform() const {
  return overlays_.empty() ? engine::Mat4(1) : overlays_.front()->Transform();
}

engine::Color Composition::Color() const {
  return overlays_.empty() ? engine::Color(1, 1, 1, 1) : overlays_.front()->Color();
}

bool Composition::Visibility() const { return overlays_.empty() || overlays_.front()->Visibility(); }

int Composition::Depth() const { return overlays_.empty() ? -1 : overlays_.front()->Depth(); }

std::string Composition::GetScissorRectName() const {
  return overlays_.empty() ? std::string() : overlays_.front()->GetScissorRectName();
}

void Composition::SetBatch(OverlaysBatch* batch) {
  batchBackup_ = batch;
  // Transform and Color are read before Rebuild destroys the pieces that hold them. On a null
  // batch no new pieces are made, and both fall back to the getters' defaults.
  Rebuild(batch, Transform(), Color());
}

// Building starts from the stored batch and not from Batch(): clipped pieces may sit on another
// batch of the layer, and Rebuild clips the new ones itself.
void Composition::Transform(const engine::Mat4& matrix) { Rebuild(batchBackup_.Get(), matrix, Color()); }

void Composition::Color(const engine::Color& color) { Rebuild(batchBackup_.Get(), Transform(), color); }

void Composition::ScreenRect(const Rect& rect) {
  scrRect_ = rect;
  Rebuild(batchBackup_.Get(), Transform(), Color());
}

void Composition::CoreRect(const Rect& rect) {
  coreRect_ = rect;
  Rebuild(batchBackup_.Get(), Transform(), Color());
}

void Composition::ImageRect(const Rect& rect) {
  imgRect_ = rect;
  Rebuild(batchBackup_.Get(), Transform(), Color());
}

void Composition::StretchOverlays(bool stretch) {
  stretchOverlays_ = stretch;
  Rebuild(batchBackup_.Get(), Transform(), Color());
}

void Composition::Visibility(bool visible) {
  // The first piece answers for the rest, which share its visibility.
  if (overlays_.empty() || overlays_.front()->Visibility() == visible) return;
  for (auto& piece : overlays_) piece->Visibility(visible);
}

void Composition::Depth(int depth) {
  for (auto& piece : overlays_) piece->Depth(depth);
}

void Composition::SetScissorRect(const std::string& name, const Rect& rect) {
  for (auto& piece : overlays_) piece->SetScissorRect(name, rect);
}

void Composition::SetScissorRectWithTransform(const std::string& name, const Rect& rect, const engine::Mat4& matrix) {
  for (auto& piece : overlays_) piece->SetScissorRectWithTransform(name, rect, matrix);
}

void Composition::RemoveScissorRect() {
  for (auto& piece : overlays_) piece->RemoveScissorRect();
}

void Composition::Destroy() {
  // Each piece gives up its clipping reference and its place in the batch before it is deleted.
  // The rectangles and the stored batch stay, so a later geometry setter builds the pieces again.
  for (auto& piece : overlays_) piece->Destroy();
  overlays_.clear();
}

void Composition::AddPiece(OverlaysBatch* batch, const engine::Mat4& matrix, const Rect& screen, const Rect& texture,
                           const engine::Color& color) {
  overlays_.push_back(std::make_unique<Overlay>(batch, matrix, screen, texture, color));
}

void Composition::AddSpan(OverlaysBatch* batch, const engine::Mat4& matrix, const Rect& span, const Rect& texture,
                          const engine::Color& color, bool alongX, bool alongY) {
  if (stretchOverlays_) {
    AddPiece(batch, matrix, span, texture, color);
    return;
  }
  // Edges take only whole tiles; the centre rounds up so that no gap shows inside the border.
  auto count = [](float span, float piece, bool roundUp) {
    // A texture piece of no size gives no tiles rather than a division by zero.
    if (piece <= 0) return 0;
    // A span of 100 with tiles of 30 gives 3 tiles on an edge, covering 90, and 4 in the centre,
    // covering 120.
    return static_cast<int>(roundUp ? std::ceil(span / piece) : std::floor(span / piece));
  };
  const bool centre = alongX && alongY;
  const int columns = alongX ? count(span.width, texture.width, centre) : 1;
  const int rows = alongY ? count(span.height, texture.height, centre) : 1;
  const float tileWidth = alongX ? texture.width : span.width;
  const float tileHeight = alongY ? texture.height : span.height;
  for (int i = 0; i < columns; ++i) {
    for (int j = 0; j < rows; ++j) {
      AddPiece(batch, matrix, Rect(span.x + i * tileWidth, span.y + j * tileHeight, tileWidth, tileHeight), texture,
               color);
    }
  }
}

void Composition::Rebuild(OverlaysBatch* batch, const engine::Mat4& matrix, const engine::Color& color) {
  const bool visible = Visibility();
  const int depth = Depth();
  const std::string clipName = GetScissorRectName();
  // The clip is looked up on the new batch's layer; if that layer has no rectangle of this name,
  // the new pieces are left unclipped.
  OverlaysLayer* layer = batch ? batch->Layer() : nullptr;
  Rect clip;
  // The extra reference keeps the clipping rectangle alive while the old pieces give theirs up.
  const bool holdsClip = !clipName.empty() && layer && layer->GetScissorRect(clipName, clip) &&
                         layer->AddScissorRectRef(*batch, clipName, clip) != nullptr;
  Destroy();

  if (batch) {
    const Rect& i = imgRect_;
    const Rect& k = coreRect_;
    const Rect& s = scrRect_;
    // An image of 64 x 64 with the core {16, 16, 32, 32} has borders of 16 on all sides, the right
    // one being 64 - 48. On a screen rectangle 200 wide, spanWidth is then 200 - (64 - 32) = 168.
    const float left = k.XMin(), up = k.YMin(), right = i.width - k.XMax(), down = i.height - k.YMax();
    const float coreWidth = k.width, coreHeight = k.height;
    const float spanWidth = s.width - (i.width - coreWidth);
    const float spanHeight = s.height - (i.height - coreHeight);
    // The core is relative to the image, so the texture rectangles add i.x and i.y to reach their
    // place in the atlas. A border of no width drops its corners and its edge.
    if (up > 0 && left > 0) AddPiece(batch, matrix, {s.XMin(), s.YMin(), left, up}, {i.x, i.y, left, up}, color);
    if (up > 0 && right > 0) {
      AddPiece(batch, matrix, {s.XMax() - right, s.YMin(), right, up}, {i.x + k.XMax(), i.y, right, up}, color);
    }
    if (down > 0 && right > 0) {
      AddPiece(batch, matrix, {s.XMax() - right, s.YMax() - down, right, down},
               {i.x + k.XMax(), i.y + k.YMax(), right, down}, color);
    }
    if (down > 0 && left > 0) {
      AddPiece(batch, matrix, {s.XMin(), s.YMax() - down, left, down}, {i.x, i.y + k.YMax(), left, down}, color);
    }
    if (up > 0) {
      AddSpan(batch, matrix, {s.XMin() + left, s.YMin(), spanWidth, up}, {i.x + left, i.y, coreWidth, up}, color, true,
              false);
    }
    if (down > 0) {
      AddSpan(batch, matrix, {s.XMin() + left, s.YMax() - down, spanWidth, down},
              {i.x + left, i.y + k.YMax(), coreWidth, down}, color, true, false);
    }
    if (left > 0) {
      AddSpan(batch, matrix, {s.XMin(), s.YMin() + up, left, spanHeight}, {i.x, i.y + up, left, coreHeight}, color,
              false, true);
    }
    if (right > 0) {
      AddSpan(batch, matrix, {s.XMax() - right, s.YMin() + up, right, spanHeight},
              {i.x + k.XMax(), i.y + up, right, coreHeight}, color, false, true);
    }
    // No test here: when stretching, a composition without borders is just this one piece.
    AddSpan(batch, matrix, {s.XMin() + left, s.YMin() + up, spanWidth, spanHeight},
            {i.x + left, i.y + up, coreWidth, coreHeight}, color, true, true);
  }

  Visibility(visible);
  // Without old pieces the depth is -1, and the new ones keep the base depth their batch gave
  // them.
  if (depth >= 0) Depth(depth);
  if (holdsClip) {
    // The pieces take their own references first and the extra one is released after that, so the
    // rectangle keeps a holder throughout.
    if (layer->GetScissorRect(clipName, clip)) SetScissorRect(clipName, clip);
    layer->ReleaseScissorRectRef(*batch, clipName);
  }
}

}  // namespace KVX::UI
