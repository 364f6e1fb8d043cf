#include "game/progression/wheel/ui_wheel_item.h"

#include "game/progression/missions/mission_texts.h"

void UIWheelItem::Describe(engine::TypeInfo<UIWheelItem>& type) { type.Field("kind", &UIWheelItem::kind); }

std::string UIWheelItem::GetWheelItemString(WheelItem kind) {
  switch (kind) {
    case WheelItem::Car: return torvane::MissionText("car");
    case WheelItem::Coin: return torvane::MissionText("coin");
    case WheelItem::Diamond: return torvane::MissionText("diamond");
    case WheelItem::Fuel: return torvane::MissionText("fuel");
    case WheelItem::ExtraSpin: return torvane::MissionText("extra_spin");
    case WheelItem::FuelFreeze: return torvane::MissionText("fuel_freeze");
  }
  return {};
}

TORVANE_REGISTER(UIWheelItem);
