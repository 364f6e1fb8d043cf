#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <array>
#include <vector>

namespace engine {
class Collider;
}
class VehicleTrackData;

/// Keeps the vehicles that its trigger volume touches and, every physics step, the nearest one in each of eight
/// regions around the car, told apart along and across the track.
class VehicleAISensor : public engine::Component {
  TORVANE_COMPONENT(VehicleAISensor, engine::Component)

 public:
  enum class Region {
    Unknown = -1,
    FrontLeft = 0,
    FrontCenter = 1,
    FrontRight = 2,
    Left = 3,
    Right = 4,
    RearLeft = 5,
    RearCenter = 6,
    RearRight = 7,
    Count = 8
  };

  struct VehicleNearData {
    Region region = Region::Unknown;
    engine::Ref<engine::Node> go;
    engine::Ref<VehicleTrackData> trackData;
    float sqDist = 0;
  };

  static void Describe(engine::TypeInfo<VehicleAISensor>& type);

  Region FindRegion(const VehicleTrackData* otherTrackData) const;
  engine::Node* GetNearestNeighbour(Region region) const;
  std::vector<engine::Node*> GetNeighbours() const;
  void RemoveObject(const engine::Node* other);
  void Reset();
  /// Adds a neighbour as a trigger contact does.
  void AddNeighbour(engine::Node* other);

  void OnCreate();
  void OnFixedStep();
  void OnTriggerEnter(engine::Collider& other);
  void OnTriggerExit(engine::Collider& other);

  float latTreshold = 3;
  float longTreshold = 3;

 private:
  static engine::Node* VehicleOf(engine::Collider& collider);

  engine::Ref<VehicleTrackData> trackData;
  std::vector<VehicleNearData> neighbours;
  std::array<engine::Ref<engine::Node>, 8> nearest{};
};
