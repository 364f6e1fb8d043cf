#pragma once

#include "engine/base/math.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

#include <vector>

namespace engine {

class Material;
class Texture;

/// What a camera sees of the world while renderers hand it their draws.
struct ViewInfo {
  Vec3 position{0, 0, 0};
  Vec3 forward{0, 0, 1};
  Vec3 right{1, 0, 0};
  Vec3 up{0, 1, 0};
  bool orthographic = false;
};

/// One draw: a range of a mesh with a material, placed by a matrix.
struct DrawItem {
  Mesh* mesh = nullptr;
  int subMesh = 0;
  const Material* material = nullptr;
  Mat4 model{1};
  /// Multiplies the material's colour: per-renderer tint and alpha.
  Color tint;
  /// Text only: the outline's colour and its width in ems.
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 0;
  /// Overrides the material's texture (the font atlas of a text).
  Texture* texture = nullptr;
  int sortingLayer = 0;
  int sortingOrder = 0;
  /// A point for depth sorting, in world space.
  Vec3 sortPoint{0, 0, 0};
  /// A rectangle of the mesh's own xy plane (min x, min y, max x, max y) that it covers with fully opaque pixels
  /// when drawn untinted in alpha; empty (min above max) when none is known. What it hides there is not drawn.
  Vec4 opaqueArea{0, 0, -1, -1};
};

/// The draws of one camera, filled by renderers.
class DrawList {
 public:
  void Add(const DrawItem& item) { items_.push_back(item); }
  std::vector<DrawItem>& Items() { return items_; }
  const std::vector<DrawItem>& Items() const { return items_; }
  void Clear() { items_.clear(); }

 private:
  std::vector<DrawItem> items_;
};

/// Base of everything drawn: mesh renderers, sprites, texts and particles. Holds what they share: a per-renderer
/// colour whose alpha fades the object without touching a shared material, and a sorting layer and order for the
/// back-to-front pass (higher draws later, so on top).
class Renderer : public Component {
  TORVANE_COMPONENT(Renderer, engine::Component)

 public:
  static void Describe(TypeInfo<Renderer>& type);

  Color color;
  int sortingLayer = 0;
  int sortingOrder = 0;

  float Alpha() const { return color.a; }
  void SetAlpha(float alpha) { color.a = alpha; }

  /// The box around what is drawn, in world space; empty when nothing is.
  virtual Bounds WorldBounds() = 0;
  /// Adds this renderer's draws for one camera; called only for renderers in view.
  virtual void Collect(DrawList& list, const ViewInfo& view) = 0;
  /// Whether the blob shadow under it is wanted; its size follows the world bounds.
  virtual bool CastsContactShadow() const { return false; }

  /// Sends the pictures it draws with to the GPU as it becomes enabled: an object that appears after they left it
  /// (a texture read from a file does when idle) decodes them now, as it opens, rather than in a drawn frame.
  void OnEnable() { ForEachTexture(PrepareTexture); }

  /// Calls `each` on each texture it draws with: to send them, or to keep them on the GPU for as long as the renderer
  /// is enabled (LetGoOfTexturesNothingEnabledDrawsWith).
  virtual void ForEachTexture(void (* /*each*/)(Texture&)) {}

 private:
  static void PrepareTexture(Texture& texture);
};

}  // namespace engine
