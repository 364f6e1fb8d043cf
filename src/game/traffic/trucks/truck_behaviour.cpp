/*
 * Runs a truck that the player can drive up like a ramp and, on the Transform kind, the special
 * vehicle model it carries. OnReset readies the truck for the road: it chooses and shows a model
 * and starts a delayed probe that moves a car close behind out of the way. OnFrame then waits for
 * the player to close in from behind in the same lane, switches the solid colliders off for the
 * ride and on again afterwards; jumpStarted marks that span. InitializeTruckForGarage is a
 * separate path that builds a new model and poses it as locked or unlocked.
 */
#include "game/traffic/trucks/truck_behaviour.h"

#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/prefab.h"
#include "engine/scene/type_info.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_sounds.h"
#include "game/config/unlocking/unlocking_manager.h"
#include "game/pages/trucks/locked_behaviour.h"
#include "game/run/player/player_kinematics.h"
#include "game/run/special/change_car_behaviour.h"
#include "game/run/tutorial/torvane_tutorial_manager.h"
#include "game/traffic/opponents/opponent_kinematics.h"
#include "game/traffic/opponents/road_layers.h"
#include "game/traffic/spawn/torvane_spawn_manager.h"
#include "game/ui/effects/rotation_around.h"
#include "game/ui/effects/texture_shifter.h"

#include <algorithm>
#include <array>

TORVANE_REGISTER(TruckBehaviour);

namespace {
using torvane::CarId;
using TrasformType = torvane::TrasformType;
using torvane::traffic::BroadcastToLevel;

const engine::Name kPlayerTag("Player");
const engine::Name kNearCarCheck("NearCarCheck");

// `TorvaneSingleRunMissions::MissionType` values of the ramp's events.
constexpr int kMissionJump = 2;
constexpr int kMissionOverRedTruck = 3;

constexpr float kNearCarCheckDelay = 0.5f;
constexpr float kNearCarRayHeight = 1;

/// Where a carried model sits relative to "carPlaceholder", up and forward, on the road.
struct CarriedOffset {
  TrasformType type;
  float up;
  float forward;
};
// Types not listed here, such as Bigfoot and Tank, sit exactly on the placeholder.
constexpr std::array kCarriedOffsets{
    CarriedOffset{TrasformType::Firetruck, 0.2f, -0.6f},
    CarriedOffset{TrasformType::Plane, 0.4f, -0.7f},
    CarriedOffset{TrasformType::Ufo, 0.5f, -0.4f},
};

/// The carried model's local position on the special-vehicles page, shown on the truck.
struct GaragePlace {
  TrasformType type;
  engine::Vec3 position;
};
constexpr std::array kGaragePlaces{
    GaragePlace{TrasformType::Bigfoot, {0, 1.47f, -2.2f}},    GaragePlace{TrasformType::Tank, {0, 1.64f, -2.2f}},
    GaragePlace{TrasformType::Firetruck, {0, 1.72f, -2.17f}}, GaragePlace{TrasformType::Ufo, {0, 2.8f, -2.36f}},
    GaragePlace{TrasformType::Plane, {0, 1.8f, -2.9f}},
};

constexpr float kLockedScale = 1.5f;
constexpr float kLockedUfoScale = 1.3f;

// Cars that are not special vehicles give None, which OnReset takes as no vehicle to force.
TrasformType FromCarId(CarId car) {
  switch (car) {
    case CarId::Bigfoot: return TrasformType::Bigfoot;
    case CarId::Tank: return TrasformType::Tank;
    case CarId::Firetruck: return TrasformType::Firetruck;
    case CarId::Ufo: return TrasformType::Ufo;
    case CarId::Plane: return TrasformType::Plane;
    default: return TrasformType::None;
  }
}

bool TutorialActive() {
  const TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  return tutorial && tutorial->TutorialActive();
}

// Switches only the node's own renderer, so the truck can vanish while the model hung below it is
// still drawn.
void SetRendererOn(engine::Node* node, bool on) {
  if (!node) return;
  if (engine::MeshRenderer* renderer = node->Get<engine::MeshRenderer>()) renderer->SetEnabled(on);
}

/// Swings (or spins) a named part of the model, when the model has it as a part of its own.
void AnimatePart(engine::Node* model, std::string_view part, RotationAround::RotationType kind, float speed,
                 std::vector<float> angles, bool aboutZ) {
  engine::Node* node = model->FindChild(part);
  if (!node) return;
  RotationAround* rotation = node->Get<RotationAround>();
  // An existing component is reused, so posing the same model again does not stack a second
  // rotation on the part.
  if (!rotation) rotation = node->Add<RotationAround>();
  rotation->type = kind;
  rotation->speed = speed;
  rotation->ABAngles = std::move(angles);
  rotation->RotateX = false;
  rotation->RotateY = !aboutZ;
  rotation->RotateZ = aboutZ;
}
}  // namespace

void TruckBehaviour::SpecialVehicleMaterials::Describe(engine::TypeInfo<SpecialVehicleMaterials>& type) {
  type.Field("type", &SpecialVehicleMaterials::type)
      .Field("defaultMaterial", &SpecialVehicleMaterials::defaultMaterial)
      .Field("lockedMaterial", &SpecialVehicleMaterials::lockedMaterial);
}

void TruckBehaviour::Describe(engine::TypeInfo<TruckBehaviour>& type) {
  type.Field("truckType", &TruckBehaviour::truckType)
      .Field("bigFootRef", &TruckBehaviour::bigFootRef)
      .Field("tankRef", &TruckBehaviour::tankRef)
      .Field("firetruckRef", &TruckBehaviour::firetruckRef)
      .Field("ufoRef", &TruckBehaviour::ufoRef)
      .Field("planeRef", &TruckBehaviour::planeRef)
      .Field("fakeUfoShadowMat", &TruckBehaviour::fakeUfoShadowMat)
      .Field("fakePlaneShadowMat", &TruckBehaviour::fakePlaneShadowMat)
      .Field("lockedMaterialData", &TruckBehaviour::lockedMaterialData)
      .Field("distanceCheck", &TruckBehaviour::distanceCheck)
      .Handler("OnReset", &TruckBehaviour::OnReset)
      .Handler("RemoveFakeCar", &TruckBehaviour::RemoveFakeCar)
      .Handler("InitializeTruckForGarage", &TruckBehaviour::InitializeTruckForGarage);
}

void TruckBehaviour::OnBegin() {
  if (!truckKin) truckKin = Get<OpponentKinematics>();
}

// The player is looked up by tag and cached, and looked up again whenever the reference is empty.
// The result is null when no such node exists, so callers must check it.
PlayerKinematics* TruckBehaviour::Player() {
  if (!playerRef) {
    if (engine::Node* car = GetWorld().FindWithTag(kPlayerTag)) playerRef = car->Get<PlayerKinematics>();
  }
  return playerRef.Get();
}

std::shared_ptr<engine::Prefab> TruckBehaviour::TemplateOf(TrasformType type) const {
  switch (type) {
    case TrasformType::Bigfoot: return bigFootRef;
    case TrasformType::Tank: return tankRef;
    case TrasformType::Firetruck: return firetruckRef;
    case TrasformType::Ufo: return ufoRef;
    case TrasformType::Plane: return planeRef;
    default: return nullptr;
  }
}

engine::Vec3 TruckBehaviour::FakeCarPosition() const {
  const engine::Node* model = fakeCarInstance.Get();
  return model ? model->Position() : engine::Vec3(0);
}

// Destroys whatever model fakeCarInstance still refers to. ShowKeptFakeCar therefore lets go of
// the current one first, or a model kept for later would be lost here.
void TruckBehaviour::BuildFakeCar(TrasformType type) {
  if (engine::Node* previous = fakeCarInstance.Get()) GetWorld().Destroy(previous);
  // Cleared before the steps that can fail, so after a missing template or a failed instantiation
  // the truck simply carries no model.
  fakeCarInstance = nullptr;
  const std::shared_ptr<engine::Prefab> prefab = TemplateOf(type);
  if (!prefab) {
    engine::Log::Error("TruckBehaviour on \"{}\": no model for special vehicle {}", GetNode()->GetName(),
                       static_cast<int>(type));
    return;
  }
  engine::Node* model = GetWorld().Instantiate(*prefab, GetNode());
  if (!model) return;
  fakeCarInstance = model;
  PlaceFakeCar(*model);
}

// Without a "carPlaceholder" child the model keeps the local pose it already has.
void TruckBehaviour::PlaceFakeCar(engine::Node& model) const {
  if (const engine::Node* placeholder = GetNode()->FindChild("carPlaceholder")) {
    model.SetLocalPosition(placeholder->LocalPosition());
    model.SetLocalRotation(placeholder->LocalRotation());
  }
}

void TruckBehaviour::ShowKeptFakeCar(TrasformType type) {
  // A truck on the road carries one special vehicle after another: each model is made once a truck, then shown
  // again each time that vehicle comes up.
  LetGoOfFakeCar();
  const int index = static_cast<int>(type);
  // A type outside the table gets a model that is not kept, so LetGoOfFakeCar destroys it instead
  // of hiding it.
  if (index < 0 || index >= torvane::kSpecialVehicleCount) {
    BuildFakeCar(type);
    return;
  }
  engine::Ref<engine::Node>& kept = keptFakeCars[static_cast<size_t>(index)];
  if (engine::Node* model = kept.Get()) {
    model->SetActive(true);
    // Puts the model back on the placeholder before OnReset adds its offset. Otherwise the shifts
    // would pile up: a Firetruck raised by 0.2 would stand at 0.4 the second time.
    PlaceFakeCar(*model);
    fakeCarInstance = model;
    return;
  }
  BuildFakeCar(type);
  // After a failed build this stores an empty reference, so the next request for the type tries
  // again.
  kept = fakeCarInstance;
}

bool TruckBehaviour::IsKept(const engine::Node& model) const {
  return std::any_of(keptFakeCars.begin(), keptFakeCars.end(),
                     [&](const engine::Ref<engine::Node>& kept) { return kept.Get() == &model; });
}

// Touches only solid colliders on the truck's own node. Triggers and the colliders of child nodes
// stay as they are.
void TruckBehaviour::SetTruckCollider(bool enabled) {
  for (const auto& component : GetNode()->Components()) {
    if (auto* collider = dynamic_cast<engine::Collider*>(component.get()); collider && !collider->IsTrigger()) {
      collider->SetEnabled(enabled);
    }
  }
}

void TruckBehaviour::OnReset() {
  if (!truckKin) truckKin = Get<OpponentKinematics>();
  // A truck may be reset in the middle of a ramp ride, with its colliders still off, so both the
  // flag and the colliders are restored here.
  jumpStarted = false;
  SetTruckCollider(true);
  const bool tutorial = TutorialActive();
  if (engine::Rigidbody* body = Get<engine::Rigidbody>()) body->SetMass(tutorial ? kTutorialMass : kRoadMass);
  if (truckType == TruckType::Transform) {
    engine::Node* trigger = GetNode()->FindChild("changeCarTrigger");
    if (ChangeCarBehaviour* change = trigger ? trigger->Get<ChangeCarBehaviour>() : nullptr)
      change->TriggerActive(true);
    TorvaneSpawnManager* spawn = TorvaneSpawnManager::Instance();
    // The choices below run from weakest to strongest: the vehicle dealt by the spawn manager, the
    // last one unlocked, then the tutorial's.
    fakeCarType = spawn ? spawn->GetNextSpecialVehicles() : TrasformType::Bigfoot;
    if (spawn && spawn->FirstSpecialVehicleInSession()) {
      // The flag is used up by the first truck that gets here, whether or not a vehicle is then
      // forced.
      spawn->FirstSpecialVehicleInSession(false);
      UnlockingManager* unlocking = UnlockingManager::Instance();
      if (unlocking && unlocking->ForceSpawnSpecialVehicleCounter()) {
        const TrasformType last = FromCarId(unlocking->LastSpecialVehicleUnlocked());
        if (last != TrasformType::None) fakeCarType = last;
      }
    }
    if (tutorial) {
      if (tutorialTruckCount == 0 || tutorialTruckCount == 1) fakeCarType = TrasformType::Bigfoot;
      tutorialTruckCount = (tutorialTruckCount + 1) % 2;
    }
    ShowKeptFakeCar(fakeCarType);
    if (engine::Node* model = fakeCarInstance.Get()) {
      for (const CarriedOffset& offset : kCarriedOffsets) {
        if (offset.type != fakeCarType) continue;
        // The offset is turned by the model's own rotation, so "forward" is the model's forward.
        // On a model turned by 180 degrees, a forward value of -0.6 moves it by +0.6 along the
        // truck's z.
        model->SetLocalPosition(model->LocalPosition() + model->LocalRotation() * engine::Vec3{0, offset.up, 0} +
                                model->LocalRotation() * engine::Vec3{0, 0, offset.forward});
      }
    }
  }
  // Stopping the earlier routine first leaves at most one probe pending when a truck is reset
  // again within the delay.
  StopRoutine(kNearCarCheck);
  if (!tutorial) StartRoutine(NearCarCheck(), kNearCarCheck);
}

engine::Routine TruckBehaviour::NearCarCheck() {
  co_await engine::Seconds(kNearCarCheckDelay);
  engine::PhysicsWorld* physics = GetWorld().Physics();
  if (!physics) co_return;
  const uint32_t ignoreLayers = torvane::traffic::ProbeIgnoredLayers();
  const engine::Vec3 origin = GetNode()->Position() + engine::Vec3{0, kNearCarRayHeight, 0};
  std::vector<engine::RaycastHit> hits;
  // Looks towards lower z, which is behind the truck. The loop below takes the first foreign hit,
  // so it relies on the hits being ordered by distance.
  physics->RaycastAll(origin, engine::Vec3{0, 0, -1}, hits, kNearCarRayLength, ~ignoreLayers);
  // The truck's own box is the first thing the ray leaves: the nearest hit that is not this truck counts.
  for (const engine::RaycastHit& hit : hits) {
    engine::Node* node = hit.collider ? hit.collider->GetNode() : nullptr;
    if (!node || node == GetNode() || node->IsChildOf(GetNode())) continue;
    OpponentKinematics* car = node->GetInParent<OpponentKinematics>();
    // Only that first hit counts: if it is another truck, or no vehicle at all, nobody is asked to
    // move and cars further back are not considered.
    if (car && !car->IsTruck()) car->GetNode()->Send(engine::Name("ChangeLaneForRoadWorks"));
    break;
  }
}

void TruckBehaviour::OnFrame() {
  if (!truckKin || truckKin->IsExploded()) return;
  PlayerKinematics* player = Player();
  if (!player || player->PlayerIsDead()) return;
  if (player->carId == CarId::Ufo || player->carId == CarId::Plane) return;
  const engine::Rigidbody* body = player->Body();
  const engine::Vec3 playerPosition = body ? body->Position() : player->GetNode()->Position();
  if (playerPosition.y > kMaxPlayerHeight) return;
  // The player must have settled in the truck's lane. This check and those above also guard the
  // closing branch, so jumpStarted stays set until the player is past the truck in its lane or a
  // reset clears it.
  if (player->PrevLane() != player->CurrentLane() || player->CurrentLane() != truckKin->CurrentLane()) return;
  const float dz = GetNode()->Position().z - playerPosition.z;
  // dz is positive while the truck is ahead. With a distanceCheck of 10, a player 8 behind starts
  // the ramp and one 12 behind does not; jumpStarted makes this happen once per pass.
  if (dz > 0 && dz < distanceCheck && !jumpStarted && player->IsOnLane()) {
    BroadcastToLevel("OnGenericMissionEvent", engine::Arg(kMissionJump));
    if (truckType == TruckType::Turbo) {
      if (TorvaneSounds* sounds = TorvaneSounds::Instance()) sounds->PlaySpeech(TorvaneSounds::Speech::TruckTurbo);
      BroadcastToLevel("OnGenericMissionEvent", engine::Arg(kMissionOverRedTruck));
    }
    jumpStarted = true;
    // The solid colliders go off before the player is told to enter, so the car meets a ramp and
    // not a wall.
    SetTruckCollider(false);
    player->OnTruckEnter(GetNode());
  } else if (dz < 0 && jumpStarted) {
    jumpStarted = false;
    SetTruckCollider(true);
  }
}

// Does nothing outside a ramp ride, so a stray message cannot strip the model from a truck that is
// merely driving.
void TruckBehaviour::RemoveFakeCar() {
  if (!jumpStarted) return;
  LetGoOfFakeCar();
}

// Models in keptFakeCars are hidden for their next turn and others are destroyed. The reference is
// emptied either way.
void TruckBehaviour::LetGoOfFakeCar() {
  if (engine::Node* model = fakeCarInstance.Get()) {
    if (IsKept(*model)) {
      model->SetActive(false);
    } else {
      GetWorld().Destroy(model);
    }
  }
  fakeCarInstance = nullptr;
}

void TruckBehaviour::InitializeTruckForGarage(int vehicle) {
  const auto type = static_cast<TrasformType>(vehicle);
  jumpStarted = false;
  if (engine::Node* trigger = GetNode()->FindChild("changeCarTrigger")) {
    if (ChangeCarBehaviour* change = trigger->Get<ChangeCarBehaviour>()) change->TriggerActive(true);
  }
  fakeCarType = type;
  // Builds a new model instead of showing a kept one, because the code below rescales it, changes
  // its materials and may add components to it.
  BuildFakeCar(type);
  engine::Node* model = fakeCarInstance.Get();
  if (!model) return;
  engine::Node* lights = GetNode()->FindChild("lights_stop");
  engine::Node* shadow = GetNode()->FindChild("veh_shadow");
  UnlockingManager* unlocking = UnlockingManager::Instance();
  const UnlockingManager::SpecialCarData* data = unlocking ? unlocking->GetSpecialCarData(type) : nullptr;
  // A vehicle with no data, or no UnlockingManager to ask, is shown as locked.
  const bool locked = !data || data->locked;
  const engine::Quat turned = engine::FromEuler({0, 180, 0});
  if (locked) {
    // Shown alone and large, without the truck.
    model->SetLocalScale(engine::Vec3(kLockedScale));
    SetRendererOn(GetNode(), false);
    if (lights) lights->SetActive(false);
    if (shadow) shadow->SetActive(true);
    engine::MeshRenderer* shadowRenderer = shadow ? shadow->Get<engine::MeshRenderer>() : nullptr;
    auto swapShadow = [&](const std::shared_ptr<engine::Material>& material, engine::Vec3 scale) {
      if (!shadowRenderer || !material) return;
      // The truck's own shadow material is saved only on the first swap. Going from a locked Ufo
      // to a locked Plane would otherwise save the Ufo's shadow as the one to restore.
      if (!BackupShadowMat) BackupShadowMat = shadowRenderer->SharedMaterial(0);
      shadowRenderer->SetSharedMaterial(material, 0);
      shadow->SetLocalScale(scale);
      shadow->SetLocalPosition(engine::Vec3(0));
    };
    switch (type) {
      case TrasformType::Tank:
        model->SetLocalPosition(engine::Vec3(0));
        model->SetLocalRotation(turned);
        // The angles 25 and 335 lie 25 degrees to each side of zero, so the turret's swing is
        // centred.
        AnimatePart(model, "tank_turret", RotationAround::RotationType::ABClassic, 25, {25, 335}, false);
        break;
      case TrasformType::Firetruck:
        model->SetLocalPosition(engine::Vec3(0));
        model->SetLocalRotation(turned);
        if (shadow) {
          shadow->SetLocalPosition({0, 0, -0.32f});
          shadow->SetLocalScale({1.5f, 1, 2.3f});
        }
        AnimatePart(model, "truck_cannon", RotationAround::RotationType::ABClassic, 35, {15, 345}, false);
        break;
      case TrasformType::Ufo: {
        model->SetLocalPosition({0, 2.5f, 0});
        model->SetLocalRotation(engine::Quat{1, 0, 0, 0});
        // Replaces the general locked scale set above, so the Ufo is shown at 1.3 and not 1.5.
        model->SetLocalScale(engine::Vec3(kLockedUfoScale));
        swapShadow(fakeUfoShadowMat, {2.5f, 1, 1.5f});
        TextureShifter* shifter = model->Get<TextureShifter>();
        if (!shifter) shifter = model->Add<TextureShifter>();
        shifter->smooth = true;
        shifter->dt = 1;
        shifter->shift = {0.35f, 0};
        shifter->materialIndex = 1;
        break;
      }
      case TrasformType::Plane:
        model->SetLocalPosition({0, 2, 0});
        model->SetLocalRotation(turned);
        swapShadow(fakePlaneShadowMat, {3, 1, -2});
        // A propeller turns in a loop about Z and needs no end angles, unlike the turret and the
        // cannon, which swing about Y.
        AnimatePart(model, "baron_propellers", RotationAround::RotationType::Loop, 800, {}, true);
        break;
      default: break;
    }
    DressModel(*model, type, true);
  } else {
    SetRendererOn(GetNode(), true);
    if (lights) lights->SetActive(true);
    // A saved material means the shadow was swapped for a locked vehicle. Clearing it after the
    // restore lets the next swap save the truck's material again.
    if (shadow && BackupShadowMat) {
      if (engine::MeshRenderer* renderer = shadow->Get<engine::MeshRenderer>())
        renderer->SetSharedMaterial(BackupShadowMat);
      shadow->SetLocalScale(engine::Vec3(1));
      BackupShadowMat = nullptr;
    }
    model->SetLocalScale(engine::Vec3(1));
    for (const GaragePlace& place : kGaragePlaces) {
      // Overrides only the position taken from the placeholder; the rotation set by PlaceFakeCar
      // stays.
      if (place.type == type) model->SetLocalPosition(place.position);
    }
    DressModel(*model, type, false);
  }
}

void TruckBehaviour::DressModel(engine::Node& model, TrasformType type, bool locked) {
  LockedBehaviour* dresser = model.Get<LockedBehaviour>();
  if (!dresser) dresser = model.Add<LockedBehaviour>();
  const int index = static_cast<int>(type);
  if (index < 0 || index >= static_cast<int>(lockedMaterialData.size())) return;
  // The entry is found by the enum value, and its own type field is not consulted, so the scene's
  // list must be in enum order. A type beyond the list keeps the model's materials unchanged.
  const SpecialVehicleMaterials& materials = lockedMaterialData[static_cast<size_t>(index)];
  std::vector<engine::MeshRenderer*> renderers;
  model.GetAllInChildren(renderers, true);
  if (locked) {
    dresser->OnObjectLocked(materials.lockedMaterial, renderers);
  } else {
    dresser->OnObjectUnlocked(materials.defaultMaterial, renderers);
  }
}
