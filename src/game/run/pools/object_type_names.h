/*
 * Pairs each listed enumerator of two enums with its text at compile time. The EnumNamesOf
 * overloads let generic code reach the right table from the enum's type alone.
 */
#pragma once

#include "engine/base/enum_names.h"
#include "game/run/game_enums.h"

#include <span>

/// Names of the pooled types, as scenes write them and as pooled objects are named.
namespace torvane {

// The texts matter beyond scenes. TorvaneObjectsPool::MakeObject starts node names with them, as
// in "Smoke_0_0", and NotifyDestroyingExplosion later searches those names for "CarExplosion",
// "Explosion" and "Smoke". Changing one of these strings means changing that search as well.
inline constexpr engine::EnumEntry<ObjectType> kObjectTypeNames[] = {
    {ObjectType::None, "None"},
    {ObjectType::BonusTurbo, "BonusTurbo"},
    {ObjectType::BonusTime, "BonusTime"},
    {ObjectType::BonusMoney, "BonusMoney"},
    {ObjectType::BonusMagnet, "BonusMagnet"},
    {ObjectType::BonusShield, "BonusShield"},
    {ObjectType::TrafficVehicle, "TrafficVehicle"},
    {ObjectType::Explosion, "Explosion"},
    {ObjectType::Smoke, "Smoke"},
    {ObjectType::Sparks, "Sparks"},
    {ObjectType::Checkpoint, "Checkpoint"},
    {ObjectType::RoadWork, "RoadWork"},
    {ObjectType::TruckNormal, "TruckNormal"},
    {ObjectType::TruckTurbo, "TruckTurbo"},
    {ObjectType::TruckTransform, "TruckTransform"},
    {ObjectType::BonusMoneyBig, "BonusMoneyBig"},
    {ObjectType::BlackCar, "BlackCar"},
    {ObjectType::BlackVan, "BlackVan"},
    {ObjectType::BlackPickup, "BlackPickup"},
    {ObjectType::Helicopter, "Helicopter"},
    {ObjectType::HelicopterExplosion, "HelicopterExplosion"},
    {ObjectType::ElectricBomb, "ElectricBomb"},
    {ObjectType::FrozenBlast, "FrozenBlast"},
    {ObjectType::HellBurst, "HellBurst"},
    {ObjectType::NoGravBeam, "NoGravBeam"},
    {ObjectType::Mine, "Mine"},
    {ObjectType::FrontCollision, "FrontCollision"},
    {ObjectType::SideCollision, "SideCollision"},
    {ObjectType::PickupCoins, "PickupCoins"},
    {ObjectType::PickupMagnet, "PickupMagnet"},
    {ObjectType::PickupShield, "PickupShield"},
    {ObjectType::PickupBolt, "PickupBolt"},
    {ObjectType::AsphaltCrack, "AsphaltCrack"},
    {ObjectType::TankExplosion, "TankExplosion"},
    {ObjectType::Police, "Police"},
    {ObjectType::SparksPlane, "SparksPlane"},
    {ObjectType::RoadBlock, "RoadBlock"},
    {ObjectType::StartGuardRail, "StartGuardRail"},
    {ObjectType::CentralGuardRail, "CentralGuardRail"},
    {ObjectType::EndGuardRail, "EndGuardRail"},
    {ObjectType::WoodHitFx, "WoodHitFx"},
    {ObjectType::CarExplosion, "CarExplosion"},
    {ObjectType::Count, "Count"},
};
// The parameter has no name because its value is ignored; its type only selects the overload.
// Keeping the function in the enum's namespace lets an unqualified call find it by
// argument-dependent lookup. The span stays valid because the table has static storage.
constexpr std::span<const engine::EnumEntry<ObjectType>> EnumNamesOf(ObjectType) { return kObjectTypeNames; }

// A separate enum with its own table, for the obstacles on road blocks that TorvaneObjectManager
// animates.
inline constexpr engine::EnumEntry<TrackObjectType> kTrackObjectTypeNames[] = {
    {TrackObjectType::Trash, "Trash"},
    {TrackObjectType::ToDo, "ToDo"},
    {TrackObjectType::Void, "Void"},
};
constexpr std::span<const engine::EnumEntry<TrackObjectType>> EnumNamesOf(TrackObjectType) {
  return kTrackObjectTypeNames;
}

}  // namespace torvane
