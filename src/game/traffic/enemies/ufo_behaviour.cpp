#include "game/traffic/enemies/ufo_behaviour.h"

#include "engine/scene/frame_time.h"
#include "engine/scene/node.h"
#include "engine/scene/type_info.h"

#include <cmath>

TORVANE_REGISTER(UfoBehaviour);

void UfoBehaviour::Describe(engine::TypeInfo<UfoBehaviour>& type) {
  type.Field("zMaxAngle", &UfoBehaviour::zMaxAngle)
      .Field("xMaxAngle", &UfoBehaviour::xMaxAngle)
      .Field("zRotationSpeed", &UfoBehaviour::zRotationSpeed)
      .Field("xRotationSpeed", &UfoBehaviour::xRotationSpeed)
      .Field("yMaxHeightFactor", &UfoBehaviour::yMaxHeightFactor)
      .Field("yMaxHeightSpeed", &UfoBehaviour::yMaxHeightSpeed);
}

void UfoBehaviour::OnFixedStep() {
  const float t = Time().Delta();
  startFlyingTime += t;
  GetNode()->SetLocalEulerAngles({xMaxAngle * std::sin(startFlyingTime * xRotationSpeed), 0,
                                  zMaxAngle * std::sin(startFlyingTime * zRotationSpeed)});
  engine::Vec3 position = GetNode()->LocalPosition();
  position.y += t * yMaxHeightFactor * std::sin(startFlyingTime * yMaxHeightSpeed);
  GetNode()->SetLocalPosition(position);
}
