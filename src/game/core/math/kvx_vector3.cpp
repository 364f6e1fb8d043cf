/*
 * Holds the vector operations that need trigonometry, random numbers or text. Angle feeds Rotate,
 * and both turning functions build a quaternion from a cross product and apply it to the vector.
 * Normalize is the base of the others, including its rule for near-zero vectors.
 */
#include "game/core/math/kvx_vector3.h"

#include "game/core/core_utils.h"
#include "game/core/math/kvx_quaternion.h"
#include "game/core/xml/xml_reader.h"

#include <fmt/format.h>
#include <algorithm>

namespace KVX::Math {

float KVXVector3::Normalize() {
  const float squared = sqrMagnitude();
  if (squared < KVXMath::SqrEpsilon) return 0;
  const float length = std::sqrt(squared);
  *this = *this * (1.0f / length);
  return length;
}

float KVXVector3::Angle(KVXVector3 v0, KVXVector3 v1) {
  // Rounding can put the dot product of two unit vectors slightly outside -1 to 1, where acos
  // gives NaN. A zero vector gives a dot product of 0, thus 90 degrees.
  const float cosine = std::clamp(Dot(v0.normalized(), v1.normalized()), -1.0f, 1.0f);
  return std::acos(cosine) * KVXMath::ToDegrees;
}

KVXVector3 KVXVector3::Lerp(KVXVector3 from, KVXVector3 to, float t) {
  // Keeps the result on the segment; Rotate below does not clamp its t.
  t = std::clamp(t, 0.0f, 1.0f);
  return from * (1 - t) + to * t;
}

KVXVector3 KVXVector3::Rotate(KVXVector3 from, KVXVector3 to, float t) {
  const KVXVector3 axis = Cross(from, to);
  // Opposite vectors also have a cross product near zero and so jump straight to `to`. The limit
  // depends on the lengths: for unit vectors it is about 1.8 degrees.
  if (axis.sqrMagnitude() <= 0.001f) return to;
  return KVXQuaternion::AngleAxis(t * Angle(from, to), axis) * from;
}

KVXVector3 KVXVector3::RandomDirection(KVXVector3 direction, float angle) {
  engine::Random& random = torvane_detail::PlatformRandom();
  const KVXVector3 d = direction.normalized();
  const KVXVector3 r = random.OnUnitSphere();
  // The cross product is perpendicular to d, so turning about it tilts d by the full angle drawn.
  // The result has length 1 whatever the length of direction.
  const KVXVector3 axis = Cross(d + r, d).normalized();
  return KVXQuaternion::AngleAxis(random.Value() * angle, axis) * d;
}

KVXVector3 KVXVector3::Parse(std::string_view text) {
  float xyz[3] = {0, 0, 0};
  size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    const size_t comma = text.find(',', start);
    const std::string_view part =
        text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    KVX::XML::XMLUtils::TryParseFloat(part, xyz[i]);
    // The last part has no comma after it: "1,2" stops here with z still 0. In "1,2,3,4" the loop
    // ends after three parts and the 4 is ignored.
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return {xyz[0], xyz[1], xyz[2]};
}

std::string KVXVector3::ToString() const { return fmt::format("({}, {}, {})", x, y, z); }

}  // namespace KVX::Math
