/*
 * Registers the component with an empty description, as it has no fields to list.
 */
#include "game/online/void_pl_social_api_implementation.h"

#include "engine/scene/type_info.h"

void VoidPlSocialApiImplementation::Describe(engine::TypeInfo<VoidPlSocialApiImplementation>&) {}
TORVANE_REGISTER(VoidPlSocialApiImplementation);
