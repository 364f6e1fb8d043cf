/*
 * Copies the described sorting order to the particle system once, as the component begins; later
 * changes to the field are not passed on, and a node without particles is left alone.
 */
#include "game/run/gameplay/change_particle_system_sorting_order.h"

#include "engine/render/particle_system.h"
#include "engine/scene/node.h"

TORVANE_REGISTER(ChangeParticleSystemSortingOrder);

void ChangeParticleSystemSortingOrder::Describe(engine::TypeInfo<ChangeParticleSystemSortingOrder>& type) {
  type.Field("NewSortingOrder", &ChangeParticleSystemSortingOrder::NewSortingOrder);
}

void ChangeParticleSystemSortingOrder::OnBegin() {
  if (auto* particles = Get<engine::ParticleSystem>()) particles->sortingOrder = NewSortingOrder;
}
