#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/core/math/kvx_vector3.h"

#include <vector>

/// A line segment that moving level objects cross: `width` long along its parallel axis, crossed "front" along
/// `perpendicularAxis` and "back" against it (local axes; the object's scale applies).
class Checkline : public engine::Component {
  TORVANE_COMPONENT(Checkline, engine::Component)

 public:
  static void Describe(engine::TypeInfo<Checkline>& type);

  KVX::Math::KVXVector3 parallelAxis() const;
  /// Gives its level object the cube of edge `width` about its position, which the crossing test searches.
  void OnInit();

  float width = 1;
  int layersMask = -1;
  engine::Vec3 perpendicularAxis{0, 0, 1};
  engine::Vec3 upAxis{0, 1, 0};
};

/// Tests, every frame, the movable level objects near each of its lines for a crossing between their previous and
/// current positions, and sends the crosser "OnCheckline" with a `ChecklinesManager::Message`.
class ChecklinesManager : public engine::Component {
  TORVANE_COMPONENT(ChecklinesManager, engine::Component)

 public:
  static void Describe(engine::TypeInfo<ChecklinesManager>& type);

  struct Message {
    TORVANE_RECORD(ChecklinesManagerMessage)
    engine::Ref<Checkline> checkline;
    bool front = false;
  };

  void OnCreate();
  void OnFrame();

 private:
  std::vector<engine::Ref<Checkline>> checklines;
};
