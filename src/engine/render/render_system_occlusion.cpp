#include "engine/render/render_system_internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

using namespace render_detail;

namespace {

/// Where a rectangle of a mesh's xy plane lands on screen, when it stays a rectangle with its sides along the
/// screen's and every point of it maps by scale and offset per axis (no perspective): screen = local * scale + offset.
struct StraightMap {
  Vec4 rect;  // normalised device coordinates: min x, min y, max x, max y
  Vec2 scale, offset;
};

bool MapStraight(const Mat4& toClip, const Vec4& local, StraightMap& out) {
  if (!(local.x < local.z && local.y < local.w)) return false;
  Vec4 corners[4];
  for (int corner = 0; corner < 4; ++corner) {
    corners[corner] = toClip * Vec4(corner & 1 ? local.z : local.x, corner & 2 ? local.w : local.y, 0, 1);
    const Vec4& clip = corners[corner];
    if (clip.w <= 1e-5f || clip.z < -clip.w || clip.z > clip.w) return false;
  }
  constexpr float kStraight = 1e-5f;
  for (int corner = 1; corner < 4; ++corner) {
    if (std::abs(corners[corner].w - corners[0].w) > kStraight * corners[0].w) return false;
  }
  const auto at = [&](int corner) { return Vec2(corners[corner]) / corners[corner].w; };
  const Vec2 a = at(0), b = at(1), c = at(2), d = at(3);  // (x0, y0), (x1, y0), (x0, y1), (x1, y1)
  if (std::abs(a.x - c.x) > kStraight || std::abs(b.x - d.x) > kStraight || std::abs(a.y - b.y) > kStraight ||
      std::abs(c.y - d.y) > kStraight) {
    return false;
  }
  out.rect = Vec4(std::min(a.x, b.x), std::min(a.y, c.y), std::max(a.x, b.x), std::max(a.y, c.y));
  out.scale = Vec2((b.x - a.x) / (local.z - local.x), (c.y - a.y) / (local.w - local.y));
  out.offset = Vec2(a.x - out.scale.x * local.x, a.y - out.scale.y * local.y);
  return out.scale.x != 0 && out.scale.y != 0;
}

/// Whether a draw overwrites what lies under its opaque area: untinted, in plain alpha (or none), through its
/// depth test.
bool Hides(const DrawItem& item) {
  const Material& material = *item.material;
  if (material.shader == ShaderKind::Text || material.color.a * item.tint.a < 1) return false;
  const int blend = BlendOf(item);
  return blend == 0 || blend == static_cast<int>(BlendMode::Alpha);
}

/// Whether a draw is a single untextured sprite quad of one colour, whose rectangle of its mesh's xy plane (set in
/// `local`) can be cut into smaller ones that draw the same pixels.
bool PlainQuad(const DrawItem& item, Vec4& local) {
  const Material& material = *item.material;
  if (material.shader != ShaderKind::Sprite || material.cull || TextureOf(item)) return false;
  Mesh& mesh = *item.mesh;
  const SubMesh sub = mesh.GetSubMesh(item.subMesh);
  if (mesh.VertexCount() != 4 || mesh.IndexCount() != 6 || sub.firstIndex != 0 || sub.indexCount != 6 ||
      !mesh.Readable()) {
    return false;
  }
  const Vertex& first = mesh.vertices[0];
  local = Vec4(first.position.x, first.position.y, first.position.x, first.position.y);
  for (const Vertex& vertex : mesh.vertices) {
    if (vertex.position.z != first.position.z || std::memcmp(vertex.color, first.color, 4) != 0) return false;
    local = Vec4(std::min(local.x, vertex.position.x), std::min(local.y, vertex.position.y),
                 std::max(local.z, vertex.position.x), std::max(local.w, vertex.position.y));
  }
  // Its corners are the rectangle's and its two triangles fill it.
  float area = 0;
  for (const Vertex& vertex : mesh.vertices) {
    if ((vertex.position.x != local.x && vertex.position.x != local.z) ||
        (vertex.position.y != local.y && vertex.position.y != local.w)) {
      return false;
    }
  }
  for (int triangle = 0; triangle < 2; ++triangle) {
    const Vec3& p = mesh.vertices[mesh.indices[triangle * 3]].position;
    const Vec3& q = mesh.vertices[mesh.indices[triangle * 3 + 1]].position;
    const Vec3& r = mesh.vertices[mesh.indices[triangle * 3 + 2]].position;
    area += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
  }
  return area > 0 && std::abs(area - (local.z - local.x) * (local.w - local.y)) <= 1e-4f * area;
}

bool Inside(const Vec4& span, const Vec4& rect) {
  return span.x <= span.z && span.x >= rect.x && span.y >= rect.y && span.z <= rect.z && span.w <= rect.w;
}

float OverlapArea(const Vec4& a, const Vec4& b) {
  return std::max(0.0f, std::min(a.z, b.z) - std::max(a.x, b.x)) *
         std::max(0.0f, std::min(a.w, b.w) - std::max(a.y, b.y));
}

/// Sorts a handful of values in place (std::sort's unrolled start trips the compiler's bounds check on tiny arrays).
template <class T, class Less>
void InsertionSort(T* values, int count, Less less) {
  for (int i = 1; i < count; ++i) {
    for (int j = i; j > 0 && less(values[j], values[j - 1]); --j) std::swap(values[j], values[j - 1]);
  }
}

}  // namespace

void RenderSystem::Occlude(const Mat4& viewProjection, const Vec2& pixel) {
  const std::vector<DrawItem>& items = list_.Items();
  occluders_.clear();
  holes_.assign(order_.size(), Holes{});
  // The draws that hide a rectangle of the screen: those sure to pass their depth test, as they lie nearer than all
  // that was written before them, or have none.
  float nearest = gpu_->nearestDepth;
  long shade = -1;
  for (size_t position = 0; position < order_.size(); ++position) {
    const uint32_t index = order_[position];
    const DrawItem& item = items[index];
    const long floor = shade;
    if (const int group = cacheOf_[index]; group >= 0 && caches_[static_cast<size_t>(group)]->component->withEarlier)
      shade = static_cast<long>(position);
    StraightMap screen;
    const bool passes = depths_[index].y < nearest - kDepthMargin || !item.material->depthTest;
    if (keys_[index].transparent && passes && Hides(item) &&
        MapStraight(viewProjection * item.model, item.opaqueArea, screen)) {
      // A pixel and a half in from its edges, so that no pixel the rasteriser might give to either side counts in.
      const Vec4 inner(screen.rect.x + 1.5f * pixel.x, screen.rect.y + 1.5f * pixel.y, screen.rect.z - 1.5f * pixel.x,
                       screen.rect.w - 1.5f * pixel.y);
      if (inner.x < inner.z && inner.y < inner.w) occluders_.push_back({position, inner, floor});
    }
    if (WritesDepth(item)) nearest = std::min(nearest, depths_[index].x);
  }
  ApplyOccluders(0);
}

long RenderSystem::ShadeBelow(size_t position) const {
  for (size_t before = position; before-- > 0;) {
    const int group = cacheOf_[order_[before]];
    if (group >= 0 && caches_[static_cast<size_t>(group)]->component->withEarlier) return static_cast<long>(before);
  }
  return -1;
}

void RenderSystem::ApplyOccluders(size_t fromOccluder) {
  if (occluders_.size() <= fromOccluder) return;
  const std::vector<DrawItem>& items = list_.Items();
  // A draw that writes no depth and that a later one hides wholly is not drawn; a plain quad that later ones hide
  // in part is drawn around the largest such parts. What is drawn between them there does not matter: the later one
  // covers it all.
  for (size_t position = 0; position < order_.size(); ++position) {
    const uint32_t index = order_[position];
    if (taken_[position] || !keys_[index].transparent || WritesDepth(items[index])) continue;
    for (size_t o = fromOccluder; o < occluders_.size(); ++o) {
      if (occluders_[o].position > position && occluders_[o].floor <= static_cast<long>(position) &&
          Inside(spans_[index], occluders_[o].rect)) {
        taken_[position] = 1;
        holes_[position].count = 0;
        break;
      }
    }
  }
  for (size_t position = 0; position < order_.size(); ++position) {
    const uint32_t index = order_[position];
    const DrawItem& item = items[index];
    if (taken_[position] || !keys_[index].transparent || WritesDepth(item)) continue;
    const Vec4& span = spans_[index];
    Holes& holes = holes_[position];
    bool plain = false, known = false;
    for (size_t o = fromOccluder; o < occluders_.size(); ++o) {
      const Occluder& occluder = occluders_[o];
      // An occluder that is itself hidden is not drawn, and its rectangle lies in the one that hides it.
      if (occluder.position <= position || occluder.floor > static_cast<long>(position) || taken_[occluder.position])
        continue;
      const float area = OverlapArea(span, occluder.rect);
      if (area <= 0) continue;
      if (!known) {
        Vec4 local;
        plain = PlainQuad(item, local);
        known = true;
      }
      if (!plain) break;
      // Keep the largest few.
      if (holes.count < kMostHoles) {
        holes.rects[holes.count++] = occluder.rect;
        continue;
      }
      int smallest = 0;
      for (int h = 1; h < holes.count; ++h) {
        if (OverlapArea(span, holes.rects[h]) < OverlapArea(span, holes.rects[smallest])) smallest = h;
      }
      if (OverlapArea(span, holes.rects[smallest]) < area) holes.rects[smallest] = occluder.rect;
    }
  }
}

Mesh& RenderSystem::BuildCut(const DrawItem& item, size_t position, const Mat4& viewProjection) {
  Vec4 local;
  StraightMap screen;
  PlainQuad(item, local);
  MapStraight(viewProjection * item.model, local, screen);
  // The holes in the quad's own units, inside it; the outer edges keep the quad's own numbers, so that they give the
  // same pixels as the whole quad does.
  const auto back = [&](float a, float b, int axis) {
    const float u = (a - screen.offset[axis]) / screen.scale[axis], v = (b - screen.offset[axis]) / screen.scale[axis];
    const float low = axis == 0 ? local.x : local.y, high = axis == 0 ? local.z : local.w;
    return Vec2(std::clamp(std::min(u, v), low, high), std::clamp(std::max(u, v), low, high));
  };
  const Holes& holes = holes_[position];
  Vec4 cuts[kMostHoles];
  int cutCount = 0;
  float rows[2 + 2 * kMostHoles] = {local.y, local.w};
  int rowCount = 2;
  for (int h = 0; h < holes.count; ++h) {
    const Vec2 x = back(holes.rects[h].x, holes.rects[h].z, 0), y = back(holes.rects[h].y, holes.rects[h].w, 1);
    if (!(x.x < x.y && y.x < y.y)) continue;
    cuts[cutCount++] = Vec4(x.x, y.x, x.y, y.y);
    rows[rowCount++] = y.x;
    rows[rowCount++] = y.y;
  }
  InsertionSort(rows, rowCount, [](float a, float b) { return a < b; });
  rowCount = static_cast<int>(std::unique(rows, rows + rowCount) - rows);
  // At most a piece on each side of each hole, in each band of rows between the holes' edges.
  constexpr size_t kMostPieces = (2 * kMostHoles + 1) * (kMostHoles + 1);
  Mesh::Writing writing;
  Mesh& cut = ScratchMesh(4 * kMostPieces, 6 * kMostPieces, writing);
  const Vertex& model = item.mesh->vertices[0];
  const auto piece = [&](float x0, float y0, float x1, float y1) {
    if (writing.vertexCount + 4 > writing.vertexRoom || writing.indexCount + 6 > writing.indexRoom) return;
    const auto base = static_cast<uint32_t>(writing.vertexCount);
    for (int corner = 0; corner < 4; ++corner) {
      Vertex vertex = model;
      vertex.position = Vec3(corner & 1 ? x1 : x0, corner & 2 ? y1 : y0, model.position.z);
      writing.vertices[writing.vertexCount++] = vertex;
    }
    for (uint32_t index : {0u, 2u, 3u, 0u, 3u, 1u}) writing.indices[writing.indexCount++] = base + index;
  };
  // In each band between the holes' edges, the quad's width less the holes across it, left to right.
  for (int row = 0; row + 1 < rowCount; ++row) {
    const float y0 = rows[row], y1 = rows[row + 1];
    Vec2 across[kMostHoles];
    int acrossCount = 0;
    for (int c = 0; c < cutCount; ++c) {
      if (cuts[c].y <= y0 && cuts[c].w >= y1) across[acrossCount++] = Vec2(cuts[c].x, cuts[c].z);
    }
    InsertionSort(across, acrossCount, [](const Vec2& a, const Vec2& b) { return a.x < b.x; });
    float x = local.x;
    for (int a = 0; a < acrossCount; ++a) {
      if (across[a].x > x) piece(x, y0, across[a].x, y1);
      x = std::max(x, across[a].y);
    }
    if (x < local.z) piece(x, y0, local.z, y1);
  }
  cut.FinishWriting(writing);
  return cut;
}

}  // namespace engine
