#include "engine/render/render_system_internal.h"

#include "engine/render/render_cache.h"
#include "engine/scene/node.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

using namespace render_detail;

namespace {

/// Most vertices one batch gathers; larger meshes are cheaper drawn where they lie than copied each frame.
constexpr int kBatchVertexLimit = 8192;

/// Most vertices a batch of opaque draws holds. It is built once, when its draws have held still for a frame, and
/// drawn from then on while they keep still, so its size costs memory rather than time.
constexpr int kStillBatchVertexLimit = 32768;

/// Frames an opaque draw must hold still before it joins a batch: a part turned on the fixed steps holds still now
/// and then for a frame, and a batch built for it would be built again a few frames on.
constexpr uint32_t kStillFrames = 30;

bool FitsInVertexColours(const Color& color) {
  for (float channel : {color.r, color.g, color.b, color.a}) {
    if (channel < 0 || channel > 1) return false;
  }
  return true;
}

/// The colour an opaque draw's vertices take in a batch: its material's and its tint, so that draws of materials
/// that differ in colour alone share a call.
Color StillColourOf(const DrawItem& item) { return Multiply(item.material->color, item.tint); }

/// Whether a draw may join its neighbours in one.
/// Back to front: an unlit draw of a whole mesh no larger than a batch, whose tint fits in the vertex colours.
/// Opaque: a draw of any mesh shader that writes and tests depth, so that the picture does not depend on the order
/// of such draws, whose colour fits in the vertex colours. Lit ones join too: their normals are turned into world
/// space with their positions, and the lights are the same for every draw of a frame.
bool Batchable(const DrawItem& item, bool transparent) {
  if (transparent) {
    if (item.material->shader == ShaderKind::Lit) return false;
    const SubMesh sub = item.mesh->GetSubMesh(item.subMesh);
    if (sub.firstIndex != 0 || static_cast<int>(sub.indexCount) != item.mesh->IndexCount()) return false;
    return item.mesh->VertexCount() <= kBatchVertexLimit && FitsInVertexColours(item.tint);
  }
  const Material& material = *item.material;
  if (material.shader == ShaderKind::Text || material.shader == ShaderKind::Particle) return false;
  return WritesDepth(item) && material.depthTest && item.mesh->VertexCount() <= kStillBatchVertexLimit &&
         item.mesh->ArraysReachable() && FitsInVertexColours(material.color) && FitsInVertexColours(item.tint);
}

/// Whether two batchable draws of one pass need the same state and uniforms once their tints are in the vertices;
/// opaque ones once their materials' colours are in them too.
bool ShareADraw(const DrawItem& a, const DrawItem& b, bool transparent) {
  if (TextureOf(a) != TextureOf(b) || BlendOf(a) != BlendOf(b)) return false;
  if (!transparent) {
    const Material& ma = *a.material;
    const Material& mb = *b.material;
    // The texture's placement matters only where there is a texture (a scrolling material may have none).
    return ma.shader == mb.shader && ma.cull == mb.cull && ma.renderQueue == mb.renderQueue &&
           (!TextureOf(a) || ma.DrawnUvTransform() == mb.DrawnUvTransform());
  }
  if (a.material != b.material) return false;
  if (a.material->shader != ShaderKind::Text) return true;
  return OutlineOf(a) == OutlineOf(b) && a.outlineWidth == b.outlineWidth;
}

/// Folds `value` into a running hash.
uint64_t Mix(uint64_t hash, uint64_t value) {
  hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
  return hash;
}

uint64_t MixFloats(uint64_t hash, const float* values, int count) {
  for (int i = 0; i < count; ++i) {
    uint32_t bits;
    std::memcpy(&bits, &values[i], sizeof bits);
    hash = Mix(hash, bits);
  }
  return hash;
}

/// How many draws a batch may look past for more of its kind.
constexpr size_t kBatchLookAhead = 48;
// Room for the meshes of a join of moving draws, so that one coming into view takes nothing from the heap.
constexpr size_t kJoinedMeshesRoom = 64;

}  // namespace

Mesh& RenderSystem::ScratchMesh(size_t vertices, size_t indices, Mesh::Writing& writing) {
  Gpu& gpu = *gpu_;
  // Of those not handed out yet in this frame, the least whose GPU copy has room: which batch comes first changes as
  // draws come and go (a light that blinks on), and each then finds the room that an earlier frame made for it. Where
  // none has, the largest grows; a new one only when all are in use.
  std::vector<std::unique_ptr<Mesh>>& meshes = gpu.batches;
  const auto room = [](const Mesh& mesh) { return mesh.VertexRoom() + mesh.IndexRoom(); };
  size_t chosen = meshes.size(), largest = meshes.size();
  for (size_t i = gpu.batchesUsed; i < meshes.size(); ++i) {
    const Mesh& mesh = *meshes[i];
    if (largest == meshes.size() || room(mesh) > room(*meshes[largest])) largest = i;
    if (mesh.VertexRoom() < vertices || mesh.IndexRoom() < indices) continue;
    if (chosen == meshes.size() || room(mesh) < room(*meshes[chosen])) chosen = i;
  }
  if (chosen == meshes.size()) chosen = largest;
  if (chosen == meshes.size()) {
    meshes.push_back(std::make_unique<Mesh>());
    chosen = meshes.size() - 1;
  }
  std::swap(meshes[chosen], meshes[gpu.batchesUsed]);
  Mesh& mesh = *meshes[gpu.batchesUsed++];
  writing = mesh.StartWriting(vertices, indices);
  return mesh;
}

namespace {

/// The range of vertices that a sub-mesh's triangles use, which is where they lie for a model's parts; empty (low
/// above high) for none.
void VerticesUsed(const uint32_t* first, const uint32_t* last, uint32_t& low, uint32_t& high) {
  low = 1;
  high = 0;
  if (first == last) return;
  low = high = *first;
  for (const uint32_t* at = first; at != last; ++at) {
    low = std::min(low, *at);
    high = std::max(high, *at);
  }
}

}  // namespace

void RenderSystem::BatchNeed(size_t& vertices, size_t& indices) const {
  const std::vector<DrawItem>& items = list_.Items();
  vertices = indices = 0;
  for (uint32_t index : batch_) {
    const Mesh& mesh = *items[index].mesh;
    const SubMesh sub = mesh.GetSubMesh(items[index].subMesh);
    indices += sub.indexCount;
    // A part of a mesh whose arrays are held takes only the vertices its triangles use (FillBatch); otherwise the
    // whole mesh is counted, which is never less.
    if (mesh.indices.size() < static_cast<size_t>(sub.firstIndex) + sub.indexCount) {
      vertices += static_cast<size_t>(mesh.VertexCount());
      continue;
    }
    uint32_t low, high;
    VerticesUsed(mesh.indices.data() + sub.firstIndex, mesh.indices.data() + sub.firstIndex + sub.indexCount, low,
                 high);
    if (low <= high) vertices += static_cast<size_t>(high - low) + 1;
  }
}

void RenderSystem::GatherBatch(size_t first) {
  const std::vector<DrawItem>& items = list_.Items();
  const uint32_t head = order_[first];
  batch_.assign(1, head);
  taken_[first] = 1;
  const bool transparent = keys_[head].transparent;
  batchMoving_ = false;
  if (!Batchable(items[head], transparent)) return;
  // An opaque draw that has not stood still is joined only by the other parts of its mesh that its object draws.
  const DrawItem& headItem = items[head];
  batchMoving_ = !transparent && !still_[head];
  batchJoined_ = batchMoving_ && JoinedWhileMoving(head);
  // A blended draw that may be batched keeps its mesh's arrays, which batches are built from, even while drawn
  // alone. An opaque one asks for them only once a batch of it is built.
  if (transparent && !items[head].mesh->Readable()) return;
  // Later draws join while they are alike and, back to front, overlap none of the draws they pass, which keeps the
  // picture of the sorted order exactly; opaque draws that write and test depth draw the same picture in any order.
  // The look-ahead is bounded, to keep the search linear.
  passed_.clear();
  passedPictures_.clear();
  // A picture passed is passed where its pieces lie: the clear corners of a round one's rectangle hold nothing.
  const auto overlapsPassed = [&](const Vec4& span) {
    if (std::any_of(passed_.begin(), passed_.end(), [&](const Vec4& other) { return Overlap(span, other); }))
      return true;
    return std::any_of(passedPictures_.begin(), passedPictures_.end(), [&](size_t group) {
      const CacheState& state = *caches_[group];
      const std::vector<Vec4>& pieces = state.pictures[state.picture].pieceRects;
      return Overlap(span, state.span) &&
             std::any_of(pieces.begin(), pieces.end(), [&](const Vec4& piece) { return Overlap(span, piece); });
    });
  };
  const int limit = transparent ? kBatchVertexLimit : kStillBatchVertexLimit;
  int vertices = items[head].mesh->VertexCount();
  for (size_t next = first + 1; next < order_.size() && passed_.size() + passedPictures_.size() < kBatchLookAhead;
       ++next) {
    if (static_cast<long>(first) <= batchBarrier_ && static_cast<long>(next) > batchBarrier_) break;
    if (taken_[next]) {
      // A picture drawn there: later draws over it keep their place after it.
      if (const int group = pictureAt_[next]; group >= 0) {
        if (caches_[static_cast<size_t>(group)]->component->withEarlier)
          passed_.push_back(caches_[static_cast<size_t>(group)]->span);
        else
          passedPictures_.push_back(static_cast<size_t>(group));
      }
      continue;
    }
    const uint32_t index = order_[next];
    const DrawItem& item = items[index];
    const Vec4& span = spans_[index];
    const bool joins =
        keys_[index].transparent == transparent && (transparent || still_[index] != batchMoving_) &&
        (!batchMoving_ || (batchJoined_ ? JoinedWhileMoving(index)
                                        : ownerOf_[index] == ownerOf_[head] && item.mesh == headItem.mesh &&
                                              item.model == headItem.model && item.tint == headItem.tint)) &&
        Batchable(item, transparent) && ShareADraw(items[head], item, transparent) &&
        vertices + item.mesh->VertexCount() <= limit &&
        (!transparent || (!overlapsPassed(span) && item.mesh->Readable()));
    if (!joins) {
      passed_.push_back(span);
      continue;
    }
    vertices += item.mesh->VertexCount();
    batch_.push_back(index);
    taken_[next] = 1;
  }
}

bool RenderSystem::FillBatch(Mesh::Writing& out, bool materialColours, bool ownSpace) {
  const std::vector<DrawItem>& items = list_.Items();
  for (uint32_t index : batch_) {
    const DrawItem& item = items[index];
    const Mesh& mesh = *item.mesh;
    const SubMesh sub = item.mesh->GetSubMesh(item.subMesh);
    if (mesh.indices.size() < static_cast<size_t>(sub.firstIndex) + sub.indexCount) return false;
    const uint32_t* first = mesh.indices.data() + sub.firstIndex;
    const uint32_t* last = first + sub.indexCount;
    if (first == last) continue;
    // Only the vertices the sub-mesh's triangles use, which lie in one range for a model's parts.
    uint32_t low, high;
    VerticesUsed(first, last, low, high);
    if (high >= mesh.vertices.size()) return false;
    if (out.vertexCount + (high - low + 1) > out.vertexRoom || out.indexCount + sub.indexCount > out.indexRoom)
      return false;
    // The tint (and the material's colour, where draws of several share the batch) goes into the vertex colours
    // and the placement into the positions and normals, the normals turned as the lit shader turns them, so that
    // they light as they would drawn apart.
    const auto base = static_cast<uint32_t>(out.vertexCount);
    const Color colour = !materialColours ? item.tint : ownSpace ? item.material->color : StillColourOf(item);
    const float tint[4] = {colour.r, colour.g, colour.b, colour.a};
    const glm::mat3 turn(item.model);
    for (uint32_t v = low; v <= high; ++v) {
      const Vertex& source = mesh.vertices[v];
      Vertex vertex = source;
      if (!ownSpace) {
        vertex.position = TransformPoint(item.model, source.position);
        const Vec3 normal = turn * source.normal;
        const float length = glm::length(normal);
        if (length > 0) vertex.normal = normal / length;
      }
      for (int c = 0; c < 4; ++c)
        vertex.color[c] = static_cast<uint8_t>(std::lround(static_cast<float>(source.color[c]) * tint[c]));
      out.vertices[out.vertexCount++] = vertex;
    }
    for (const uint32_t* at = first; at != last; ++at) out.indices[out.indexCount++] = base + (*at - low);
  }
  return true;
}

void RenderSystem::MarkStillDraws(const Mat4& viewProjection) {
  const std::vector<DrawItem>& items = list_.Items();
  still_.assign(items.size(), 0);
  // Nothing counts as still while the world's time stands (a paused run): a whole location joined into batches for
  // a pause would read every model of it again and hold their copies, for a picture in the run's budget anyway.
  if (!joinStillDraws_ || world_.Time().TimeScale() <= 0) return;
  const auto& before = gpu_->placedBefore;
  auto& now = gpu_->placedNow;
  for (uint32_t i = 0; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    if (keys_[i].transparent || !Batchable(item, false)) continue;
    Placement placement;
    placement.draw = Mix(Mix(reinterpret_cast<uintptr_t>(ownerOf_[i]), reinterpret_cast<uintptr_t>(item.mesh)),
                         static_cast<uint64_t>(item.subMesh));
    // Still on screen: scenery that a moving camera passes changes what a batch would hold from frame to frame.
    uint64_t place = Mix(reinterpret_cast<uintptr_t>(item.material), item.mesh->Version());
    place = MixFloats(place, glm::value_ptr(viewProjection), 16);
    place = MixFloats(place, glm::value_ptr(item.model), 16);
    place = MixFloats(place, &item.tint.r, 4);
    placement.place = MixFloats(place, &item.material->color.r, 4);
    placement.stillFrames = 0;
    auto at = std::lower_bound(before.begin(), before.end(), placement);
    for (; at != before.end() && at->draw == placement.draw; ++at) {
      if (at->place == placement.place) placement.stillFrames = std::min(at->stillFrames + 1, kStillFrames);
    }
    still_[i] = placement.stillFrames >= kStillFrames ? 1 : 0;
    now.push_back(placement);
  }
}

void RenderSystem::JoinMovingDrawsUnder(std::vector<Node*> roots) {
  joinMovingUnder_.assign(roots.begin(), roots.end());
  if (!roots.empty()) {
    joinedMeshes_.reserve(kJoinedMeshesRoom);
    return;
  }
  // The join's meshes are still those of the scene it was asked in: the objects that draw them are in view.
  for (Mesh* mesh : joinedMeshes_) mesh->LetGoOfArraysAgain();
  joinedMeshes_.clear();
}

bool RenderSystem::HeldForTheJoin(const Mesh* mesh) const {
  return std::find(joinedMeshes_.begin(), joinedMeshes_.end(), mesh) != joinedMeshes_.end();
}

void RenderSystem::HoldForTheJoin(Mesh* mesh) {
  if (!HeldForTheJoin(mesh)) joinedMeshes_.push_back(mesh);
}

bool RenderSystem::JoinedWhileMoving(uint32_t index) const {
  if (joinMovingUnder_.empty() || !ownerOf_[index]) return false;
  for (const Node* node = ownerOf_[index]->GetNode(); node; node = node->Parent()) {
    for (const Ref<Node>& root : joinMovingUnder_) {
      if (root.Get() == node) return true;
    }
  }
  return false;
}

uint64_t RenderSystem::HashBatch() const {
  const std::vector<DrawItem>& items = list_.Items();
  uint64_t hash = batch_.size();
  for (uint32_t index : batch_) {
    const DrawItem& item = items[index];
    hash = Mix(hash, reinterpret_cast<uintptr_t>(item.mesh));
    hash = Mix(hash, static_cast<uint64_t>(item.subMesh));
    hash = Mix(hash, reinterpret_cast<uintptr_t>(item.material));
  }
  return Mix(hash, batchMoving_ ? 1 : 0);
}

StillBatch* RenderSystem::FindStillBatch(uint64_t hash, StillBatch*& outdated) {
  const std::vector<DrawItem>& items = list_.Items();
  auto& still = gpu_->still;
  outdated = nullptr;
  for (auto at = still.begin(); at != still.end(); ++at) {
    StillBatch& batch = **at;
    if (batch.hash != hash || batch.moving != batchMoving_ || batch.draws.size() != batch_.size()) continue;
    bool part = true, same = true;
    for (size_t i = 0; i < batch_.size() && part; ++i) {
      part = batch.draws[i].SamePart(items[batch_[i]]);
      same = same && part && batch.draws[i].Same(items[batch_[i]], batch.moving);
    }
    if (part && !same) outdated = &batch;
    if (!same) continue;
    // Made under a context that is gone, its arrays with it: built again.
    if (batch.generation != gl::Generation()) {
      still.erase(at);
      return nullptr;
    }
    return &batch;
  }
  return nullptr;
}

StillBatch* RenderSystem::BuildStillBatch(uint64_t hash) {
  const std::vector<DrawItem>& items = list_.Items();
  // Each mesh's arrays, read again for this build alone where the mesh had let them go: a mesh drawn in a batch
  // holds no arrays afterwards. One that cannot be read gives up reading (Batchable then leaves it apart).
  bool readable = true;
  for (uint32_t index : batch_) readable = items[index].mesh->Readable(Mesh::Hold::kAWhile) && readable;
  StillBatch* built = readable ? BuildStillBatchFromArrays(hash) : nullptr;
  // The meshes of draws under the join of moving draws keep their arrays while it lasts: a part that rests a while
  // between its moves (a turret between swings, a carousel between steps) would otherwise be read from its file
  // again, in the frame it moves on.
  for (uint32_t index : batch_) {
    if (JoinedWhileMoving(index)) {
      HoldForTheJoin(items[index].mesh);
    } else if (!HeldForTheJoin(items[index].mesh)) {
      items[index].mesh->LetGoOfArraysAgain();
    }
  }
  return built;
}

StillBatch* RenderSystem::BuildStillBatchFromArrays(uint64_t hash) {
  const std::vector<DrawItem>& items = list_.Items();
  auto batch = std::make_unique<StillBatch>();
  batch->hash = hash;
  batch->moving = batchMoving_;
  batch->builtFrame = frame_;
  batch->generation = gl::Generation();
  batch->draws.reserve(batch_.size());
  for (uint32_t index : batch_) batch->draws.emplace_back(items[index]);
  Mesh& mesh = batch->mesh;
  size_t vertices = 0, indices = 0;
  BatchNeed(vertices, indices);
  mesh.vertices.resize(vertices);
  mesh.indices.resize(indices);
  Mesh::Writing into{mesh.vertices.data(), mesh.indices.data(), vertices, indices};
  if (!FillBatch(into, true, batchMoving_)) return nullptr;
  mesh.vertices.resize(into.vertexCount);
  mesh.indices.resize(into.indexCount);
  mesh.Changed();
  // Drawn from the GPU's copy from then on: the arrays would only double what the batch holds.
  batch->mesh.LetGoOfArraysOnceUploaded([](Mesh&) { return false; });
  gpu_->still.push_back(std::move(batch));
  return gpu_->still.back().get();
}

void RenderSystem::DrawOpaqueBatch(const Mat4& viewProjection, const Vec3& eye, const Vec2& depth) {
  const std::vector<DrawItem>& items = list_.Items();
  if (batchJoined_) {
    // Moving draws joined on request: their world-space vertices this frame, kept nowhere. Each mesh holds its
    // arrays, read again once where it had let them go, until the join stops.
    bool readable = true;
    for (uint32_t index : batch_) {
      Mesh* mesh = items[index].mesh;
      HoldForTheJoin(mesh);
      readable = mesh->Readable(Mesh::Hold::kAWhile) && readable;
    }
    size_t vertices = 0, indices = 0;
    BatchNeed(vertices, indices);
    Mesh::Writing writing;
    Mesh& joined = ScratchMesh(vertices, indices, writing);
    const bool filled = readable && FillBatch(writing, true, false);
    if (!filled) writing.vertexCount = writing.indexCount = 0;
    joined.FinishWriting(writing);
    const DrawItem& head = items[batch_[0]];
    if (filled) {
      if (Bind(head, kWhite, Mat4(1), viewProjection, eye, depth, true)) Submit(joined, joined.GetSubMesh(0));
      return;
    }
    for (uint32_t index : batch_) {
      const DrawItem& item = items[index];
      if (Bind(item, item.tint, item.model, viewProjection, eye, depths_[index]))
        Submit(*item.mesh, item.mesh->GetSubMesh(item.subMesh));
    }
    return;
  }
  // Its draws have stood still a while: built once, and kept while they stand. The parts of a moving object's mesh
  // are built once in its own space, for every object that draws them so, and placed as the object is.
  const uint64_t hash = HashBatch();
  StillBatch* outdated = nullptr;
  StillBatch* batch = FindStillBatch(hash, outdated);
  // One of the same parts drawn otherwise since (moved, edited or recoloured: a flash) is built again in its place,
  // at most once in kStillFrames frames; its draws are drawn apart in between.
  if (!batch && !(outdated && outdated->builtFrame + kStillFrames > frame_)) {
    if (outdated) std::erase_if(gpu_->still, [&](const auto& kept) { return kept.get() == outdated; });
    batch = BuildStillBatch(hash);
  }
  if (batch) {
    batch->drawnFrame = frame_;
    const DrawItem& head = items[batch_[0]];
    const bool placed = batch->moving;
    if (Bind(head, placed ? head.tint : kWhite, placed ? head.model : Mat4(1), viewProjection, eye, depth, true))
      Submit(batch->mesh, batch->mesh.GetSubMesh(0));
    return;
  }
  for (uint32_t index : batch_) {
    const DrawItem& item = items[index];
    if (Bind(item, item.tint, item.model, viewProjection, eye, depths_[index]))
      Submit(*item.mesh, item.mesh->GetSubMesh(item.subMesh));
  }
}

}  // namespace engine
