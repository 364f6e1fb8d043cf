#pragma once

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

#include <memory>
#include <vector>

namespace engine {

/// Draws a mesh, each sub-mesh with the material of the same number (the last one repeats).
///
/// `materials` are shared with every renderer that names the same files. GetMaterial gives this renderer its own
/// copy the first time, so that changing it (a scrolling offset, "_EnvTimer") touches no other object.
class MeshRenderer final : public Renderer {
  TORVANE_COMPONENT(MeshRenderer, engine::Renderer)

 public:
  static void Describe(TypeInfo<MeshRenderer>& type);

  std::shared_ptr<Mesh> mesh;
  std::vector<std::shared_ptr<Material>> materials;
  /// A soft blob shadow on the ground below.
  bool castShadow = false;

  /// This renderer's own copy of material `index`, made on first use.
  Material* GetMaterial(int index = 0);
  const std::shared_ptr<Material>& SharedMaterial(int index = 0) const;
  void SetSharedMaterial(std::shared_ptr<Material> material, int index = 0);

  Bounds WorldBounds() override;
  void Collect(DrawList& list, const ViewInfo& view) override;
  bool CastsContactShadow() const override { return castShadow; }

  /// Sends the meshes of the mesh renderers under `root`, enabled or not, to the GPU now: objects kept out of sight
  /// until needed (a run's traffic) then appear without reading their model files in a drawn frame. Their pictures
  /// wait for them to be enabled, since one not drawn soon leaves the GPU again. Does nothing without a context.
  static void PrepareMeshesUnder(const Node& root);

  void ForEachTexture(void (*each)(Texture&)) override;

 private:
  std::vector<bool> ownCopy_;  // materials[i] is this renderer's own
  Bounds bounds_;
  uint32_t boundsPose_ = ~0u;
  const Mesh* boundsMesh_ = nullptr;
  uint32_t boundsMeshVersion_ = 0;
};

}  // namespace engine
