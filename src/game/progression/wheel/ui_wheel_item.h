#pragma once

#include "engine/scene/component.h"
#include "game/progression/types/wheel_item.h"

#include <string>

/// Marks one picture of a slice's "icons" as the picture of a prize kind.
class UIWheelItem : public engine::Component {
  TORVANE_COMPONENT(UIWheelItem, engine::Component)

 public:
  using WheelItem = torvane::WheelItemType;

  static void Describe(engine::TypeInfo<UIWheelItem>& type);
  /// The translated name of a prize kind ("car", "coin", "diamond", "fuel", "extra_spin", "fuel_freeze").
  static std::string GetWheelItemString(WheelItem kind);

  WheelItem kind = WheelItem::Coin;
};
