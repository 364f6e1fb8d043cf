#pragma once

#include "engine/base/enum_names.h"

#include <array>
#include <cstdint>
#include <string_view>

/// The game's shared vocabulary: cars, run states, locations, traffic directions and pooled road objects. The classes
/// that own them alias these (`TorvaneGameplay::CarId`), so that the loader and the save can name them without
/// pulling in the run.
namespace torvane {

/// The five cars of each location, then the special vehicles.
enum class CarId : int32_t {
  None = 0,
  Bigfoot = 1,
  Tank = 2,
  Car_1_europe = 3,
  Car_2_europe,
  Car_3_europe,
  Car_4_europe,
  Car_5_europe,
  Car_1_american = 8,
  Car_2_american,
  Car_3_american,
  Car_4_american,
  Car_5_american,
  Car_1_oriental = 13,
  Car_2_oriental,
  Car_3_oriental,
  Car_4_oriental,
  Car_5_oriental,
  Car_1_muscle = 18,
  Car_2_muscle,
  Car_3_muscle,
  Car_4_muscle,
  Car_5_muscle,
  Firetruck = 23,
  Ufo = 24,
  Plane = 25,
};

inline constexpr engine::EnumEntry<CarId> kCarIdNames[] = {
    {CarId::None, "None"},
    {CarId::Bigfoot, "Bigfoot"},
    {CarId::Tank, "Tank"},
    {CarId::Car_1_europe, "Car_1_europe"},
    {CarId::Car_2_europe, "Car_2_europe"},
    {CarId::Car_3_europe, "Car_3_europe"},
    {CarId::Car_4_europe, "Car_4_europe"},
    {CarId::Car_5_europe, "Car_5_europe"},
    {CarId::Car_1_american, "Car_1_american"},
    {CarId::Car_2_american, "Car_2_american"},
    {CarId::Car_3_american, "Car_3_american"},
    {CarId::Car_4_american, "Car_4_american"},
    {CarId::Car_5_american, "Car_5_american"},
    {CarId::Car_1_oriental, "Car_1_oriental"},
    {CarId::Car_2_oriental, "Car_2_oriental"},
    {CarId::Car_3_oriental, "Car_3_oriental"},
    {CarId::Car_4_oriental, "Car_4_oriental"},
    {CarId::Car_5_oriental, "Car_5_oriental"},
    {CarId::Car_1_muscle, "Car_1_muscle"},
    {CarId::Car_2_muscle, "Car_2_muscle"},
    {CarId::Car_3_muscle, "Car_3_muscle"},
    {CarId::Car_4_muscle, "Car_4_muscle"},
    {CarId::Car_5_muscle, "Car_5_muscle"},
    {CarId::Firetruck, "Firetruck"},
    {CarId::Ufo, "Ufo"},
    {CarId::Plane, "Plane"},
};
constexpr std::span<const engine::EnumEntry<CarId>> EnumNamesOf(CarId) { return kCarIdNames; }

/// The twenty garage cars, by location in car-id order: europe, american, oriental, muscle.
inline constexpr int kGarageCarCount = 20;
constexpr bool IsGarageCar(CarId car) {
  return static_cast<int>(car) >= static_cast<int>(CarId::Car_1_europe) &&
         static_cast<int>(car) <= static_cast<int>(CarId::Car_5_muscle);
}
constexpr bool IsSpecialCar(CarId car) {
  return car == CarId::Bigfoot || car == CarId::Tank || car == CarId::Firetruck || car == CarId::Ufo ||
         car == CarId::Plane;
}

enum class GameplayStates : int32_t { Start = 0, Paused = 1, Racing = 2, GameOver = 3, ReadyToRace = 4, Offgame = 5 };
inline constexpr engine::EnumEntry<GameplayStates> kGameplayStatesNames[] = {
    {GameplayStates::Start, "Start"},
    {GameplayStates::Paused, "Paused"},
    {GameplayStates::Racing, "Racing"},
    {GameplayStates::GameOver, "GameOver"},
    {GameplayStates::ReadyToRace, "ReadyToRace"},
    {GameplayStates::Offgame, "Offgame"},
};
constexpr std::span<const engine::EnumEntry<GameplayStates>> EnumNamesOf(GameplayStates) {
  return kGameplayStatesNames;
}

enum class RunParameters : int32_t { Slipstream = 0, MaxCombo = 1, HitsCount = 2, Booster = 3 };

/// Locations in the order of their best values. The garage, the lots and the location selector use another order:
/// see EnvironmentFromIdx.
enum class Environments : int32_t { None = -1, Europe = 0, NY = 1, USA = 2, Asia = 3, Count = 4 };
inline constexpr engine::EnumEntry<Environments> kEnvironmentsNames[] = {
    {Environments::None, "None"}, {Environments::Europe, "Europe"}, {Environments::NY, "NY"},
    {Environments::USA, "USA"},   {Environments::Asia, "Asia"},     {Environments::Count, "Count"},
};
constexpr std::span<const engine::EnumEntry<Environments>> EnumNamesOf(Environments) { return kEnvironmentsNames; }

enum class TrafficDirectionConfiguration : int32_t {
  AllForward = 0,
  ForwardBackward = 1,
  AvoidCentralLane = 2,
  AvoidCentralLaneForwardBackward = 3,
};
inline constexpr engine::EnumEntry<TrafficDirectionConfiguration> kTrafficDirectionNames[] = {
    {TrafficDirectionConfiguration::AllForward, "AllForward"},
    {TrafficDirectionConfiguration::ForwardBackward, "ForwardBackward"},
    {TrafficDirectionConfiguration::AvoidCentralLane, "AvoidCentralLane"},
    {TrafficDirectionConfiguration::AvoidCentralLaneForwardBackward, "AvoidCentralLaneForwardBackward"},
};
constexpr std::span<const engine::EnumEntry<TrafficDirectionConfiguration>> EnumNamesOf(TrafficDirectionConfiguration) {
  return kTrafficDirectionNames;
}

/// Location tiers (lots, tier lists of the configuration, the location selector) run Europe, Asia, NY, USA.
inline constexpr int kLocationCount = 4;
inline constexpr std::array<Environments, kLocationCount> kLocationsByIndex{Environments::Europe, Environments::Asia,
                                                                            Environments::NY, Environments::USA};
/// The location of a tier index; Europe for any index outside 0-3.
constexpr Environments EnvironmentFromIdx(int index) {
  return index >= 0 && index < kLocationCount ? kLocationsByIndex[static_cast<size_t>(index)] : Environments::Europe;
}
/// The tier index of a location; -1 for None and any other value.
constexpr int EnvironmentIdx(Environments environment) {
  for (int i = 0; i < kLocationCount; ++i) {
    if (kLocationsByIndex[static_cast<size_t>(i)] == environment) return i;
  }
  return -1;
}

/// Types of pooled road objects and effects.
enum class ObjectType : int32_t {
  None = -1,
  BonusTurbo = 0,
  BonusTime,
  BonusMoney,
  BonusMagnet,
  BonusShield,
  TrafficVehicle,
  Explosion,
  Smoke,
  Sparks,
  Checkpoint,
  RoadWork,
  TruckNormal,
  TruckTurbo,
  TruckTransform,
  BonusMoneyBig,
  BlackCar,
  BlackVan,
  BlackPickup,
  Helicopter,
  HelicopterExplosion,
  ElectricBomb,
  FrozenBlast,
  HellBurst,
  NoGravBeam,
  Mine,
  FrontCollision,
  SideCollision,
  PickupCoins,
  PickupMagnet,
  PickupShield,
  PickupBolt,
  AsphaltCrack,
  TankExplosion,
  Police,
  SparksPlane,
  RoadBlock,
  StartGuardRail,
  CentralGuardRail,
  EndGuardRail,
  WoodHitFx,
  CarExplosion,
  Count,
};
static_assert(static_cast<int>(ObjectType::CarExplosion) == 40 && static_cast<int>(ObjectType::Count) == 41);

constexpr bool IsABonus(ObjectType type) {
  return (type >= ObjectType::BonusTurbo && type <= ObjectType::BonusShield) || type == ObjectType::BonusMoneyBig;
}
constexpr bool IsATruck(ObjectType type) {
  return type >= ObjectType::TruckNormal && type <= ObjectType::TruckTransform;
}

/// Animated track obstacles.
enum class TrackObjectType : int32_t { Trash = 0, ToDo = 1, Void = 2 };

}  // namespace torvane
