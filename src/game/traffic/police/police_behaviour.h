#pragma once

#include "engine/base/enum_names.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/run/game_enums.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {
class Collider;
class Material;
class Node;
class Rigidbody;
struct Contact;
}  // namespace engine
class OpponentKinematics;
class PlayerKinematics;
class TorvaneGameplay;
class TorvaneEnvironment;

/// One police car: the run's "bad guy". A car from the front turns up ahead and lets the player catch up; a column
/// from behind comes with lights and siren, overtakes one car at a time and holds station just ahead of the player,
/// blocking the lane. After its `lifeTime` each car drops back and leaves; a side ram destroys it. The car's
/// `OpponentKinematics` drives it with the acceleration and top speed set here; the spawn manager places it and takes
/// it off the road once `CanBeDestroyed`.
///
/// Distances are dz = police z - player z (positive ahead); speeds handed to the kinematics are km/h.
///
/// The sounds are optional, asked for where used: the sound layer for the siren and the run's sounds for the calls; a
/// road without them is silent.
class PoliceBehaviour : public engine::Component {
  TORVANE_COMPONENT(PoliceBehaviour, engine::Component)

 public:
  enum class EnterStyle : int32_t { FromBehind = 0, FromFront = 1 };
  enum class EnemyState : int32_t {
    Approaching = 0,
    KeepDistance = 1,
    GoAway = 2,
    CanBeDestroyed = 3,
    WaitingMyTurn = 4
  };

  static void Describe(engine::TypeInfo<PoliceBehaviour>& type);

  /// Station distances of a column from behind, by place.
  static constexpr float kColumnDistances[] = {50, 30, 20};
  /// Out of this dz window a leaving, or a passed, car is done.
  static constexpr float kBehindLimit = -30;
  static constexpr float kGoAwayAheadLimit = 200;
  static constexpr float kRangeAheadLimit = 250;
  /// The lane ray starts this far ahead of the centre (the box ends within it) and this high.
  static constexpr float kRayAhead = 3.4f;
  static constexpr float kSideRayShift = 3.33f;
  static constexpr float kSideRayLength = 20;

  void OnCreate();
  void OnBegin();
  void OnFixedStep();
  void OnContactEnter(const engine::Contact& contact);
  void OnTriggerEnter(engine::Collider& other);

  // ---- messages ----
  void InitializeDistance(int place);
  void Initialize(bool markRun);
  void ActivatePolice();
  void DectivatePolice();
  void ResetBadGuy();
  void OnChangeLaneEnd() { isChangingLane = false; }

  int MyTurn() const { return isMyTurn; }
  void MyTurn(int turn) { isMyTurn = turn; }
  EnemyState State() const { return state; }
  bool CanBeDestroyed() const { return state == EnemyState::CanBeDestroyed; }

  // ---- scene fields ----
  EnterStyle enterStyle = EnterStyle::FromBehind;
  torvane::ObjectType behaviour = torvane::ObjectType::Police;
  float keepDistance = 20;
  float lifeTime = 8;
  float clampSpeedAt = 300;
  engine::Ref<engine::Node> policeLights;
  engine::Ref<engine::Node> shadow;
  /// Body materials in the order New York, Asia, Europe, USA.
  std::vector<std::shared_ptr<engine::Material>> policeMaterials;
  uint32_t ignoreLayers = 0;

 private:
  float Dz() const;
  bool FindPlayer();
  void LaneCheck();
  bool SideBlocked(const engine::Vec3& start, float side) const;
  void StepState(float dt, float dz);
  void RangeRule(float dz);
  void Activate();
  void Finish();
  void Destroyed(bool withMissionEvents);
  void LightsOn();
  void LightsOff();
  void Drive(float forwardAcceleration, float topSpeedKmh);
  void SetDrag(float drag);
  void ApplyLocationMaterial();
  bool FromBehind() const { return enterStyle == EnterStyle::FromBehind; }

  engine::Ref<engine::Node> spawnManager;
  engine::Ref<engine::Node> enemiesManager;
  engine::Ref<TorvaneGameplay> gameplayManager;
  engine::Ref<TorvaneEnvironment> environmentManager;
  engine::Ref<PlayerKinematics> playerKin;
  engine::Ref<OpponentKinematics> opponentK;
  EnemyState state = EnemyState::Approaching;
  std::vector<float> badGuyBackupValues;
  float lifeTimer = -1;
  bool isChangingLane = false;
  int isMyTurn = 0;
  bool isNowSuperable = false;
  engine::Ref<engine::Rigidbody> rb;
};

inline constexpr engine::EnumEntry<PoliceBehaviour::EnterStyle> kEnterStyleNames[] = {
    {PoliceBehaviour::EnterStyle::FromBehind, "FromBehind"}, {PoliceBehaviour::EnterStyle::FromFront, "FromFront"}};
constexpr std::span<const engine::EnumEntry<PoliceBehaviour::EnterStyle>> EnumNamesOf(PoliceBehaviour::EnterStyle) {
  return kEnterStyleNames;
}
