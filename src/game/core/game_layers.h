#pragma once

/// The game's object layers. The engine names 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water" and
/// 5 "UI"; these are named once when the game's library loads, so every scene, test and tool can use the names.
namespace game_layers {

inline constexpr int kIgnoreRaycast = 2;
inline constexpr int kUI = 5;
inline constexpr int kBlocks = 8;
inline constexpr int kBonus = 9;
inline constexpr int kPlayer = 10;

}  // namespace game_layers
