/*
 * Keeps a fixed ring of points and a mesh with one quad between each pair of neighbouring slots.
 * AddPoint filters by distance and time, PushBack stores the point and writes its quad, and Set
 * rewrites the quads around a changed point. These only write vertices: the caller must call Flush
 * afterwards for the mesh to take them, whereas Reset flushes by itself.
 */
#include "game/track/vehicles/companions/polyline.h"

#include "engine/render/mesh.h"
#include "game/core/asserts.h"

#include <algorithm>

namespace KVX::VFX {

using Math::KVXVector3;

namespace {
KVXVector3 Across(const Polyline::Point& p) { return KVXVector3::Cross(p.tangent, p.normal).normalized(); }
}  // namespace

Polyline::Polyline(std::string meshName, int numPoints, const Point& start, std::function<float()> clock)
    : now(std::move(clock)), maxIndex(numPoints - 1) {
  Core::Asserts::Assert(numPoints > 1, "a strip of fewer than two points");
  // Keeps at least one quad should the assertion let execution continue, so maxIndex is set again
  // from the corrected count.
  numPoints = std::max(2, numPoints);
  maxIndex = numPoints - 1;
  points.assign(numPoints, start);
  mesh = std::make_shared<engine::Mesh>();
  (void)meshName;
  mesh->SetDynamic(true);
  const int quads = numPoints - 1;
  mesh->vertices.assign(4 * quads, engine::Vertex{});
  for (int q = 0; q < quads; ++q) {
    const uint32_t base = static_cast<uint32_t>(4 * q);
    // The indices never change after this; later updates move vertices only.
    mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
  }
  Reset(start);
}

void Polyline::Reset(const Point& start) {
  std::fill(points.begin(), points.end(), start);
  // Both ends of each quad coincide, so they have no area and nothing is drawn.
  for (int q = 0; q < maxIndex; ++q) FillQuad(q, start, start);
  Flush();
  backIndex = 1;
  count = 1;
}

int Polyline::Slot(int i) const {
  Core::Asserts::Assert(i >= 0 && i < count, "a strip point out of range");
  // With 4 slots, all held, and the newest in slot 1, point 0 gives -2, which wraps to slot 2.
  const int n = maxIndex + 1;
  // A non-negative modulo: the oldest point may sit anywhere in the ring.
  return (((i + backIndex + 1 - count) % n) + n) % n;
}

bool Polyline::AddPoint(const Point& point) {
  const float t = now ? now() : 0;
  if (!point.isFirst) {
    if (minDistBetweenPoints > 0 && KVXVector3::Distance(point.point, lastPointPosition) < minDistBetweenPoints) {
      return false;
    }
    if (minTimeBetweenPoints > 0 && t - lastPointTimeStamp < minTimeBetweenPoints) return false;
  }
  PushBack(point);
  const float elapsed = t - lastPointTimeStamp;
  // Carries the overshoot forward to hold the average rate: with an interval of 0.1, a point at
  // 1.13 after one at 1.0 is stamped 1.10. The carry is capped at one interval, so a long gap does
  // not let a burst through.
  lastPointTimeStamp = t - std::min(minTimeBetweenPoints, elapsed - minTimeBetweenPoints);
  lastPointPosition = point.point;
  return true;
}

void Polyline::PushBack(const Point& point) {
  if (backIndex == maxIndex) {
    // No quad joins the last slot to slot 0, so the newest point is copied to slot 0 and the strip
    // goes on from there. The two copies coincide and add nothing to Length.
    points[0] = points[backIndex];
    backIndex = 0;
  }
  const int previous = backIndex;
  ++backIndex;
  points[backIndex] = point;
  if (!point.isFirst) FillQuad(previous, points[previous], point);
  count = std::min(maxIndex + 1, count + 1);
}

void Polyline::Set(int i, const Point& point) {
  const int slot = Slot(i);
  points[slot] = point;
  const int n = maxIndex + 1;
  if (i > 0 && !point.isFirst) {
    const int before = (slot - 1 + n) % n;
    // When the point is in slot 0, the slot before it is the last one, and that pair has no quad.
    if (before < maxIndex) FillQuad(before, points[before], point);
  }
  if (i < count - 1 && slot < maxIndex) FillQuad(slot, point, points[(slot + 1) % n]);
}

float Polyline::Length() const {
  float length = 0;
  for (int i = 1; i < count; ++i) length += KVXVector3::Distance((*this)[i - 1].point, (*this)[i].point);
  return length;
}

void Polyline::FillQuad(int quad, const Point& a, const Point& b) {
  // Quad k joins slots k and k + 1, so there is one quad fewer than there are points.
  if (quad < 0 || quad >= maxIndex) return;
  const KVXVector3 sa = Across(a) * (a.width * 0.5f);
  const KVXVector3 sb = Across(b) * (b.width * 0.5f);
  engine::Vertex* v = &mesh->vertices[4 * quad];
  v[0].position = a.point + sa;
  v[1].position = b.point + sb;
  v[2].position = b.point - sb;
  v[3].position = a.point - sa;
  v[0].normal = a.normal;
  v[1].normal = b.normal;
  v[2].normal = b.normal;
  v[3].normal = a.normal;
  v[0].uv = {a.u0, a.v};
  v[1].uv = {b.u0, b.v};
  v[2].uv = {b.u1, b.v};
  v[3].uv = {a.u1, a.v};
}

void Polyline::Flush() { mesh->Changed(); }

}  // namespace KVX::VFX
