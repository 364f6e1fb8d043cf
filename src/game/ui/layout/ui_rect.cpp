/*
 * Registers the four edges of the rectangle as named fields.
 */
#include "game/ui/layout/ui_rect.h"

void UIRect::Describe(engine::TypeInfo<UIRect>& type) {
  type.Field("xMin", &UIRect::xMin)
      .Field("yMin", &UIRect::yMin)
      .Field("xMax", &UIRect::xMax)
      .Field("yMax", &UIRect::yMax);
}
