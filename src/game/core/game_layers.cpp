/*
 * Names the three game layers during static initialisation; kNamed exists only to make the lambda
 * run.
 */
#include "game/core/game_layers.h"

#include "engine/scene/layer_table.h"

namespace {
const bool kNamed = [] {
  engine::LayerTable::SetName(game_layers::kBlocks, "Blocks");
  engine::LayerTable::SetName(game_layers::kBonus, "Bonus");
  engine::LayerTable::SetName(game_layers::kPlayer, "Player");
  return true;
}();
}  // namespace
