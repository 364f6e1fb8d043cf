/*
 * Binds the field and handler names used in scene data to Gauge's members, and records what a
 * gauge can see when its creation step runs. Tests read those records later to prove that objects
 * and references were ready in time.
 */
#include "loader_components.h"

namespace engine::testing {

void Gauge::Describe(TypeInfo<Gauge>& type) {
  type.Field("count", &Gauge::count)
      .Field("speed", &Gauge::speed)
      .Field("label", &Gauge::label)
      .Field("flag", &Gauge::flag)
      .Field("offset", &Gauge::offset)
      .Field("tint", &Gauge::tint)
      .Field("lane", &Gauge::lane)
      .Field("lanes", &Gauge::lanes)
      .Field("target", &Gauge::target)
      .Field("partner", &Gauge::partner)
      .Field("links", &Gauge::links)
      .Field("main", &Gauge::main)
      .Field("onPress", &Gauge::onPress)
      .Field("prefab", &Gauge::prefab)
      .Handler("Press", &Gauge::Press);
}

void Gauge::OnCreate() {
  Journal().push_back(GetNode()->GetName() + ":create");
  std::vector<Gauge*> gauges;
  GetWorld().FindAll(gauges);
  gaugesFoundAtCreate = static_cast<int>(gauges.size());
  targetAtCreate = target.Get();
}

// A pure virtual destructor still needs a body, because the destructor of a derived class calls
// it.
Shape::~Shape() = default;

TORVANE_REGISTER(Gauge);
TORVANE_REGISTER(Shape);

}  // namespace engine::testing
