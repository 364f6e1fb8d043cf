/*
 * Describes one field, the pool type, and registers the component with the engine.
 */
#include "game/run/pickups/spawnable_object_type.h"

#include "game/run/pools/object_type_names.h"

void SpawnableObjectType::Describe(engine::TypeInfo<SpawnableObjectType>& type) {
  type.Field("type", &SpawnableObjectType::type);
}
TORVANE_REGISTER(SpawnableObjectType);
