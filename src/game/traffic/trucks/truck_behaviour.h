#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "game/traffic/types/transform_type.h"

#include <array>
#include <memory>
#include <span>
#include <vector>

namespace engine {
class Material;
class Prefab;
class Collider;
class Rigidbody;
}  // namespace engine

class OpponentKinematics;
class PlayerKinematics;

/// Makes a pooled traffic vehicle a truck with a ramp: a player's car settled in the truck's lane and closing within
/// `distanceCheck` is handed the jump (`PlayerKinematics::OnTruckEnter`). A transform truck also carries the model of
/// a special vehicle. The same component shows one special vehicle on the special-vehicles page.
///
/// The run's sounds are optional: without them the turbo truck's call is not heard.
class TruckBehaviour : public engine::Component {
  TORVANE_COMPONENT(TruckBehaviour, engine::Component)

 public:
  enum class TruckType : int32_t { None = -1, Normal = 0, Turbo = 1, Transform = 2 };
  using TrasformType = torvane::TrasformType;

  struct SpecialVehicleMaterials {
    TORVANE_RECORD(SpecialVehicleMaterials)
    static void Describe(engine::TypeInfo<SpecialVehicleMaterials>& type);
    TrasformType type = TrasformType::None;
    std::vector<std::shared_ptr<engine::Material>> defaultMaterial;
    std::vector<std::shared_ptr<engine::Material>> lockedMaterial;
  };

  static void Describe(engine::TypeInfo<TruckBehaviour>& type);

  /// Transform trucks placed during the tutorial, counted 0, 1, 0, 1 ...
  inline static int tutorialTruckCount = 0;
  /// The special vehicle chosen by the pre-run booster; the run takes it at race start and sets it back.
  inline static TrasformType randomTruckFromInAppPage = TrasformType::None;

  void OnBegin();
  void OnFrame();
  void OnReset();
  void RemoveFakeCar();
  void InitializeTruckForGarage(int vehicle);

  TruckType TypeOfTruck() const { return truckType; }
  TrasformType CarOverTruckType() const { return fakeCarType; }
  void CarOverTruckType(TrasformType type) { fakeCarType = type; }
  /// World position of the carried model; zero when there is none.
  engine::Vec3 FakeCarPosition() const;
  engine::Node* FakeCarTransform() const { return fakeCarInstance.Get(); }
  bool JumpStarted() const { return jumpStarted; }

  TruckType truckType = TruckType::Normal;
  std::shared_ptr<engine::Prefab> bigFootRef, tankRef, firetruckRef, ufoRef, planeRef;
  std::shared_ptr<engine::Material> fakeUfoShadowMat, fakePlaneShadowMat;
  std::vector<SpecialVehicleMaterials> lockedMaterialData;
  float distanceCheck = 7;

  static constexpr float kTutorialMass = 100000;
  static constexpr float kRoadMass = 100;
  static constexpr float kMaxPlayerHeight = 10;
  static constexpr float kNearCarRayLength = 90;

 private:
  PlayerKinematics* Player();
  std::shared_ptr<engine::Prefab> TemplateOf(TrasformType type) const;
  void BuildFakeCar(TrasformType type);
  void PlaceFakeCar(engine::Node& model) const;
  /// The road's way to `BuildFakeCar`: the models it made before are hidden and shown again.
  void ShowKeptFakeCar(TrasformType type);
  bool IsKept(const engine::Node& model) const;
  /// Hides the model on the truck if it is one of the kept ones, or else destroys it.
  void LetGoOfFakeCar();
  /// The special-vehicles page's look of a model: its locked materials or its own, from `lockedMaterialData`.
  void DressModel(engine::Node& model, TrasformType type, bool locked);
  void SetTruckCollider(bool enabled);
  engine::Routine NearCarCheck();

  engine::Ref<OpponentKinematics> truckKin;
  engine::Ref<PlayerKinematics> playerRef;
  engine::Ref<engine::Node> fakeCarInstance;
  /// The model of each special vehicle this truck has carried on the road, by `TrasformType` value.
  std::array<engine::Ref<engine::Node>, torvane::kSpecialVehicleCount> keptFakeCars{};
  TrasformType fakeCarType = TrasformType::None;
  bool jumpStarted = false;
  std::shared_ptr<engine::Material> BackupShadowMat;
};

inline constexpr engine::EnumEntry<TruckBehaviour::TruckType> kTruckTypeNames[] = {
    {TruckBehaviour::TruckType::None, "None"},
    {TruckBehaviour::TruckType::Normal, "Normal"},
    {TruckBehaviour::TruckType::Turbo, "Turbo"},
    {TruckBehaviour::TruckType::Transform, "Transform"}};
constexpr std::span<const engine::EnumEntry<TruckBehaviour::TruckType>> EnumNamesOf(TruckBehaviour::TruckType) {
  return kTruckTypeNames;
}
