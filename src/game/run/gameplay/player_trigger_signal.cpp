/*
 * Latches on the first collider whose node carries the scene-set tag, raising the flag before
 * invoking the signal, so a listener that re-enters finds it spent.
 */
#include "game/run/gameplay/player_trigger_signal.h"

#include "engine/physics/collider.h"
#include "engine/scene/node.h"

TORVANE_REGISTER(PlayerTriggerSignal);

void PlayerTriggerSignal::Describe(engine::TypeInfo<PlayerTriggerSignal>& type) {
  type.Field("tag", &PlayerTriggerSignal::tag).Field("onEnter", &PlayerTriggerSignal::onEnter);
}

void PlayerTriggerSignal::OnTriggerEnter(engine::Collider& other) {
  if (fired || other.GetNode()->Tag() != engine::Name(tag)) return;
  fired = true;
  onEnter.Invoke();
}
