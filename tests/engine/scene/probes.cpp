/*
 * Binds the probes' fields and methods to names and registers both types.
 */
#include "probes.h"

namespace engine::testing {

void Probe::Describe(TypeInfo<Probe>& type) {
  type.Field("speed", &Probe::speed)
      .Field("partner", &Probe::partner)
      .Handler("Ping", &Probe::Ping)
      .Handler("Count", &Probe::Count)
      .Handler("Steer", &Probe::Steer)
      .Handler("Scale", &Probe::Scale)
      .Handler("Expired", &Probe::Expired)
      .Handler("Pressed", &Probe::Pressed)
      .Handler("Blink", &Probe::Blink);
}

Routine Probe::Blink() {
  Note("blink on");
  co_await Seconds(0.5f);
  Note("blink off");
}

// Probe::Ping is not virtual, so this entry under the same name is what lets a call by name reach
// the derived one.
void LoudProbe::Describe(TypeInfo<LoudProbe>& type) { type.Handler("Ping", &LoudProbe::Ping); }

TORVANE_REGISTER(Probe);
TORVANE_REGISTER(LoudProbe);

}  // namespace engine::testing
