#pragma once

#include "engine/scene/component.h"
#include "game/run/pools/torvane_objects_pool.h"

#include <vector>

/// The pool records that one location adds to the object pools, on the child "AdditionalItems" of its scenery root.
class AdditionalPoolElements : public engine::Component {
  TORVANE_COMPONENT(AdditionalPoolElements, engine::Component)

 public:
  static void Describe(engine::TypeInfo<AdditionalPoolElements>& type);

  std::vector<TorvaneObjectsPool::PoolData> additionalPoolList;
};
