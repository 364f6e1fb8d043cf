/*
 * Fixes the integer value of each offer and pairs it with its name in one table.
 */
#pragma once

#include "engine/base/enum_names.h"

#include <cstdint>

namespace torvane {

/// The three continuation offers of the save-me popup (`UISaveMePopup::SaveMeButtonType`).
enum class SaveMeButtonType : int32_t { HelpingHand = 0, ThirdBolt = 1, Time = 2 };
inline constexpr engine::EnumEntry<SaveMeButtonType> kSaveMeButtonTypeNames[] = {
    {SaveMeButtonType::HelpingHand, "HelpingHand"},
    {SaveMeButtonType::ThirdBolt, "ThirdBolt"},
    {SaveMeButtonType::Time, "Time"},
};
// The argument's value is ignored; its type alone selects this overload.
constexpr std::span<const engine::EnumEntry<SaveMeButtonType>> EnumNamesOf(SaveMeButtonType) {
  return kSaveMeButtonTypeNames;
}

}  // namespace torvane
