/*
 * Sorts the vehicles touching the trigger volume into regions around the car. Trigger contacts
 * maintain the neighbour list, and OnFixedStep refreshes each entry's distance and region from it
 * and rebuilds the table of nearest vehicles. GetNearestNeighbour reads that table, so its answers
 * date from the last physics step, and a vehicle that has just entered shows up there only after
 * the next one.
 */
#include "game/track/vehicles/inputs/vehicle_ai_sensor.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/node.h"
#include "game/core/math/kvx_vector3.h"
#include "game/track/racing/vehicle_track_data.h"
#include "game/track/road/token.h"

#include <algorithm>
#include <cmath>

using KVX::Math::KVXVector3;

TORVANE_REGISTER(VehicleAISensor);

void VehicleAISensor::Describe(engine::TypeInfo<VehicleAISensor>& type) {
  type.Field("latTreshold", &VehicleAISensor::latTreshold).Field("longTreshold", &VehicleAISensor::longTreshold);
}

void VehicleAISensor::OnCreate() { trackData = GetNode()->GetInParent<VehicleTrackData>(); }

VehicleAISensor::Region VehicleAISensor::FindRegion(const VehicleTrackData* other) const {
  const VehicleTrackData* own = trackData.Get();
  if (!own || !own->GetToken() || !other) return Region::Unknown;
  // The transversal positions are fractions of half the road width: from 0.5 to -0.5 on a road 10
  // wide is -5, five to the left.
  const float lat = (other->Trasversal() - own->Trasversal()) * own->GetToken()->width * 0.5f;
  const float along = other->TrackPosition() - own->TrackPosition();
  // Tested first, so a vehicle alongside is never front or rear; one with no sideways offset
  // counts as right.
  if (std::fabs(along) < longTreshold) return lat < 0 ? Region::Left : Region::Right;
  const bool ahead = along >= 0;
  if (std::fabs(lat) <= latTreshold) return ahead ? Region::FrontCenter : Region::RearCenter;
  if (lat < 0) return ahead ? Region::FrontLeft : Region::RearLeft;
  return ahead ? Region::FrontRight : Region::RearRight;
}

engine::Node* VehicleAISensor::GetNearestNeighbour(Region region) const {
  // Unknown and Count fall outside the table and give null.
  const int index = static_cast<int>(region);
  return index >= 0 && index < static_cast<int>(nearest.size()) ? nearest[index].Get() : nullptr;
}

std::vector<engine::Node*> VehicleAISensor::GetNeighbours() const {
  std::vector<engine::Node*> out;
  for (const auto& entry : neighbours) {
    if (entry.go) out.push_back(entry.go.Get());
  }
  return out;
}

void VehicleAISensor::RemoveObject(const engine::Node* other) {
  std::erase_if(neighbours, [other](const VehicleNearData& entry) { return entry.go == other; });
}

void VehicleAISensor::Reset() {
  neighbours.clear();
  nearest.fill(nullptr);
}

engine::Node* VehicleAISensor::VehicleOf(engine::Collider& collider) {
  // A collider may sit on a part of the car; going through its body makes entering and leaving
  // name the same node.
  if (engine::Rigidbody* body = collider.AttachedRigidbody()) return body->GetNode();
  return collider.GetNode();
}

void VehicleAISensor::AddNeighbour(engine::Node* other) {
  if (!other || other == GetNode()) return;
  auto* otherData = other->Get<VehicleTrackData>();
  // Objects without track data, such as scenery, cannot be placed in a region and are not kept.
  if (!otherData) return;
  const float sqDist = KVXVector3::SqrDistance(other->Position(), GetNode()->Position());
  neighbours.push_back({FindRegion(otherData), other, otherData, sqDist});
}

void VehicleAISensor::OnTriggerEnter(engine::Collider& other) {
  // Skips other trigger volumes, so that a car counts by its body and not by its own sensor's
  // reach.
  if (other.IsTrigger()) return;
  AddNeighbour(VehicleOf(other));
}

void VehicleAISensor::OnTriggerExit(engine::Collider& other) { RemoveObject(VehicleOf(other)); }

void VehicleAISensor::OnFixedStep() {
  nearest.fill(nullptr);
  // Must precede the loop below, which uses the nodes unchecked. It also drops vehicles that were
  // destroyed or switched off inside the volume.
  std::erase_if(neighbours, [](const VehicleNearData& entry) {
    return !entry.go || !entry.go->ActiveInHierarchy() || !entry.trackData;
  });
  std::array<float, 8> best{};
  for (auto& entry : neighbours) {
    entry.sqDist = KVXVector3::SqrDistance(entry.go->Position(), GetNode()->Position());
    entry.region = FindRegion(entry.trackData.Get());
    const int index = static_cast<int>(entry.region);
    if (index < 0 || index >= 8) continue;
    // The distances start at 0, so an empty slot has to be tested first or nothing would ever be
    // nearer.
    if (!nearest[index] || entry.sqDist < best[index]) {
      nearest[index] = entry.go;
      best[index] = entry.sqDist;
    }
  }
}
