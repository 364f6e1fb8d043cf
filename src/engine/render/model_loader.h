#pragma once

#include "engine/base/result.h"
#include "engine/render/mesh.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace engine {

/// Reads a binary glTF (.glb) into one mesh: every triangle primitive of the default scene, placed by its node's
/// transform, with positions, normals, vertex colours (COLOR_0) and texture coordinates (TEXCOORD_0). Primitives
/// that share a glTF material share a sub-mesh, in the order the materials first appear.
///
/// glTF is right-handed with +x to the model's left; negating x brings it into our left-handed space with +x right,
/// and each triangle is reversed so that glTF's counter-clockwise front faces become our clockwise ones (the model
/// is not mirrored: its front (+z) stays in front and its left stays left).
///
/// With a `part`, only the first node of that name and the nodes below it are read, in that node's own frame: a
/// wheel comes centred on its axle, ready to be turned by the object that shows it. A content path names a part
/// after '#': "models/cars/europe/car_1.glb#wheel_fl".
Result<std::shared_ptr<Mesh>> ReadGlb(std::span<const uint8_t> bytes, std::string_view name,
                                      std::string_view part = {});

/// Registers the loaders of textures (.png), meshes (.glb), materials (.xml), fonts (.ttf, .otf), sprite atlases
/// (.json) and sprites ("sprites/ATLAS.json#NAME"). Safe to call more than once; runs at start-up on its own.
void RegisterRenderLoaders();

}  // namespace engine
