/*
 * Ties a wheel picture to its prize kind, set as a scene field, and looks up the kind's translated
 * name.
 */
#include "game/progression/wheel/ui_wheel_item.h"

#include "game/config/loader/torvane_data_loader.h"

void UIWheelItem::Describe(engine::TypeInfo<UIWheelItem>& type) { type.Field("kind", &UIWheelItem::kind); }

std::string UIWheelItem::GetWheelItemString(WheelItem kind) {
  switch (kind) {
    case WheelItem::Car: return LocaleText("car");
    case WheelItem::Coin: return LocaleText("coin");
    case WheelItem::Diamond: return LocaleText("diamond");
    case WheelItem::Fuel: return LocaleText("fuel");
    case WheelItem::ExtraSpin: return LocaleText("extra_spin");
    case WheelItem::FuelFreeze: return LocaleText("fuel_freeze");
  }
  // Reached only by a value outside the kinds above, which gets an empty name.
  return {};
}

TORVANE_REGISTER(UIWheelItem);
