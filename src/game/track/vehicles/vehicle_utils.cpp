/*
 * Builds a curve from a copy of the given keys, so the caller's keys stay untouched, and replaces
 * their tangents unless the mode is Free.
 */
#include "game/track/vehicles/vehicle_utils.h"

#include <vector>

namespace KVX::Racing {

engine::Curve VehicleUtils::CreateCurve(std::span<const engine::Keyframe> keys, CurveSmooth curveSmooth) {
  std::vector<engine::Keyframe> copy(keys.begin(), keys.end());
  if (curveSmooth != CurveSmooth::Free) {
    for (size_t i = 0; i + 1 < copy.size(); ++i) {
      const float span = copy[i + 1].time - copy[i].time;
      // Keys (0, 0) and (2, 5) give 2.5; two keys at the same time give 0.
      const float slope = span != 0 ? (copy[i + 1].value - copy[i].value) / span : 0;
      copy[i].outTangent = slope;
      copy[i + 1].inTangent = slope;
    }
    if (!copy.empty()) copy.front().inTangent = copy.front().outTangent;
  }
  engine::Curve curve(std::move(copy));
  if (curveSmooth == CurveSmooth::Auto) curve.SmoothTangents();
  return curve;
}

}  // namespace KVX::Racing
