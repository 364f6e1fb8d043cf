#include "game/run/gameplay/checkpoint_trigger.h"

#include "engine/physics/collider.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/progression/achievements/torvane_achievements.h"

TORVANE_REGISTER(CheckpointTrigger);

namespace {
const engine::Name kPlayerTag("Player");
}

void CheckpointTrigger::Describe(engine::TypeInfo<CheckpointTrigger>& /*type*/) {}

void CheckpointTrigger::OnTriggerEnter(engine::Collider& other) {
  if (entered || other.GetNode()->Tag() != kPlayerTag) return;
  entered = true;
  TorvaneAchievements::Notify(torvane::AchievementType::CHECKPOINT_EASY, 1);
  TorvaneAchievements::Notify(torvane::AchievementType::CHECKPOINT_HARD, 1);
  // The UI root's checkpoint step; the shell's UIRoot answers it, and so does the quick start of test scenes.
  if (engine::Node* ui = GetWorld().Find("UI")) ui->Send(engine::Name("OnCheckpointEnter"));
}

void CheckpointTrigger::OnTriggerExit(engine::Collider& other) {
  if (other.GetNode()->Tag() == kPlayerTag) entered = false;
}
