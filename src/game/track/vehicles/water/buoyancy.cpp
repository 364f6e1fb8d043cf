/*
 * Floats a rigid body on a water surface and keeps a sky node centred on a camera. Buoyancy
 * measures the hull's thickness at each sample point once, then on every fixed step turns the
 * submerged share of it into lift and damping at that point. It depends on the node named "Ocean"
 * for the water height.
 */
#include "game/track/vehicles/water/buoyancy.h"

#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/frame_time.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"

#include <algorithm>

TORVANE_REGISTER(OceanBase);
TORVANE_REGISTER(Buoyancy);
TORVANE_REGISTER(CameraSky);

namespace {
constexpr float kSurveyReach = 10;
constexpr float kWaterRayDepth = 100;
const engine::Vec3 kUp{0, 1, 0};
}  // namespace

float OceanBase::GetWaterHeightAtLocation(float /*x*/, float /*y*/) const { return 0; }

void Buoyancy::Describe(engine::TypeInfo<Buoyancy>& type) {
  type.Field("samplePoints", &Buoyancy::samplePoints)
      .Field("waterMassRatio", &Buoyancy::waterMassRatio)
      .Field("bounce", &Buoyancy::bounce)
      .Field("rebound", &Buoyancy::rebound)
      .Field("gravity", &Buoyancy::gravity);
}

void Buoyancy::OnCreate() {
  body = GetNode()->Get<engine::Rigidbody>();
  hull = GetNode()->Get<engine::Collider>();
  engine::Node* water = GetWorld().Find("Ocean");
  ocean = water ? water->Get<OceanBase>() : nullptr;
  if (!ocean) engine::Log::Warning("Buoyancy: {} finds no object \"Ocean\" with a water surface", GetNode()->GetName());
}

// Casts against the hull alone from 10 units below and above each sample. Hits at 9.5 and 9.7 give
// a thickness of 0.5 + 0.3 = 0.8; a miss adds nothing.
void Buoyancy::OnBegin() {
  const size_t n = samplePoints.size();
  precomputedHeights.assign(n, 0);
  bottomPoints = samplePoints;
  prevVelocities.assign(n, 0);
  const engine::Collider* own = hull.Get();
  if (!own) return;
  for (size_t i = 0; i < n; ++i) {
    const engine::Vec3 w = GetNode()->TransformPoint(samplePoints[i]);
    engine::RaycastHit hit;
    if (own->Raycast(w - kUp * kSurveyReach, kUp, hit, kSurveyReach))
      precomputedHeights[i] += kSurveyReach - hit.distance;
    if (own->Raycast(w + kUp * kSurveyReach, -kUp, hit, kSurveyReach)) {
      precomputedHeights[i] += kSurveyReach - hit.distance;
      bottomPoints[i] = GetNode()->InverseTransformPoint(w - kUp * (kSurveyReach - hit.distance));
    }
  }
}

void Buoyancy::OnFixedStep() {
  engine::Rigidbody* rb = body.Get();
  const KVX::Racing::IOcean* water = ocean.Get();
  const engine::Collider* own = hull.Get();
  // The arrays are sized in OnBegin, so a sample list of another length stops the step before any
  // index is used.
  if (!rb || !water || !own || prevVelocities.size() != samplePoints.size()) return;
  const float dt = Time().FixedDelta();
  const float share = rb->Mass() / static_cast<float>(std::max<size_t>(1, samplePoints.size()));
  isInWater = false;
  for (size_t i = 0; i < samplePoints.size(); ++i) {
    const engine::Vec3 s = GetNode()->TransformPoint(samplePoints[i]);
    const engine::Vec3 b = GetNode()->TransformPoint(bottomPoints[i]);
    const float v = rb->GetPointVelocity(s).y;
    const float a = (v - prevVelocities[i]) / dt;
    prevVelocities[i] = v;
    // A sample of no surveyed thickness has no depth to be under.
    if (precomputedHeights[i] <= 0) continue;
    const float h = water->GetWaterHeightAtLocation(b.x, b.z);
    engine::RaycastHit hit;
    float k = 0;
    // The upward ray ends at the water surface, so a hit means some hull lies below it in this
    // column.
    if (own->Raycast({b.x, h - kWaterRayDepth, b.z}, kUp, hit, kWaterRayDepth)) {
      k = std::clamp((h - b.y) / precomputedHeights[i], 0.0f, 1.0f);
    }
    if (k > 0) isInWater = true;
    // Each point carries an equal share of the mass. With 1200 kg on four points, gravity 9.81, k
    // 0.5 and ratio 2, each lifts 2943 N, together the full weight. A point accelerating downward
    // faster than gravity gets that larger value instead.
    const float lift = std::max(-a, gravity) * share * k * waterMassRatio;
    // When the point sinks, v and so the damping are negative, and subtracting it pushes up;
    // rising is slowed through rebound.
    const float damping = v * (v < 0 ? bounce : rebound) * k;
    rb->AddForceAtPosition(kUp * (lift - damping), s);
  }
}

void CameraSky::Describe(engine::TypeInfo<CameraSky>& type) {
  type.Field("sky", &CameraSky::sky)
      .Field("offset", &CameraSky::offset)
      .Field("staticHeight", &CameraSky::staticHeight);
}

void CameraSky::OnCreate() {
  // Remembers the sky's starting height, which OnLateFrame restores so that the sky follows the
  // camera only sideways.
  if (staticHeight && sky) height = sky->Position().y;
}

void CameraSky::OnLateFrame() {
  engine::Node* dome = sky.Get();
  if (!dome) return;
  engine::Vec3 position = GetNode()->Position() + offset;
  if (staticHeight) position.y = height;
  dome->SetPosition(position);
}
