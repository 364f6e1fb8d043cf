#pragma once

#include "engine/scene/component.h"

namespace KVX::Pellora {

/// The publisher's free-coins videos, which this build does not have: nothing to show, no videos, a fixed reward.
class CoinsService : public engine::Component {
  TORVANE_COMPONENT(CoinsService, engine::Component)

 public:
  void Show(bool /*showDialogOnVideoEnd*/) {}
  static bool AreVideoAdsAvailable() { return false; }
  static int GetFreeCoinsReward() { return 50; }
};

}  // namespace KVX::Pellora
