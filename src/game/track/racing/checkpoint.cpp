/*
 * Tells movable level objects when they enter or leave a zone. The manager collects its zones
 * once, at creation; in a frame it queries the level root with the bounds that OnInit gave the
 * zone's level object, then compares the object's previous and current distance from the zone with
 * the radius. No inside/outside state is stored, so the events rest on the movers' previous poses.
 */
#include "game/track/racing/checkpoint.h"

#include "engine/base/enum_names.h"
#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "game/core/math/kvx_bounds.h"
#include "game/core/math/kvx_matrix4x4.h"
#include "game/track/level/level_object.h"
#include "game/track/level/level_root.h"

#include <array>

using KVX::Math::KVXBounds;
using KVX::Math::KVXMatrix4x4;
using KVX::Math::KVXVector3;

constexpr std::array<engine::EnumEntry<Checkpoint::Type>, 2> kCheckpointTypeNames{
    {{Checkpoint::Type::Spherical, "Spherical"}, {Checkpoint::Type::Cylindrical, "Cylindrical"}}};
// The argument only selects this overload by its type; its value is not read.
constexpr std::span<const engine::EnumEntry<Checkpoint::Type>> EnumNamesOf(Checkpoint::Type) {
  return kCheckpointTypeNames;
}

TORVANE_REGISTER(Checkpoint);
TORVANE_REGISTER(CheckpointsManager);

void Checkpoint::Describe(engine::TypeInfo<Checkpoint>& type) {
  type.Field("type", &Checkpoint::type)
      .Field("radius", &Checkpoint::radius)
      .Field("upVector", &Checkpoint::upVector)
      .Field("layersMask", &Checkpoint::layersMask)
      .Handler("OnInit", &Checkpoint::OnInit);
}

void Checkpoint::OnInit() {
  // Half-extent `radius`: a cube of edge `radius` would miss an object that crosses the zone's outer half.
  if (LevelObject* level = GetNode()->Get<LevelObject>()) {
    level->Bounds(KVXBounds(GetNode()->Position(), KVXVector3(2 * radius, 2 * radius, 2 * radius)));
  }
}

void CheckpointsManager::Describe(engine::TypeInfo<CheckpointsManager>& type) {
  // After the movers' own frame step, which moves their previous pose on.
  type.ExecutionOrder(100);
}

void CheckpointsManager::OnCreate() {
  std::vector<Checkpoint*> found;
  GetNode()->GetAllInChildren<Checkpoint>(found);
  checkpoints.assign(found.begin(), found.end());
}

namespace {

// Distance in the zone's local space. The cylinder removes the part along the axis, so height does
// not count: with axis (0,1,0), the point (3,7,4) becomes (3,0,4), at distance 5. That needs a
// unit-length `upVector`.
float ZoneDistance(const Checkpoint& zone, KVXVector3 local) {
  switch (zone.type) {
    case Checkpoint::Type::Spherical: return local.magnitude();
    case Checkpoint::Type::Cylindrical: {
      const KVXVector3 u = zone.upVector;
      return (local - u * KVXVector3::Dot(u, local)).magnitude();
    }
  }
  return 0;
}

}  // namespace

void CheckpointsManager::OnFrame() {
  LevelRoot* level = LevelRoot::Instance();
  if (!level) return;
  for (const auto& entry : checkpoints) {
    Checkpoint* zone = entry.Get();
    if (!zone || !zone->Enabled()) continue;
    LevelObject* zoneObject = zone->GetNode()->Get<LevelObject>();
    if (!zoneObject) continue;
    // Both positions go through the zone's current transform, so the radius is measured in the
    // zone's local units and follows its scale.
    const KVXMatrix4x4 toLocal = zoneObject->GetNode()->WorldToLocal();
    for (LevelObject* candidate : level->Query(zoneObject->Bounds(), zone->layersMask)) {
      auto* movable = dynamic_cast<MovableLevelObject*>(candidate);
      if (!movable || !movable->IsMovable()) continue;
      const KVXVector3 cur = KVXMatrix4x4(movable->GetNode()->LocalToWorld()).position();
      const KVXVector3 prev = movable->PrevLocalToWorld().position();
      const float dPrev = ZoneDistance(*zone, toLocal.MultiplyPoint3x4(prev));
      const float dCur = ZoneDistance(*zone, toLocal.MultiplyPoint3x4(cur));
      engine::Node* crosser = movable->GetNode();
      // The radius itself counts as inside. With radius 5, going from 6 to 5 enters and going from
      // 5 to 5.1 exits; the two conditions cannot both hold in one frame.
      if (dPrev > zone->radius && dCur <= zone->radius) {
        engine::Log::Info("{} has entered checkpoint {}", crosser->GetName(), zone->GetNode()->GetName());
        crosser->Send("OnCheckpointEnter", zone);
      }
      if (dPrev <= zone->radius && dCur > zone->radius) {
        engine::Log::Info("{} has exited checkpoint {}", crosser->GetName(), zone->GetNode()->GetName());
        crosser->Send("OnCheckpointExit", zone);
      }
    }
  }
}
