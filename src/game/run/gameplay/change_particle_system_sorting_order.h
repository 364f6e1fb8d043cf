#pragma once

#include "engine/scene/component.h"

/// Gives its object's particle system a sorting order of its own, so that it draws over or under the UI around it.
class ChangeParticleSystemSortingOrder : public engine::Component {
  TORVANE_COMPONENT(ChangeParticleSystemSortingOrder, engine::Component)

 public:
  static void Describe(engine::TypeInfo<ChangeParticleSystemSortingOrder>& type);
  void OnBegin();

  int NewSortingOrder = 0;
};
