#pragma once

#include "engine/base/enum_names.h"

#include <cstdint>
#include <span>

namespace torvane {

/// The special vehicle that a transform truck carries (`TruckBehaviour::TrasformType`); also the index of the
/// special vehicles in the configuration and the unlocking lists.
enum class TrasformType : int32_t { None = -1, Bigfoot = 0, Tank = 1, Firetruck = 2, Ufo = 3, Plane = 4, Count = 5 };

inline constexpr int kSpecialVehicleCount = 5;

inline constexpr engine::EnumEntry<TrasformType> kTrasformTypeNames[] = {
    {TrasformType::None, "None"},           {TrasformType::Bigfoot, "Bigfoot"}, {TrasformType::Tank, "Tank"},
    {TrasformType::Firetruck, "Firetruck"}, {TrasformType::Ufo, "Ufo"},         {TrasformType::Plane, "Plane"}};
constexpr std::span<const engine::EnumEntry<TrasformType>> EnumNamesOf(TrasformType) { return kTrasformTypeNames; }

}  // namespace torvane
