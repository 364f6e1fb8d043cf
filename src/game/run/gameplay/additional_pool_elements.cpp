/*
 * Registers the component and exposes its pool records as a describable field.
 */
#include "game/run/gameplay/additional_pool_elements.h"

TORVANE_REGISTER(AdditionalPoolElements);

void AdditionalPoolElements::Describe(engine::TypeInfo<AdditionalPoolElements>& type) {
  type.Field("additionalPoolList", &AdditionalPoolElements::additionalPoolList);
}
