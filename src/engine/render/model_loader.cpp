/*
 * Reads binary glTF models into meshes and registers the asset store's loaders for textures,
 * meshes, materials, fonts, atlases and sprites. A model's bytes go to ReadGlb, where tinygltf
 * parses them and a MeshBuilder walks the nodes, gathers vertices and one index list per material,
 * then lays them out as a single mesh. The mesh loader does this in full once, lets the arrays go,
 * and leaves the mesh a function that takes the same path again when they are wanted. Loaders
 * report failure as Result values. They are registered while the program's static objects are set
 * up.
 */
#include "engine/render/model_loader.h"

#include "engine/base/log.h"
#include "engine/render/font.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <utility>

namespace engine {

namespace {

/// The elements of an accessor as floats, `width` of them each (normalised integers become 0..1).
bool ReadFloats(const tinygltf::Model& model, int accessorIndex, int width, std::vector<float>& out) {
  if (accessorIndex < 0 || accessorIndex >= static_cast<int>(model.accessors.size())) return false;
  const tinygltf::Accessor& accessor = model.accessors[accessorIndex];
  if (accessor.bufferView < 0) return false;
  const tinygltf::BufferView& view = model.bufferViews[accessor.bufferView];
  const tinygltf::Buffer& buffer = model.buffers[view.buffer];
  const int components = tinygltf::GetNumComponentsInType(accessor.type);
  const int componentSize = tinygltf::GetComponentSizeInBytes(accessor.componentType);
  if (components <= 0 || componentSize <= 0) return false;
  // A stride of 0 means that the elements are tightly packed: three floats then lie 12 bytes
  // apart.
  const size_t stride = view.byteStride ? view.byteStride : static_cast<size_t>(components * componentSize);
  const size_t start = view.byteOffset + accessor.byteOffset;
  // The last element needs only its own bytes, not a whole stride. Three elements of three floats
  // at stride 32 need 2 * 32 + 12 = 76 bytes from the start, so interleaved data that ends right
  // there is still accepted.
  if (accessor.count > 0 && start + stride * (accessor.count - 1) + components * componentSize > buffer.data.size()) {
    return false;
  }
  // Components that the file lacks stay 1, so a colour stored as RGB and read with a width of 4
  // comes out opaque. Components beyond the width are ignored.
  out.assign(accessor.count * width, 1.0f);
  for (size_t i = 0; i < accessor.count; ++i) {
    const uint8_t* element = buffer.data.data() + start + i * stride;
    for (int c = 0; c < std::min(components, width); ++c) {
      const uint8_t* at = element + c * componentSize;
      float value = 0;
      switch (accessor.componentType) {
        // Copied rather than read through a cast pointer, since the offsets from the file need not
        // be aligned for a float.
        case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&value, at, 4); break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: value = *at / 255.0f; break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          uint16_t v;
          std::memcpy(&v, at, 2);
          value = v / 65535.0f;
          break;
        }
        // `out` is already sized and filled by now, so a caller must go by the result and not by
        // whether it is empty.
        default: return false;
      }
      out[i * width + c] = value;
    }
  }
  return true;
}

// Widens indices of one or two bytes to 32 bits. They stay relative to their own primitive, and
// AddPrimitive checks them against its vertex count before adding the base.
bool ReadIndices(const tinygltf::Model& model, int accessorIndex, std::vector<uint32_t>& out) {
  const tinygltf::Accessor& accessor = model.accessors[accessorIndex];
  if (accessor.bufferView < 0) return false;
  const tinygltf::BufferView& view = model.bufferViews[accessor.bufferView];
  const tinygltf::Buffer& buffer = model.buffers[view.buffer];
  const int size = tinygltf::GetComponentSizeInBytes(accessor.componentType);
  const size_t stride = view.byteStride ? view.byteStride : static_cast<size_t>(size);
  const size_t start = view.byteOffset + accessor.byteOffset;
  if (size <= 0 || (accessor.count > 0 && start + stride * (accessor.count - 1) + size > buffer.data.size())) {
    return false;
  }
  out.resize(accessor.count);
  for (size_t i = 0; i < accessor.count; ++i) {
    const uint8_t* at = buffer.data.data() + start + i * stride;
    if (size == 1) {
      out[i] = *at;
    } else if (size == 2) {
      uint16_t v;
      std::memcpy(&v, at, 2);
      out[i] = v;
    } else {
      std::memcpy(&out[i], at, 4);
    }
  }
  return true;
}

// The node's transform relative to its parent. A full matrix wins over separate translation,
// rotation and scale, and those that are absent keep their identity values.
Mat4 NodeMatrix(const tinygltf::Node& node) {
  if (node.matrix.size() == 16) {
    Mat4 m;
    // Both sides are column-major: element 12, the x translation, goes to column 3, row 0.
    for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = static_cast<float>(node.matrix[i]);
    return m;
  }
  Vec3 t(0), s(1);
  Quat r(1, 0, 0, 0);
  if (node.translation.size() == 3) t = Vec3(node.translation[0], node.translation[1], node.translation[2]);
  if (node.scale.size() == 3) s = Vec3(node.scale[0], node.scale[1], node.scale[2]);
  if (node.rotation.size() == 4) {
    // glTF stores a quaternion as x, y, z, w, while the constructor takes w first.
    r = Quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
             static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2]));
  }
  return Compose(t, r, s);
}

/// Gathers a model's triangles into one mesh: x negated into this engine's handedness, one sub-mesh per glTF
/// material in the order materials first appear.
class MeshBuilder {
 public:
  MeshBuilder(const tinygltf::Model& model, std::string_view name) : model_(model), name_(name) {}

  // Walks the nodes to gather vertices and index lists, then lets Renumber fill the mesh. Since
  // Visit returns nothing, a failure on the way shows only in `error_`, which is checked before
  // the mesh is finished. A builder serves for one call, as its lists and mesh are not reset.
  Result<std::shared_ptr<Mesh>> Build(std::string_view part) {
    using R = Result<std::shared_ptr<Mesh>>;
    if (!part.empty()) {
      // One part in its own frame: the object that shows it stands where the part stood in the model.
      const auto found = std::find_if(model_.nodes.begin(), model_.nodes.end(),
                                      [&](const tinygltf::Node& node) { return node.name == part; });
      if (found == model_.nodes.end()) return R::Failure(fmt::format("{}: the model has no part \"{}\"", name_, part));
      Visit(static_cast<int>(found - model_.nodes.begin()), Mat4(1));
    } else {
      // A file that names no default scene has -1 here, and its first scene is used.
      const int sceneIndex = model_.defaultScene >= 0 ? model_.defaultScene : 0;
      if (sceneIndex < static_cast<int>(model_.scenes.size())) {
        for (int root : model_.scenes[sceneIndex].nodes) Visit(root, NodeMatrix(model_.nodes[root]));
      } else {
        for (size_t i = 0; i < model_.nodes.size(); ++i) Visit(static_cast<int>(i), NodeMatrix(model_.nodes[i]));
      }
    }
    if (!error_.empty()) return R::Failure(error_);
    if (mesh_->vertices.empty()) return R::Failure(fmt::format("{}: the model has no triangles", name_));
    Renumber();
    // Comes after Renumber, so that the bounds are computed from the final vertices, without those
    // that no triangle uses.
    mesh_->Changed();
    return mesh_;
  }

 private:
  /// `world` places the node, its own transform included.
  void Visit(int nodeIndex, const Mat4& world) {
    // Once an error is kept, the remaining calls of the walk return here, so the first message is
    // the one reported.
    if (!error_.empty() || nodeIndex < 0 || nodeIndex >= static_cast<int>(model_.nodes.size())) return;
    const tinygltf::Node& node = model_.nodes[nodeIndex];
    if (node.mesh >= 0 && node.mesh < static_cast<int>(model_.meshes.size())) {
      for (const tinygltf::Primitive& primitive : model_.meshes[node.mesh].primitives) {
        // Points, lines, strips and fans are passed over without an error; a model made only of
        // these ends as one without triangles.
        if (primitive.mode != TINYGLTF_MODE_TRIANGLES) continue;
        if (!AddPrimitive(nodeIndex, model_.meshes[node.mesh].name, primitive, world)) return;
      }
    }
    for (int child : node.children) {
      if (child >= 0 && child < static_cast<int>(model_.nodes.size()))
        Visit(child, world * NodeMatrix(model_.nodes[child]));
    }
  }

  /// False, with the error kept, when the primitive cannot be read.
  bool AddPrimitive(int nodeIndex, const std::string& meshName, const tinygltf::Primitive& primitive,
                    const Mat4& world) {
    const auto position = primitive.attributes.find("POSITION");
    if (position == primitive.attributes.end() || !ReadFloats(model_, position->second, 3, positions_)) {
      error_ = fmt::format("{}: a primitive of mesh \"{}\" has no readable positions", name_, meshName);
      return false;
    }
    const size_t count = positions_.size() / 3;
    ReadOptional(primitive, "NORMAL", 3, count, normals_);
    ReadOptional(primitive, "COLOR_0", 4, count, colors_);
    ReadOptional(primitive, "TEXCOORD_0", 2, count, uvs_);
    // Primitives of one node often share their vertices (one per material): read them once.
    const std::array<int, 5> source = {nodeIndex, position->second, AttributeOf(primitive, "NORMAL"),
                                       AttributeOf(primitive, "COLOR_0"), AttributeOf(primitive, "TEXCOORD_0")};
    // A primitive without normals never shares vertices: SmoothNormals overwrites those from its
    // base to the end of the array, which must therefore be its own. The node is part of the key
    // because positions are stored with its transform applied, so the same accessors under another
    // node give other vertices.
    const auto known = normals_.empty() ? read_.end() : read_.find(source);
    const bool shared = known != read_.end();
    const auto base = shared ? known->second : static_cast<uint32_t>(mesh_->vertices.size());
    if (!shared && !normals_.empty()) read_.emplace(source, base);
    if (!shared) AddVertices(world, count);
    if (primitive.indices >= 0) {
      if (!ReadIndices(model_, primitive.indices, indices_)) {
        error_ = fmt::format("{}: unreadable indices in mesh \"{}\"", name_, meshName);
        return false;
      }
    } else {
      // Without indices the vertices are taken in order, each three forming a triangle.
      indices_.resize(count);
      for (size_t i = 0; i < count; ++i) indices_[i] = static_cast<uint32_t>(i);
    }
    // Front faces are counter-clockwise in glTF and clockwise here. Negating x turns one into the other unless
    // the node itself mirrors, so each triangle is reversed exactly when the node does not.
    if (const bool mirrored = glm::determinant(glm::mat3(world)) < 0; !mirrored) {
      // Done before SmoothNormals, whose cross products depend on this order to point out of the
      // front face.
      for (size_t i = 0; i + 2 < indices_.size(); i += 3) std::swap(indices_[i + 1], indices_[i + 2]);
    }
    // Slots are numbered as materials first turn up: primitives with materials 5, 2 and 5 go to
    // slots 0, 1 and 0. The slot, not the material's number in the file, becomes the sub-mesh's
    // number, so a renderer's materials must follow this order.
    auto [slot, added] = slotOfMaterial_.try_emplace(primitive.material, slotIndices_.size());
    if (added) slotIndices_.emplace_back();
    for (uint32_t index : indices_) {
      // Checked before the base is added, as an index too large would otherwise reach into another
      // primitive's vertices or past the end. SmoothNormals uses the same indices unchecked and so
      // has to run after this loop.
      if (index >= count) {
        error_ = fmt::format("{}: an index is out of range in mesh \"{}\"", name_, meshName);
        return false;
      }
      slotIndices_[slot->second].push_back(base + index);
    }
    if (normals_.empty()) SmoothNormals(base);
    return true;
  }

  // The accessor's number, or -1 for a missing attribute, so that primitives with and without it
  // get different keys in `read_`.
  static int AttributeOf(const tinygltf::Primitive& primitive, const char* key) {
    const auto found = primitive.attributes.find(key);
    return found == primitive.attributes.end() ? -1 : found->second;
  }

  /// An attribute the primitive may lack: `out` is left empty unless it has one value for each vertex.
  void ReadOptional(const tinygltf::Primitive& primitive, const char* attribute, int width, size_t count,
                    std::vector<float>& out) const {
    // An attribute that is unreadable or of the wrong length counts as missing and does not fail
    // the model: normals are then computed, colours stay white and texture coordinates stay zero.
    const auto found = primitive.attributes.find(attribute);
    if (found == primitive.attributes.end() || !ReadFloats(model_, found->second, width, out) ||
        out.size() != count * width) {
      out.clear();
    }
  }

  void AddVertices(const Mat4& world, size_t count) {
    // The inverse transpose keeps normals at right angles to their surface under uneven scaling.
    // With a scale of (2, 1, 1), the normal (1, 1, 0) becomes (0.5, 1, 0) before it is normalised.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
    for (size_t i = 0; i < count; ++i) {
      Vertex vertex;
      Vec3 p = TransformPoint(world, Vec3(positions_[i * 3], positions_[i * 3 + 1], positions_[i * 3 + 2]));
      vertex.position = Vec3(-p.x, p.y, p.z);
      if (!normals_.empty()) {
        Vec3 n = normalMatrix * Vec3(normals_[i * 3], normals_[i * 3 + 1], normals_[i * 3 + 2]);
        const float length = glm::length(n);
        // A normal of zero length cannot be normalised, so it becomes the up direction instead of
        // dividing by zero.
        n = length > 0 ? n / length : kUp;
        vertex.normal = Vec3(-n.x, n.y, n.z);
      }
      if (!colors_.empty()) {
        vertex.SetColor(Color(colors_[i * 4], colors_[i * 4 + 1], colors_[i * 4 + 2], colors_[i * 4 + 3]));
      }
      if (!uvs_.empty()) vertex.uv = Vec2(uvs_[i * 2], uvs_[i * 2 + 1]);
      mesh_->vertices.push_back(vertex);
    }
  }

  /// Smooth normals from the primitive's own triangles, for the vertices from `base` on.
  void SmoothNormals(size_t base) {
    std::vector<Vertex>& vertices = mesh_->vertices;
    // A new vertex starts with an upward normal, which would tilt the sums if it were not cleared.
    for (size_t i = base; i < vertices.size(); ++i) vertices[i].normal = Vec3(0);
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
      Vertex& a = vertices[base + indices_[i]];
      Vertex& b = vertices[base + indices_[i + 1]];
      Vertex& c = vertices[base + indices_[i + 2]];
      // Left unnormalised on purpose of weighting: its length is twice the triangle's area, so
      // large triangles pull a shared vertex's normal more than small ones.
      const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
      a.normal += face;
      b.normal += face;
      c.normal += face;
    }
    for (size_t i = base; i < vertices.size(); ++i) {
      // A vertex that no triangle uses, or whose faces cancel out, has a sum of zero and gets the
      // up direction.
      const float length = glm::length(vertices[i].normal);
      vertices[i].normal = length > 0 ? vertices[i].normal / length : kUp;
    }
  }

  /// Vertices in the order the sub-meshes first use them, unused ones dropped: each draw then spans only the
  /// vertices it needs, which a software renderer shades as a whole range.
  void Renumber() {
    // ~0u marks a vertex not yet placed. If slot 0 holds 5, 3, 7 and slot 1 holds 7, 3, 9, the new
    // indices are 0, 1, 2 and 2, 1, 3, and the vertices kept are the old 5, 3, 7 and 9.
    std::vector<uint32_t> renumbered(mesh_->vertices.size(), ~0u);
    std::vector<Vertex> vertices;
    vertices.reserve(mesh_->vertices.size());
    for (const auto& slot : slotIndices_) {
      // The first index is the count written so far, so this must precede the slot's own indices:
      // slots of 6 and 3 indices give the ranges (0, 6) and (6, 3).
      mesh_->subMeshes.push_back({static_cast<uint32_t>(mesh_->indices.size()), static_cast<uint32_t>(slot.size())});
      for (uint32_t index : slot) {
        if (renumbered[index] == ~0u) {
          renumbered[index] = static_cast<uint32_t>(vertices.size());
          vertices.push_back(mesh_->vertices[index]);
        }
        mesh_->indices.push_back(renumbered[index]);
      }
    }
    mesh_->vertices = std::move(vertices);
  }

  // The model and the name are borrowed, so both must outlive the builder.
  const tinygltf::Model& model_;
  std::string_view name_;
  std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
  std::string error_;
  // Material number in the file to position in `slotIndices_`.
  std::map<int, size_t> slotOfMaterial_;
  std::vector<std::vector<uint32_t>> slotIndices_;
  // The primitive being read, kept between primitives so that their storage is reused.
  std::vector<float> positions_, normals_, colors_, uvs_;
  std::vector<uint32_t> indices_;
  std::map<std::array<int, 5>, uint32_t> read_;  // (node, attribute accessors) -> first vertex
};

}  // namespace

Result<std::shared_ptr<Mesh>> ReadGlb(std::span<const uint8_t> bytes, std::string_view name, std::string_view part) {
  using R = Result<std::shared_ptr<Mesh>>;
  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(
      [](tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
        // Returning true reports the picture as loaded, so parsing goes on.
        return true;  // colour comes from vertices; pictures are not read here
      },
      nullptr);
  tinygltf::Model model;
  std::string error, warning;
  bool ok = false;
  // An exception thrown while parsing leaves `ok` false and its text as the error, so callers see
  // an ordinary failure.
  try {
    ok = loader.LoadBinaryFromMemory(&model, &error, &warning, bytes.data(), static_cast<unsigned>(bytes.size()));
  } catch (const std::exception& thrown) {
    error = thrown.what();
  }
  if (!ok) {
    while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
    return R::Failure(fmt::format("{}: not a readable glTF binary ({})", name, error.empty() ? "no detail" : error));
  }
  return MeshBuilder(model, name).Build(part);
}

namespace {

/// "models/car.glb#wheel_fl": the file and the part.
std::pair<std::string_view, std::string_view> SplitPart(std::string_view path) {
  // A path without '#' gives an empty part, which Build takes as the whole model. Both results are
  // views into `path` and hold only as long as its characters do.
  const auto hash = path.find('#');
  if (hash == std::string_view::npos) return {path, {}};
  return {path.substr(0, hash), path.substr(hash + 1)};
}

/// Reads a model's arrays again from its file, for a mesh that let them go once it was on the GPU.
Mesh::Reread RereadFrom(std::string folder, std::string path) {
  // The function owns copies of both strings, because the mesh may call it long after the load
  // that made it has returned. It opens a store of its own on the folder for the same reason.
  return [folder = std::move(folder), path = std::move(path)](Mesh& into) {
    const auto [file, part] = SplitPart(path);
    auto bytes = AssetStore(folder).ReadBytes(file);
    auto read = bytes ? ReadGlb(bytes.Value(), path, part) : Result<std::shared_ptr<Mesh>>::Failure(bytes.Error());
    if (!read) {
      Log::Error("reading a model again: {}", read.Error());
      return false;
    }
    // Only the arrays are handed over, as the mesh still has its sub-meshes and bounds. The ranges
    // fit because the same bytes and part are laid out in the same order each time.
    into.vertices = std::move(read.Value()->vertices);
    into.indices = std::move(read.Value()->indices);
    return true;
  };
}

}  // namespace

void RegisterRenderLoaders() {
  // Makes a repeated call harmless: the loaders are registered by the first one only.
  static bool registered = false;
  if (registered) return;
  registered = true;
  AssetStore::RegisterLoader<Texture>([](AssetStore& store, std::string_view path) -> Result<std::shared_ptr<Texture>> {
    auto bytes = store.ReadBytes(path);
    if (!bytes) return Result<std::shared_ptr<Texture>>::Failure(bytes.Error());
    // Only the size for now: the pixels are decoded as the texture first goes to the GPU, if it ever does.
    const auto size = Image::ReadSize(bytes.Value(), path);
    if (!size) return Result<std::shared_ptr<Texture>>::Failure(size.Error());
    return Texture::FromFile(store.FullPath(path), size.Value().x, size.Value().y);
  });
  AssetStore::RegisterLoader<Mesh>([](AssetStore& store, std::string_view path) -> Result<std::shared_ptr<Mesh>> {
    const auto [file, part] = SplitPart(path);
    auto bytes = store.ReadBytes(file);
    if (!bytes) return Result<std::shared_ptr<Mesh>>::Failure(bytes.Error());
    // The model is read in full here although its arrays are let go at once: this gives the mesh
    // its counts, sub-meshes and bounds, and makes a broken file fail at load. The name passed on
    // includes the part, so messages show which one was asked for.
    auto mesh = ReadGlb(bytes.Value(), path, part);
    // Read again as it is first drawn: a scene loads the models of every page and of the run at once.
    if (mesh) mesh.Value()->LetGoOfArraysUntilDrawn(RereadFrom(store.ContentFolder(), std::string(path)));
    return mesh;
  });
  AssetStore::RegisterLoader<Material>(
      [](AssetStore& store, std::string_view path) -> Result<std::shared_ptr<Material>> {
        auto text = store.ReadText(path);
        if (!text) return Result<std::shared_ptr<Material>>::Failure(text.Error());
        return Material::Parse(store, text.Value(), path);
      });
  AssetStore::RegisterLoader<Font>([](AssetStore& store, std::string_view path) -> Result<std::shared_ptr<Font>> {
    return Font::FromFile(store.FullPath(path), path);
  });
  AssetStore::RegisterLoader<SpriteAtlas>(
      [](AssetStore& store, std::string_view path) -> Result<std::shared_ptr<SpriteAtlas>> {
        auto text = store.ReadText(path);
        if (!text) return Result<std::shared_ptr<SpriteAtlas>>::Failure(text.Error());
        return SpriteAtlas::Parse(store, text.Value(), path);
      });
  AssetStore::RegisterLoader<Sprite>([](AssetStore& store, std::string_view path) -> Result<std::shared_ptr<Sprite>> {
    using R = Result<std::shared_ptr<Sprite>>;
    // "sprites/ui.json#button".
    const auto hash = path.find('#');
    if (hash == std::string_view::npos) return R::Failure(fmt::format("{}: a sprite is named ATLAS.json#NAME", path));
    const std::string atlasPath(path.substr(0, hash));
    const std::string name(path.substr(hash + 1));
    // The atlas is loaded through the store under its own path, and its failure becomes the
    // sprite's.
    auto atlas = store.TryLoad(atlasPath, KeyOf<SpriteAtlas>());
    if (!atlas) return R::Failure(atlas.Error());
    // The static cast relies on the key given to TryLoad, which asks for a SpriteAtlas.
    auto sprite = std::static_pointer_cast<SpriteAtlas>(atlas.Value())->Find(name);
    if (!sprite) return R::Failure(fmt::format("{}: atlas {} has no sprite \"{}\"", path, atlasPath, name));
    return sprite;
  });
}

namespace {
// Initialising this constant runs the registration, and the comma operator then gives it the value
// true.
const bool kLoadersRegistered = (RegisterRenderLoaders(), true);
}

}  // namespace engine
