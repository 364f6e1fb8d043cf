#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

class VehicleAIBase;
class VehicleAISensor;
class VehicleTrackData;
namespace KVX::Racing {
class IVehiclePhysics;
}

/// Picks the racing line for the AI: a point ahead on the circuit, on the inside of bends, moved aside to overtake
/// a car in front, and a speed cap behind one that is close.
class VehicleRaceAI : public engine::Component {
  TORVANE_COMPONENT(VehicleRaceAI, engine::Component)

 public:
  enum class EvadeDir { None = 0, Right = 1, Left = 2 };

  static void Describe(engine::TypeInfo<VehicleRaceAI>& type);

  void OnCreate();
  void OnFrame();
  void SetAIEnabled(bool enabled) { SetEnabled(enabled); }
  void DisableInputs() { SetEnabled(false); }

  EvadeDir CurrentEvadeDir() const { return evadeDir; }

  float lookAheadCoeff = 0.35f;
  float lookAheddCoeffSpeed = 0.9f;
  float evadeWidth = 0.45f;

 private:
  engine::Ref<KVX::Racing::IVehiclePhysics> vehiclePhysics;
  engine::Ref<VehicleAIBase> aiBase;
  engine::Ref<VehicleTrackData> trackData;
  EvadeDir evadeDir = EvadeDir::None;
};
