/*
 * Registers two components, one that enables the UI manager once and resets the time scale every
 * frame, and one that only exposes tuning fields.
 */
#include "game/ui/shell/leftover_scripts.h"

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/ui/manager/ui_manager.h"

TORVANE_REGISTER(plus);
TORVANE_REGISTER(LevelSettings);

void plus::Describe(engine::TypeInfo<plus>& /*type*/) {}

void plus::OnCreate() {
  // Without that object or its component, nothing happens.
  if (engine::Node* node = GetWorld().Find("UIManager")) {
    if (UIManager* ui = node->Get<UIManager>()) ui->SetEnabled(true);
  }
}

void plus::OnFrame() { GetWorld().Time().SetTimeScale(1); }

void LevelSettings::Describe(engine::TypeInfo<LevelSettings>& type) {
  type.Field("playerSpeed", &LevelSettings::playerSpeed)
      .Field("playerMaxEnergy", &LevelSettings::playerMaxEnergy)
      .Field("maxPlayerSpeed", &LevelSettings::maxPlayerSpeed);
}
