/*
 * Turns one object's mesh and materials into draw items, and hands out materials to change.
 * Collect draws whatever material a slot holds at that moment, be it shared or a copy put there by
 * GetMaterial. GetMaterial and SetSharedMaterial keep the ownCopy_ flags at least as long as the
 * material list before they touch a slot. WorldBounds caches its box, and Collect takes the
 * sorting point from it.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace engine {

TORVANE_REGISTER(MeshRenderer);

void MeshRenderer::Describe(TypeInfo<MeshRenderer>& type) {
  type.Field("mesh", &MeshRenderer::mesh)
      .Field("materials", &MeshRenderer::materials)
      .Field("castShadow", &MeshRenderer::castShadow);
}

// The copy replaces the shared material in the slot and the flag is set, so later calls return the
// same copy. An empty slot gets a new default material, and a negative index gives null.
Material* MeshRenderer::GetMaterial(int index) {
  if (index < 0) return nullptr;
  if (materials.size() <= static_cast<size_t>(index)) materials.resize(index + 1);
  if (ownCopy_.size() < materials.size()) ownCopy_.resize(materials.size(), false);
  std::shared_ptr<Material>& slot = materials[index];
  if (!ownCopy_[index]) {
    slot = slot ? slot->Copy() : std::make_shared<Material>();
    ownCopy_[index] = true;
  }
  return slot.get();
}

const std::shared_ptr<Material>& MeshRenderer::SharedMaterial(int index) const {
  static const std::shared_ptr<Material> none;
  if (index < 0 || static_cast<size_t>(index) >= materials.size()) return none;
  return materials[index];
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material, int index) {
  if (index < 0) return;
  if (materials.size() <= static_cast<size_t>(index)) materials.resize(index + 1);
  if (ownCopy_.size() < materials.size()) ownCopy_.resize(materials.size(), false);
  materials[index] = std::move(material);
  // With the flag cleared, the next GetMaterial copies this material rather than handing out the
  // shared one.
  ownCopy_[index] = false;
}

Bounds MeshRenderer::WorldBounds() {
  if (!mesh) return Bounds::None();
  const Node& node = *GetNode();
  // The box is worked out again when the node has moved, another mesh is set, or the same mesh has
  // been changed.
  if (node.PoseVersion() != boundsPose_ || boundsMesh_ != mesh.get() || boundsMeshVersion_ != mesh->Version()) {
    bounds_ = mesh->LocalBounds().Transformed(node.LocalToWorld());
    boundsPose_ = node.PoseVersion();
    boundsMesh_ = mesh.get();
    boundsMeshVersion_ = mesh->Version();
  }
  return bounds_;
}

void MeshRenderer::PrepareMeshesUnder(const Node& root) {
  std::vector<MeshRenderer*> renderers;
  root.GetAllInChildren(renderers, true);
  for (MeshRenderer* renderer : renderers) {
    if (renderer->mesh) renderer->mesh->Prepare();
  }
}

void MeshRenderer::ForEachTexture(void (*each)(Texture&)) {
  for (const auto& material : materials) {
    if (material && material->texture) each(*material->texture);
  }
}

void MeshRenderer::Collect(DrawList& list, const ViewInfo&) {
  if (!mesh || materials.empty() || mesh->IndexCount() == 0) return;
  DrawItem item;
  item.mesh = mesh.get();
  item.model = GetNode()->LocalToWorld();
  item.tint = color;
  item.sortingLayer = sortingLayer;
  item.sortingOrder = sortingOrder;
  item.sortPoint = WorldBounds().Center();
  const int count = mesh->SubMeshCount();
  for (int i = 0; i < count; ++i) {
    // With two materials and four sub-meshes, sub-meshes 1, 2 and 3 all use material 1.
    const Material* material = materials[std::min<size_t>(i, materials.size() - 1)].get();
    if (!material) continue;
    item.subMesh = i;
    item.material = material;
    list.Add(item);
  }
}

}  // namespace engine
