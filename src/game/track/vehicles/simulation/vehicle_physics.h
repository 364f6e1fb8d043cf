#pragma once

#include "engine/physics/physics_types.h"
#include "engine/scene/ref.h"
#include "game/core/math/kvx_bounds.h"
#include "game/core/math/kvx_matrix4x4.h"
#include "game/core/math/kvx_quaternion.h"
#include "game/track/vehicles/simple/vehicle_physics_interface.h"
#include "game/track/vehicles/simulation/tyre.h"
#include "game/track/vehicles/simulation/vehicle_parts.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine
namespace KVX::XML {
class XMLNode;
}
class FiniteStateMachine;
class VehicleInputs;
class VehicleTrackData;

/// The framework's detailed car: a body on four suspended wheels, an engine with its torque curve, clutch, gearbox
/// and differentials, magic-formula tyres, brakes and wings, with an automatic gearbox, clutch and traction control.
/// Every number comes from its vehicle file, read at its first frame; a file that cannot be read, or that lacks a
/// part, is logged with its name and the car is not simulated.
///
/// Optional, asked for where used: the time manager (without the start-up scene the frame's clock) and the vehicles'
/// manager, which it joins when it starts simulating and leaves when destroyed (without one it is listed nowhere).
class VehiclePhysics : public KVX::Racing::IVehiclePhysics {
  TORVANE_COMPONENT(VehiclePhysics, KVX::Racing::IVehiclePhysics)

 public:
  static void Describe(engine::TypeInfo<VehiclePhysics>& type);

  VehiclePhysics();
  ~VehiclePhysics() override;

  KVX::Racing::VehicleType Type() const override { return KVX::Racing::VehicleType::RealRacing; }
  float Mass() const override;
  KVX::Math::KVXVector3 Velocity() const override;
  float CurrentSpeed() const override { return GetSpeed(); }
  float Gravity() const override { return gravity; }
  KVX::Math::KVXMatrix4x4 Transform() const override { return cachedRBMat; }
  bool IsOnGround() const override;
  float AerodynamicDragCoeff() const override;
  float AerodynamicDownforceCoeff() const override;
  float LongitudinalFrictionCoeff() const override;
  float LateralFrictionCoeff() const override;
  float BestSteeringAngle() const override;
  float MaxSteeringAngle() const override;

  void OnCreate();
  void OnBegin() { Init(); }
  void OnFixedStep();
  void OnDestroy();
  void OnContactEnter(const engine::Contact& contact);

  /// Reads the file and sets the car up, once.
  void Init();
  /// Reads vehicle text as the set-up does, naming `source` in its errors; whether every part was given.
  bool ParseVehicleXml(std::string_view text, std::string_view source);

  bool Initialized() const { return initialized; }
  /// Set up, and every part present: the car is simulated.
  bool Simulating() const { return simulating; }
  void SetAIEnabled(bool flag) { isAI = flag; }
  void Freeze(bool resetVelocities);
  void Unfreeze() { freezed = false; }
  bool Freezed() const { return freezed; }
  float DynamicStart() const { return dynamicStart; }
  void DynamicStart(float kmh) { dynamicStart = kmh; }
  void ShiftGears(int newGear, bool immediate = false);
  void SetSteering(float value);
  void OnCollision() { lastCollisionTime = MasterTime(); }
  void ResetInputs();
  void RefreshInputs();
  float ThrottleFromInput() const { return throttleFromInput; }
  float SteeringFromInput() const { return steeringFromInput; }
  /// Lifts the nose until the body stands 8 degrees off the ground; ignored while rearing, and within 2 seconds of
  /// `time` after the last start.
  void StartRearing(float time);
  void StopRearing() { rearing = false; }
  bool Rearing() const { return rearing; }
  /// Forgets the ground the body has touched: from then on only compressed suspensions tell that it is on the ground.
  void ResetGroundCounter();
  /// Traction control is on and holds at least one wheel back.
  bool AntispinActive() const;
  bool AntispinEnabled() const { return ASR_enabled; }
  void AntispinEnabled(bool enabled) { ASR_enabled = enabled; }

  // Tuning that callers may change after the file is read.
  float EngineTorqueCoeff() const { return engineTorqueCoeff; }
  void EngineTorqueCoeff(float value) { engineTorqueCoeff = value; }
  float XmlTorqueCoeff() const { return xmlTorqueCoeff; }
  /// Takes effect at the next `RefreshEngineTorqueCurve`.
  void XmlTorqueCoeff(float value) { xmlTorqueCoeff = value; }
  float XmlCentralSplit() const { return xmlCentralSplit; }
  float EngineExtraPower() const { return engineExtraPower; }
  void EngineExtraPower(float value) { engineExtraPower = value; }
  float EngineNitroPower() const { return engineNitroPower; }
  void EngineNitroPower(float value) { engineNitroPower = value; }
  float Grip() const { return grip; }
  void Grip(float value) { grip = value; }
  bool Damaged() const { return damaged; }
  void Damaged(bool value) { damaged = value; }
  float WingDragCoeff() const { return wingDragCoeff; }
  void WingDragCoeff(float value) { wingDragCoeff = value; }
  float DefaultAngularDrag() const { return prevAngularDrag; }
  void DefaultAngularDrag(float value) { prevAngularDrag = value; }
  float DefaultLinearDrag() const { return prevLinearDrag; }
  void Traction(KVX::Racing::VehicleUtils::Traction value) { traction = value; }
  void Gravity(float value) { gravity = value; }
  float MinSteeringAngleXml() const { return minSteeringAngle; }
  void MinSteeringAngleXml(float value) { minSteeringAngle = value; }
  float MaxSteeringAngleXml() const { return maxSteeringAngle; }
  void MaxSteeringAngleXml(float value) { maxSteeringAngle = value; }
  float SteeringSpeedRatioXml() const { return steeringSpeedRatio; }
  void SteeringSpeedRatioXml(float value) { steeringSpeedRatio = value; }
  float SteeringMinSpeedXml() const { return steeringMinSpeed; }
  void SteeringMinSpeedXml(float value) { steeringMinSpeed = value; }

  // The pose of this step.
  KVX::Math::KVXVector3 Position() const { return cachedRBPos; }
  KVX::Math::KVXQuaternion Orientation() const { return cachedRBOri; }
  /// Length of the body's velocity.
  float Speed() const { return Velocity().magnitude(); }
  KVX::Math::KVXVector3 PrevSpeed() const { return prevSpeed; }
  KVX::Math::KVXVector3 DownVector() const { return cachedRBOri * KVX::Math::KVXVector3::down; }
  KVX::Math::KVXVector3 ForwardVector() const { return cachedRBOri * KVX::Math::KVXVector3::forward; }

  float GetSpeed() const;
  float GetDriveshaftRPM() const;
  KVX::Math::KVXVector3 GetWheelPosition(int i) const;
  KVX::Math::KVXVector3 GetWheelPositionAtDisplacement(int i, float fraction) const;
  KVX::Math::KVXQuaternion GetWheelSteerSuspOrientation(int i) const;
  /// The wheel centre of this step, world space.
  KVX::Math::KVXVector3 GetWheelPositionPrecomputed(int i) const { return prevWheelPositions[i]; }
  /// The body's velocity at the wheel centre.
  KVX::Math::KVXVector3 GetWheelVelocity(int i) const;
  /// The tyre's largest forces at a quarter of the car's weight, as the friction coefficients count them.
  float GetTyreMaximumLongitudinalForce(int i) const;
  float GetTyreMaximumLateralForce(int i) const;
  void GetFrictionCoeffs(float& longitudinal, float& lateral) const {
    longitudinal = LongitudinalFrictionCoeff();
    lateral = LateralFrictionCoeff();
  }
  /// The ground hit of the wheel's ray in the last step; no collider when it found none.
  const engine::RaycastHit& GetWheelRaycastHit(int i) const { return wheelRaycastHits[i]; }
  void SetWheelContactProperties(int i, float wheelHeight, KVX::Math::KVXVector3 position, KVX::Math::KVXVector3 normal,
                                 float bumpWaveLength, float bumpAmplitude, float frictionNoTread, float frictionTread,
                                 float rollingResistance, float rollingDrag,
                                 KVX::Racing::ContactData::SurfaceType surfaceType);
  /// Adds a force applied at a world point to a step's totals.
  void GetForceAtOffset(KVX::Math::KVXVector3 force, KVX::Math::KVXVector3 point, KVX::Math::KVXVector3& totalForce,
                        KVX::Math::KVXVector3& totalTorque) const {
    AddForceAt(force, point, totalForce, totalTorque);
  }
  /// The same, with a pure torque besides.
  void GetForceAndTorqueAtOffset(KVX::Math::KVXVector3 force, KVX::Math::KVXVector3 torque, KVX::Math::KVXVector3 point,
                                 KVX::Math::KVXVector3& totalForce, KVX::Math::KVXVector3& totalTorque) const {
    AddForceAt(force, point, totalForce, totalTorque);
    totalTorque = totalTorque + torque;
  }
  KVX::Math::KVXVector3 VehicleToWorld(KVX::Math::KVXVector3 point) const {
    return cachedRBMat.MultiplyPoint3x4(point);
  }
  KVX::Math::KVXVector3 WorldToVehicle(KVX::Math::KVXVector3 point) const;
  bool IsDriveWheel(int index) const;
  const KVX::Racing::ContactData& GetWheelContactProperties(int i) const { return wheelContacts[i]; }
  KVX::Math::KVXQuaternion GetWheelOrientation(int i) const { return GetWheelOrientation(i, cachedRBOri); }
  KVX::Math::KVXQuaternion GetWheelOrientation(int i, const KVX::Math::KVXQuaternion& parentOrientation) const;
  float GetTyreSlide(int i) const { return tyres[i] ? tyres[i]->Slide() : 0; }

  // Re-tuning once the file is read.
  void RefreshTyreParams(int tyre, std::vector<float> longitudinal, std::vector<float> lateral,
                         std::vector<float> align);
  /// The file's scale: a tenth.
  void RefreshSuspensionSpringCoeff(int index, float springCoeff);
  void RefreshDifferentialCentralSplit(float split);
  void RefreshCenterOfMass(KVX::Math::KVXVector3 centre);
  /// Reads the file's torque curve again with the current `XmlTorqueCoeff` and RPM coefficient.
  void RefreshEngineTorqueCurve();

  // The drawn body and wheels, which the step places after the body.
  void SetChassisGraphics(engine::Node* object, float heightOffset);
  engine::Node* GetChassisGraphics() const { return chassisGraphics.Get(); }
  void SetWheelGraphics(int index, engine::Node* object);
  engine::Node* GetWheelGraphics(int index) const { return wheelGraphics[index].Get(); }
  void PlaceGraphics();
  /// Caches the pose, sets up the chassis object's `ChassisGraphics` and places the drawn parts, outside a step.
  void ForceUpdateGraphics();
  /// Measures the drawn chassis and wheels, in body space.
  void UpdateLocalBoundingBox();
  const KVX::Math::KVXBounds& LocalBBox() const { return localBBox; }
  KVX::Math::KVXVector3 GetTyreForce(int i) const { return tyreForces[i]; }
  /// The suspension's force on the body at wheel i in the last step, world space.
  KVX::Math::KVXVector3 LastSuspensionForce(int i) const { return lastSuspensionForce[i]; }

  const KVX::Racing::Engine* GetEngine() const { return enginePart.get(); }
  const KVX::Racing::Gearbox* GearBox() const { return gearbox.get(); }
  const KVX::Racing::Friction* GetFriction() const { return friction.get(); }
  const KVX::Racing::Tyre* GetTyre(int i) const { return tyres[i].get(); }
  const KVX::Racing::Suspension* GetSuspension(int i) const { return suspensions[i].get(); }
  const KVX::Racing::Differential* GetDifferential(int i) const { return differentials[i].get(); }
  const KVX::Racing::Brake* GetBrake(int i) const { return brakes[i].get(); }
  const std::vector<KVX::Racing::Wing>& Wings() const { return wings; }
  KVX::Racing::VehicleUtils::Traction Traction() const { return traction; }
  /// Speed cap in mph, -1 for none.
  float limitSpeed = -1;

  /// A chase camera's state machine, updated straight after each step so that it sees the car where it now is.
  engine::Ref<FiniteStateMachine> cameraFSM;
  /// The vehicle file, a content path.
  std::string xml;
  bool enablePhysics = true;
  bool immediateGearDown = false;
  bool autoShiftEnabled = true;
  bool autoShiftInNeuter = true;
  /// Added to the slide bias of the front (0, 1) and rear (2, 3) tyres once the file is read.
  float frontTyreSlideBiasOffs = 0;
  float rearTyreSlideBiasOffs = 0;

 private:
  // Set-up and the file's sections (vehicle_physics_file.cpp).
  void ParseChassis(const KVX::XML::XMLNode& node);
  void ParseSteering(const KVX::XML::XMLNode& node);
  void ParseEngine(const KVX::XML::XMLNode& node);
  void ParseFriction(const KVX::XML::XMLNode& node);
  void ParseGearbox(const KVX::XML::XMLNode& node);
  void ParseGearboxRatios(const KVX::XML::XMLNode& node);
  void ParseDifferential(const KVX::XML::XMLNode& node);
  void ParseSuspensions(const KVX::XML::XMLNode& node);
  void ParseTyres(const KVX::XML::XMLNode& node);
  void ParseWheels(const KVX::XML::XMLNode& node);
  void ParseBrakes(const KVX::XML::XMLNode& node);
  void ParseWings(const KVX::XML::XMLNode& node);
  std::vector<engine::Keyframe> ParseEngineTorqueCurve(const KVX::XML::XMLNode& node, float torqueCoeff,
                                                       float rpmCoeff);
  /// A required number of a section; a missing or unreadable one is a fault of the file.
  float Required(const KVX::XML::XMLNode& section, std::string_view element);
  KVX::Math::KVXVector3 RequiredVector(const KVX::XML::XMLNode& section, std::string_view element);
  void FileError(std::string_view what);
  bool AllPartsPresent();

  // The physics step (vehicle_physics_step.cpp).
  void CachePose();
  void InititializeDynamicStart(float speedKmh);
  void HandleInputs(float dt);
  int AutoShift(float throttle) const;
  float DownshiftPoint(int gear) const;
  float ShiftAutoClutch() const;
  float AutoClutch(float previous, float dt) const;
  void UpdateCarWheelCollisions();
  void UpdateVehicle(float dt);
  void ApplyForces(float dt);
  /// The engine, clutch and gearbox turned one step; on the ground the engine's reaction twists the body.
  void DriveEngine(float dt, KVX::Math::KVXVector3& torque);
  void AddWingForces(KVX::Math::KVXVector3& force, KVX::Math::KVXVector3& torque);
  /// Each suspension's travel from its wheel's contact, over the road's bumps.
  void UpdateSuspensionTravel();
  /// The springs, dampers and anti-roll bars, with the push back of an over-travelled one; `suspensionForces` gets
  /// each tyre's load.
  void AddSuspensionForces(float dt, std::array<float, 4>& suspensionForces, KVX::Math::KVXVector3& force,
                           KVX::Math::KVXVector3& torque);
  /// The body's drag on the ground or in the air; whether it counts as on the ground.
  bool UpdateDrag();
  void UpdateAntispin();
  float CalcDriveshaftSpeed();
  void UpdateDriveTorque(float shaftTorque);
  bool WheelsOnGround() const;
  bool WheelOnGround(int i) const;
  void ApplyWheelForces(float dt, int i, float suspensionForce, KVX::Math::KVXVector3& totalForce,
                        KVX::Math::KVXVector3& totalTorque);
  void AddForceAt(KVX::Math::KVXVector3 force, KVX::Math::KVXVector3 point, KVX::Math::KVXVector3& totalForce,
                  KVX::Math::KVXVector3& totalTorque) const;
  float MasterTime() const;
  float WheelHubRadius(int i) const { return tyres[i] ? tyres[i]->Radius() : 0.3f; }

  engine::Ref<engine::Rigidbody> rigidBody;
  engine::Ref<engine::Node> chassisGraphics;
  float chassisHeightOffset = 0;
  std::array<engine::Ref<engine::Node>, 4> wheelGraphics{};
  KVX::Math::KVXVector3 originalCenterOfMass, originalInertiaTensor;
  bool initialized = false;
  bool simulating = false;
  std::string fileName;
  std::vector<std::string> fileErrors;

  std::unique_ptr<KVX::Racing::Engine> enginePart;
  std::unique_ptr<KVX::Racing::Friction> friction;
  std::unique_ptr<KVX::Racing::Gearbox> gearbox;
  std::array<std::unique_ptr<KVX::Racing::Differential>, 3> differentials;
  std::array<std::unique_ptr<KVX::Racing::Suspension>, 4> suspensions;
  std::array<std::unique_ptr<KVX::Racing::Wheel>, 4> wheels;
  std::array<std::unique_ptr<KVX::Racing::Brake>, 4> brakes;
  std::array<std::unique_ptr<KVX::Racing::Tyre>, 4> tyres;
  std::vector<KVX::Racing::Wing> wings;
  bool wingsRead = false;

  std::array<KVX::Math::KVXVector3, 4> prevWheelPositions{}, wheelVelocities{}, tyreForces{}, lastSuspensionForce{};
  std::array<bool, 4> asActive{};
  std::array<float, 4> driveTorques{};
  std::array<KVX::Racing::ContactData, 4> wheelContacts{};
  std::array<KVX::Math::KVXVector3, 4> localWheelsRestPosition{};

  bool ASR_enabled = true;
  float ASR_engageCoeff = 10;
  float ASR_disengageCoeff = 0.25f;
  bool autoClutch = true;
  float prevAutoClutch = 1;
  float remainingShiftTime = 0;
  int shiftGear = 0;
  float shiftClutchStart = 1;
  bool shifted = true;
  float prevSteer = 0;
  int inputGearChange = 0;
  KVX::Racing::VehicleUtils::Traction traction = KVX::Racing::VehicleUtils::Traction::RWD;
  float minSteeringAngle = 10;
  float maxSteeringAngle = 45;
  float steeringSpeedRatio = 0.2f;
  float steeringMinSpeed = 0;
  float lastCollisionTime = -1000;
  bool gearDownOnCollision = true;
  std::vector<engine::Ref<VehicleInputs>> inputs;
  float throttleFromInput = 0;
  float steeringFromInput = 0;
  bool handbrakeFromInput = false;
  bool freezed = false;
  bool isAI = false;
  float longitudinalFrictionCoeff = 0.24f;
  float lateralFrictionCoeff = 0.65f;
  float gravity = -9.81f;
  float engineExtraPower = 0;
  float engineNitroPower = 0;
  float grip = 1;
  bool damaged = false;
  float dynamicStart = -1;
  int isOnGroundCounter = 0;
  std::vector<const engine::Collider*> groundColliders;
  float prevAngularDrag = 0;
  float prevLinearDrag = 0;
  float wingDragCoeff = 1;
  float onAirAngularDrag = 0.3f;
  float onAirLinearDrag = 0.3f;
  float velocityThreshold = 2;
  float engineTorqueCoeff = 3.5f;
  float xmlTorqueCoeff = 1;
  float xmlRPMCoeff = 1;
  float xmlCentralSplit = 0.5f;
  bool rearing = false;
  float lastRearingTime = -1;
  /// The file's torque curve as (RPM, torque) before its coefficients, for `RefreshEngineTorqueCurve`.
  std::vector<std::pair<float, float>> torqueCurveSamples;
  std::array<engine::RaycastHit, 4> wheelRaycastHits{};
  KVX::Math::KVXBounds localBBox;
  KVX::Math::KVXQuaternion cachedRBOri;
  KVX::Math::KVXVector3 cachedRBPos, cachedRBCom;
  KVX::Math::KVXMatrix4x4 cachedRBMat;
  KVX::Math::KVXVector3 prevSpeed;
  engine::Ref<VehicleTrackData> trackData;
  engine::Ref<engine::Collider> myCollider;
  uint32_t ignoreLayers = 0;
};
