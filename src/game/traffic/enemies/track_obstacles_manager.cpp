/*
 * Lays stretches of obstacles ahead of the player and handles the car's hit on a single barrier.
 * Each frame the manager compares the player's z with three marks: the start of the next stretch,
 * the next piece and the end of the current stretch. Road works and guard rail share these marks,
 * and the environment decides which of them is updated. A negative end mark means that no stretch
 * is open. Placed barriers then look after themselves, going back to the pool when hit or passed.
 */
#include "game/traffic/enemies/track_obstacles_manager.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/node.h"
#include "engine/scene/type_info.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_sounds.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/run/environment/torvane_environment.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/player/player_kinematics.h"
#include "game/run/pools/torvane_objects_pool.h"
#include "game/traffic/enemies/player_car.h"
#include "game/traffic/opponents/road_layers.h"
#include "game/traffic/spawn/torvane_spawn_manager.h"

#include <algorithm>

TORVANE_REGISTER(TrackObstaclesManager);
TORVANE_REGISTER(RoadWorkBehaviour);

namespace {
using enemies::FindPlayer;
using enemies::PlayerZ;
using torvane::CarId;
using torvane::Environments;
using torvane::ObjectType;

const engine::Name kPlayerTag("Player");
const engine::Name kGameplayTag("GameplayManagers");

/// Road-works items of a stretch that are big coin pick-ups before the barriers begin.
constexpr int kBigCoinItems = 2;
constexpr int kGuardRailLane = 2;

/// How much of its forward speed a car keeps after breaking a barrier, by the barrier's damage level.
constexpr float kSpeedKept[] = {0.95f, 0.9f, 0.85f};
/// A car no faster than this is not slowed by a barrier.
constexpr float kMinSlowedSpeed = 5;
// Turned by the car's rotation before use, while the upward part is added along the world's up.
const engine::Vec3 kWoodHitForward{0, 0, 1.3f};
constexpr float kWoodHitUp = 1.5f;

// Used for two decisions: no new stretch begins while such a vehicle is driven, and its hits on
// barriers are not reported to the level.
bool Flattens(CarId car) { return car == CarId::Tank || car == CarId::Firetruck; }
}  // namespace

// ---- the schedule ----

void TrackObstaclesManager::Describe(engine::TypeInfo<TrackObstaclesManager>& type) {
  type.Field("roadWorksObstaclesFixedDistance", &TrackObstaclesManager::roadWorksObstaclesFixedDistance)
      .Field("roadGuardRailFixedDistance", &TrackObstaclesManager::roadGuardRailFixedDistance)
      .Handler("RaceStarted", &TrackObstaclesManager::RaceStarted);
}

// Without a loader the defaults in the header stay. The spacing between pieces is not read here;
// it comes from the scene.
void TrackObstaclesManager::OnCreate() {
  const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
  if (!loader) return;
  roadWorksMinLenght = loader->GetRoadworksData("min_duration");
  roadWorksMaxLenght = loader->GetRoadworksData("max_duration");
  roadWorksMinDistance = loader->GetRoadworksData("min_distance");
  roadWorksMaxDistance = loader->GetRoadworksData("max_distance");
  guardRailMinLenght = loader->GetCentralMudData("min_duration");
  guardRailMaxLenght = loader->GetCentralMudData("max_duration");
  guardRailHoleMinDistance = loader->GetCentralMudData("min_hole_duration");
  guardRailHoleMaxDistance = loader->GetCentralMudData("max_hole_duration");
}

void TrackObstaclesManager::OnBegin() {
  if (engine::Node* managers = GetWorld().FindWithTag(kGameplayTag)) {
    gameplayManager = managers->Get<TorvaneGameplay>();
    environmentManager = managers->Get<TorvaneEnvironment>();
  }
}

PlayerKinematics* TrackObstaclesManager::Player() { return FindPlayer(GetWorld(), playerKin); }

bool TrackObstaclesManager::SpecialVehicleBlocks() const {
  const TorvaneGameplay* gameplay = gameplayManager.Get();
  return gameplay && Flattens(gameplay->CurrentSpecialCar());
}

// Closes whatever stretch the last race left open. In New York the first one starts a drawn
// distance ahead, by default 300 to 600; elsewhere the mark is 0, so a guard rail can start as
// soon as z is above 0.
void TrackObstaclesManager::RaceStarted() {
  nextRoadWorksDistance = 0;
  nextObstacleDistance = -1;
  roadWorksEndDistance = -1;
  roadWorksLane = -1;
  const TorvaneEnvironment* environment = environmentManager.Get();
  if (environment && environment->currentEnvironment == Environments::NY) {
    PlayerKinematics* player = Player();
    nextRoadWorksDistance =
        (player ? PlayerZ(*player) : 0) + GetWorld().GetRandom().Range(roadWorksMinDistance, roadWorksMaxDistance);
  }
}

void TrackObstaclesManager::OnFrame() {
  const TorvaneGameplay* gameplay = gameplayManager.Get();
  PlayerKinematics* player = Player();
  if (!gameplay || !player || !environmentManager) return;
  if (gameplay->GameState() == torvane::GameplayStates::Offgame) return;
  // A player who is stopping still gets obstacles, even when the gameplay no longer counts as
  // started.
  if (!gameplay->Gameplaystarted() && !player->PlayerIsStopping()) return;
  const float z = PlayerZ(*player);
  switch (environmentManager->currentEnvironment) {
    case Environments::NY: UpdateRoadWorks(z); break;
    case Environments::USA: UpdateGuardRail(z); break;
    default: break;
  }
}

// With a start at z 300 and a length of 200, items come at about 300, 314, 328 and so on until
// 500. Spacing is counted from the z of the frame that placed the last item, so it can run
// slightly over 14. A special vehicle only holds back the start; an open stretch goes on.
void TrackObstaclesManager::UpdateRoadWorks(float z) {
  if (roadWorksEndDistance < 0 && !SpecialVehicleBlocks() && nextRoadWorksDistance < z) StartRoadWorks(z);
  if (nextObstacleDistance > 0 && nextObstacleDistance < z) PlaceRoadWorkItem(z);
  if (roadWorksEndDistance > 0 && roadWorksEndDistance <= z) {
    EndStretch();
    nextRoadWorksDistance = z + GetWorld().GetRandom().Range(roadWorksMinDistance, roadWorksMaxDistance);
  }
}

void TrackObstaclesManager::UpdateGuardRail(float z) {
  if (roadWorksEndDistance < 0 && !SpecialVehicleBlocks() && nextRoadWorksDistance < z) StartGuardRail(z - 1);
  if (nextObstacleDistance > 0 && z > nextObstacleDistance) {
    PlaceGuardRailPiece(ObjectType::CentralGuardRail, z - 1, roadGuardRailFixedDistance);
    // Closes the rail when the end would come before another middle piece. With the end at 400, a
    // piece at z 320 reaches 369 and the rail goes on; one at 369 reaches 418, so the end piece
    // follows in the same frame.
    if (roadWorksEndDistance <= z + roadGuardRailFixedDistance) {
      PlaceGuardRailPiece(ObjectType::EndGuardRail, z - 2, -1);
      EndStretch();
      nextRoadWorksDistance = z + GetWorld().GetRandom().Range(guardRailHoleMinDistance, guardRailHoleMaxDistance);
    }
  }
}

void TrackObstaclesManager::StartRoadWorks(float p) {
  TorvaneSpawnManager* spawn = TorvaneSpawnManager::Instance();
  const std::vector<int> trucks = spawn ? spawn->GetLanesOccuppiedByTrucks() : std::vector<int>{};
  // Distinct lanes: two trucks in one lane close only one.
  std::array<bool, TorvaneSpawnManager::kLaneCount> busy{};
  for (int lane : trucks) {
    if (lane >= 0 && lane < TorvaneSpawnManager::kLaneCount) busy[static_cast<size_t>(lane)] = true;
  }
  // The marks are untouched here, so the start is tried again next frame. This also guarantees a
  // free lane, without which the draw below would never finish.
  if (std::count(busy.begin(), busy.end(), true) >= TorvaneSpawnManager::kLaneCount) return;
  engine::Random& random = GetWorld().GetRandom();
  roadWorksEndDistance = p + random.Range(roadWorksMinLenght, roadWorksMaxLenght);
  do {
    roadWorksLane = random.Range(0, TorvaneSpawnManager::kLaneCount);
  } while (busy[static_cast<size_t>(roadWorksLane)]);
  firstTwoBigCoinCounter = 0;
  PlaceRoadWorkItem(p);
  if (spawn) spawn->AvoidLaneForRoadWork(roadWorksLane);
}

// The counter is raised first, so items 1 and 2 of a stretch are coins and barriers begin with the
// third. StartRoadWorks must set it to 0 for each stretch.
void TrackObstaclesManager::PlaceRoadWorkItem(float p) {
  firstTwoBigCoinCounter += 1;
  const ObjectType type = firstTwoBigCoinCounter <= kBigCoinItems ? ObjectType::BonusMoneyBig : ObjectType::RoadWork;
  Send({type, roadWorksLane, 0});
  nextObstacleDistance = p + roadWorksObstaclesFixedDistance;
}

// The lane is fixed and trucks are not considered, unlike for road works. The first middle piece
// follows after 24 instead of the usual 49.
void TrackObstaclesManager::StartGuardRail(float p) {
  roadWorksEndDistance = p + GetWorld().GetRandom().Range(guardRailMinLenght, guardRailMaxLenght);
  roadWorksLane = kGuardRailLane;
  PlaceGuardRailPiece(ObjectType::StartGuardRail, p, kStartPieceSpacing);
}

// A negative spacing marks the end piece, which is sent with a z offset of 24. It also puts the
// next mark behind the player, so EndStretch has to follow at once or another piece would be due
// on the next frame.
void TrackObstaclesManager::PlaceGuardRailPiece(ObjectType type, float p, float spacing) {
  Send({type, roadWorksLane, spacing < 0 ? kStartPieceSpacing : 0});
  nextObstacleDistance = p + spacing;
}

// The caller must set nextRoadWorksDistance right after this: the old mark already lies behind the
// player, and a new stretch would start on the next frame.
void TrackObstaclesManager::EndStretch() {
  nextObstacleDistance = -1;
  roadWorksEndDistance = -1;
  roadWorksLane = -1;
}

// The marks advance even when there is no spawn manager to take the piece.
void TrackObstaclesManager::Send(const SpawnObstacleData& data) {
  if (TorvaneSpawnManager* spawn = TorvaneSpawnManager::Instance()) spawn->SpawnSingleObstacle(data);
}

// ---- the barrier ----

void RoadWorkBehaviour::Describe(engine::TypeInfo<RoadWorkBehaviour>& type) {
  type.Field("damageLevel", &RoadWorkBehaviour::damageLevel)
      .Handler("OnChangePlayerCar", &RoadWorkBehaviour::OnChangePlayerCar);
}

// Uses the same reference that OnTriggerEnter fills and OnChangePlayerCar empties, so a barrier
// follows the new car after a change.
PlayerKinematics* RoadWorkBehaviour::Player() { return FindPlayer(GetWorld(), player); }

void RoadWorkBehaviour::Recycle() {
  if (TorvaneObjectsPool* pool = TorvaneObjectsPool::Instance()) {
    pool->NotifyDestroyingParent(GetNode(), ObjectType::RoadWork);
  } else {
    GetNode()->SetActive(false);
  }
}

// A barrier at z 100 stays until the car is beyond 130. Without a player it stays where it is.
void RoadWorkBehaviour::OnFrame() {
  PlayerKinematics* car = Player();
  if (car && PlayerZ(*car) - GetNode()->Position().z > kRecycleBehind) Recycle();
}

// Reacts to the player's car only. The slowdown, sound and splinters apply to every car, tank and
// firetruck included; just the "HitBarrier" message is left out for those two.
void RoadWorkBehaviour::OnTriggerEnter(engine::Collider& other) {
  engine::Node* node = other.GetNode();
  if (node->Tag() != kPlayerTag) return;
  PlayerKinematics* car = node->Get<PlayerKinematics>();
  if (car) player = car;
  if (engine::Rigidbody* body = car ? car->Body() : nullptr) {
    engine::Vec3 velocity = body->Velocity();
    if (velocity.z > kMinSlowedSpeed) {
      // Only the forward part shrinks: at 20 a Medium barrier leaves 18. The clamp keeps a level
      // outside 0 to 2 from reading past the table.
      velocity.z *= kSpeedKept[std::clamp(static_cast<int>(damageLevel), 0, 2)];
      body->SetVelocity(velocity);
    }
  }
  const TorvaneGameplay* gameplay = TorvaneGameplay::Instance();
  if (!(gameplay && Flattens(gameplay->CurrentSpecialCar()))) {
    torvane::traffic::BroadcastToLevel("HitBarrier", {});
  }
  if (TorvaneSounds* sounds = TorvaneSounds::Instance()) {
    sounds->PlayGeneralGameSound(TorvaneSounds::GeneralGameSounds::WoodHit);
  }
  if (TorvaneObjectsPool* pool = TorvaneObjectsPool::Instance()) {
    pool->RequestEffect(node, node->Rotation() * kWoodHitForward + engine::kUp * kWoodHitUp, ObjectType::WoodHitFx,
                        true);
  }
  // Comes last because it gives up or hides this node, which the steps above should find still in
  // place.
  Recycle();
}
