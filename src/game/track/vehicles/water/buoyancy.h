#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <vector>

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace KVX::Racing {

/// A water surface as floating bodies ask it: the water's height (world vertical) at the horizontal position (x, y),
/// where y is the world z.
class IOcean {
 public:
  virtual ~IOcean() = default;
  virtual float GetWaterHeightAtLocation(float x, float y) const = 0;
};

}  // namespace KVX::Racing

/// The scene's water surface, flat at height 0; a wavy water derives and overrides the height.
class OceanBase : public engine::Component, public KVX::Racing::IOcean {
  TORVANE_COMPONENT(OceanBase, engine::Component)

 public:
  float GetWaterHeightAtLocation(float x, float y) const override;
};

/// Floats its rigid body on the water of the object named "Ocean": each sample point of the hull is pushed up by
/// its share of the weight times how deep it is under water, damped as it moves. The hull's thickness at each
/// sample is surveyed once, at the first frame, against the body's own collider.
class Buoyancy : public engine::Component {
  TORVANE_COMPONENT(Buoyancy, engine::Component)

 public:
  static void Describe(engine::TypeInfo<Buoyancy>& type);

  void OnCreate();
  void OnBegin();
  void OnFixedStep();

  bool IsInWater() const { return isInWater; }
  /// The survey's hull thickness at each sample.
  const std::vector<float>& PrecomputedHeights() const { return precomputedHeights; }

  std::vector<engine::Vec3> samplePoints;
  float waterMassRatio = 4;
  float bounce = 240;
  float rebound = 360;
  float gravity = 9.8f;

 private:
  engine::Ref<engine::Rigidbody> body;
  engine::Ref<engine::Collider> hull;
  engine::Ref<OceanBase> ocean;
  bool isInWater = true;
  std::vector<float> precomputedHeights;
  std::vector<engine::Vec3> bottomPoints;
  std::vector<float> prevVelocities;
};

/// Keeps a sky object centred on its camera, at a fixed height unless `staticHeight` is off.
class CameraSky : public engine::Component {
  TORVANE_COMPONENT(CameraSky, engine::Component)

 public:
  static void Describe(engine::TypeInfo<CameraSky>& type);

  void OnCreate();
  void OnLateFrame();

  engine::Ref<engine::Node> sky;
  engine::Vec3 offset{0, 0, 0};
  bool staticHeight = true;
  float height = 0;
};
