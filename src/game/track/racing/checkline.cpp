/*
 * Detects movable level objects that pass a line between two frames and messages the object that
 * passed. The manager collects its lines once, at creation. In a frame it asks the level root for
 * objects inside a line's bounds, set in OnInit, and on its layers, then compares their previous
 * and current positions with planes built from the line's world matrix. Without a level root the
 * frame does nothing.
 */
#include "game/track/racing/checkline.h"

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "game/core/math/kvx_bounds.h"
#include "game/core/math/kvx_matrix4x4.h"
#include "game/track/level/level_object.h"
#include "game/track/level/level_root.h"

using KVX::Math::KVXBounds;
using KVX::Math::KVXMatrix4x4;
using KVX::Math::KVXPlane;
using KVX::Math::KVXVector3;

TORVANE_REGISTER(Checkline);
TORVANE_REGISTER(ChecklinesManager);

void Checkline::Describe(engine::TypeInfo<Checkline>& type) {
  type.Field("width", &Checkline::width)
      .Field("layersMask", &Checkline::layersMask)
      .Field("perpendicularAxis", &Checkline::perpendicularAxis)
      .Field("upAxis", &Checkline::upAxis)
      .Handler("OnInit", &Checkline::OnInit);
}

// With the default axes, (0,1,0) x (0,0,1) gives (1,0,0). The axes must be unit length and
// perpendicular for a result of length 1, which OnFrame scales by half the width.
KVXVector3 Checkline::parallelAxis() const { return KVXVector3::Cross(upAxis, perpendicularAxis); }

void Checkline::OnInit() {
  if (LevelObject* level = GetNode()->Get<LevelObject>()) {
    level->Bounds(KVXBounds(GetNode()->Position(), KVXVector3(width, width, width)));
  }
}

void ChecklinesManager::Describe(engine::TypeInfo<ChecklinesManager>& type) {
  // After the movers' own frame step, which moves their previous pose on.
  type.ExecutionOrder(100);
}

void ChecklinesManager::OnCreate() {
  std::vector<Checkline*> found;
  GetNode()->GetAllInChildren<Checkline>(found);
  checklines.assign(found.begin(), found.end());
}

void ChecklinesManager::OnFrame() {
  LevelRoot* level = LevelRoot::Instance();
  if (!level) return;
  for (const auto& entry : checklines) {
    Checkline* line = entry.Get();
    if (!line || !line->Enabled()) continue;
    LevelObject* lineObject = line->GetNode()->Get<LevelObject>();
    if (!lineObject) continue;
    const KVXMatrix4x4 m = lineObject->GetNode()->LocalToWorld();
    const KVXVector3 p = m.position();
    const KVXPlane crossing(m.MultiplyVector(line->perpendicularAxis), p);
    const KVXVector3 w = m.MultiplyVector(line->parallelAxis());
    const float h = line->width * 0.5f;
    // Both planes face inward, so a point between the ends has a non-negative distance to both. At
    // width 4 and unit scale, a point 1.5 along w gives 3.5 and 0.5.
    const KVXPlane sideA(w, p - w * h);
    const KVXPlane sideB(-w, p + w * h);
    for (LevelObject* candidate : level->Query(lineObject->Bounds(), line->layersMask)) {
      auto* movable = dynamic_cast<MovableLevelObject*>(candidate);
      if (!movable || !movable->IsMovable()) continue;
      const KVXVector3 cur = KVXMatrix4x4(movable->GetNode()->LocalToWorld()).position();
      const KVXVector3 prev = movable->PrevLocalToWorld().position();
      const float dPrev = crossing.GetDistanceToPoint(prev);
      const float dCur = crossing.GetDistanceToPoint(cur);
      // Zero belongs to the front side: moving from -0.3 to 0 is a front crossing, and going on
      // from 0 to 0.4 is none, so one pass is not reported twice.
      const bool front = dPrev < 0 && dCur >= 0;
      const bool back = dPrev >= 0 && dCur < 0;
      if (!front && !back) continue;
      if (sideA.GetDistanceToPoint(cur) < 0 || sideB.GetDistanceToPoint(cur) < 0) continue;
      engine::Node* crosser = movable->GetNode();
      engine::Log::Info("{} has passed checkline {}", crosser->GetName(), line->GetNode()->GetName());
      const Message message{line, front};
      crosser->Send("OnCheckline", engine::Arg::Of(message));
    }
  }
}
