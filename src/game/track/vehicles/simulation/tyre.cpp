/*
 * Evaluates the magic formula from three coefficient lists and combines the results into the
 * forces of one contact patch. SetParams comes first, then the two curve set-ups, which search the
 * formulas for the slip of greatest force at a range of loads. GetForces and the lateral and
 * aligning maxima read those curves, so they must be rebuilt when the coefficients change. The
 * Pacejka functions take kilonewtons, while GetForces and the GetMaximum queries take newtons and
 * convert. A coefficient missing from its list counts as zero.
 */
#include "game/track/vehicles/simulation/tyre.h"

#include "game/core/math/kvx_math.h"
#include "game/track/vehicles/vehicle_utils.h"

#include <algorithm>
#include <cmath>

namespace KVX::Racing {

namespace {
// Heavier loads are evaluated as this one, so 40 kN gives the same formula result as 30 kN.
constexpr float kMaxLoadKN = 30;
constexpr float kMinLoadKN = 0.00001f;
// Keeps the slip finite near standstill: with the hub at rest and a patch speed of 1, the slip
// ratio is 1 / 0.1 = 10.
constexpr float kMinHubSpeed = 0.1f;
constexpr float kMinCombinedSlip = 0.00001f;

/// The magic formula's shape for a shifted slip.
float Shape(float b, float c, float d, float e, float s) {
  const float x = b * s;
  // The sine keeps the result within plus or minus d, and a shifted slip of 0 gives 0. The slope
  // there is b * c * d, as e has no effect at that point.
  return d * std::sin(c * std::atan(x - e * (x - std::atan(x))));
}
}  // namespace

void Tyre::SetParams(std::vector<float> longitudinal, std::vector<float> lateral, std::vector<float> align) {
  longitudinalParams = std::move(longitudinal);
  lateralParams = std::move(lateral);
  alignParams = std::move(align);
}

float Tyre::PacejkaLongitudinal(float fz, float sigma, float mu) const {
  const auto& b = longitudinalParams;
  fz = std::min(fz, kMaxLoadKN);
  const float c = Coefficient(b, 0);
  const float peak = Coefficient(b, 1) * fz + Coefficient(b, 2);
  const float d = peak * fz * mu;
  const float denominator = c * peak;
  // A zero denominator makes the stiffness 0 and so the force 0, where a division would give NaN.
  // Friction is left out of the denominator, so it scales the slope at zero slip as well as the
  // peak.
  const float bb = denominator == 0
                       ? 0
                       : (Coefficient(b, 3) * fz + Coefficient(b, 4)) * std::exp(-Coefficient(b, 5) * fz) / denominator;
  const float e = (Coefficient(b, 6) * fz + Coefficient(b, 7)) * fz + Coefficient(b, 8);
  // The formula takes slip in percent: a ratio of 0.05 enters as 5. The other two terms shift the
  // curve sideways.
  const float s = 100 * sigma + Coefficient(b, 9) * fz + Coefficient(b, 10);
  return Shape(bb, c, d, e, s);
}

float Tyre::PacejkaLateral(float fz, float alpha, float camber, float mu) const {
  const auto& a = lateralParams;
  fz = std::min(fz, kMaxLoadKN);
  const float c = Coefficient(a, 0);
  const float peak = Coefficient(a, 1) * fz + Coefficient(a, 2);
  const float d = peak * fz * mu;
  const float denominator = c * peak * fz;
  const float a4 = Coefficient(a, 4);
  // Tested for zero because the load is divided by it in the arctangent.
  const float bb = denominator == 0 || a4 == 0 ? 0
                                               : Coefficient(a, 3) * std::sin(2 * std::atan(fz / a4)) *
                                                     (1 - Coefficient(a, 5) * std::fabs(camber)) / denominator;
  const float e = Coefficient(a, 6) * fz + Coefficient(a, 7);
  const float s = alpha + Coefficient(a, 8) * camber + Coefficient(a, 9) * fz + Coefficient(a, 10);
  // The terms added after the shape shift the curve up or down, so camber can give a side force
  // even at zero slip angle.
  return Shape(bb, c, d, e, s) + ((Coefficient(a, 11) * fz + Coefficient(a, 12)) * camber + Coefficient(a, 13)) * fz +
         Coefficient(a, 14);
}

float Tyre::PacejkaAlign(float fz, float /*sigma*/, float alpha, float camber, float mu) const {
  const auto& c = alignParams;
  fz = std::min(fz, kMaxLoadKN);
  const float cc = Coefficient(c, 0);
  const float d = (Coefficient(c, 1) * fz + Coefficient(c, 2)) * fz * mu;
  // Built from d, which contains the friction, so friction cancels out of the slope at zero slip
  // and only scales the height of the curve.
  const float denominator = cc * d;
  const float bb = denominator == 0 ? 0
                                    : (Coefficient(c, 3) * fz + Coefficient(c, 4)) * fz *
                                          (1 - Coefficient(c, 6) * std::fabs(camber)) *
                                          std::exp(-Coefficient(c, 5) * fz) / denominator;
  const float e = ((Coefficient(c, 7) * fz + Coefficient(c, 8)) * fz + Coefficient(c, 9)) *
                  (1 - Coefficient(c, 10) * std::fabs(camber));
  const float s = alpha + Coefficient(c, 11) * camber + Coefficient(c, 12) * fz + Coefficient(c, 13);
  return Shape(bb, cc, d, e, s) + ((Coefficient(c, 14) * fz + Coefficient(c, 15)) * camber + Coefficient(c, 16)) * fz +
         Coefficient(c, 17);
}

float Tyre::CalculateSigmaMax(float loadKN) const {
  float best = 0;
  float bestForce = -1;
  // Tries slip ratios from -2 to 2 in steps of 0.01. On equal forces the lowest slip is kept.
  // Friction 1 is enough, since friction changes the height of the curve but not where its peak
  // lies.
  for (int step = -200; step <= 200; ++step) {
    const float sigma = step * 0.01f;
    const float force = PacejkaLongitudinal(loadKN, sigma, 1);
    if (force > bestForce) {
      bestForce = force;
      best = sigma;
    }
  }
  return best;
}

float Tyre::CalculateAlphaMax(float loadKN) const {
  float best = 0;
  float bestForce = -1;
  for (int step = -200; step <= 200; ++step) {
    // Degrees, from -20 to 20 in steps of 0.1. Camber is taken as 0, so the sampled angle doesn't
    // follow a leaning wheel.
    const float alpha = step * 0.1f;
    const float force = PacejkaLateral(loadKN, alpha, 0, 1);
    if (force > bestForce) {
      bestForce = force;
      best = alpha;
    }
  }
  return best;
}

namespace {
template <class Search>
engine::Curve SampleByLoad(int samples, Search search) {
  std::vector<engine::Keyframe> keys;
  for (int i = 1; i <= samples; ++i) {
    // Keys lie every 0.5 kN, so 20 samples cover 0.5 to 10 kN. The getters scale newtons by 0.001
    // to match.
    const float load = 0.5f * static_cast<float>(i);
    keys.push_back({load, search(load), 0, 0});
  }
  return VehicleUtils::CreateCurve(keys, VehicleUtils::CurveSmooth::Linear);
}
}  // namespace

void Tyre::InitSigmaMaxCurve(int samples) {
  sigmaMaxCurve = SampleByLoad(samples, [this](float load) { return CalculateSigmaMax(load); });
}

void Tyre::InitAlphaMaxCurve(int samples) {
  alphaMaxCurve = SampleByLoad(samples, [this](float load) { return CalculateAlphaMax(load); });
}

Math::KVXVector3 Tyre::GetForces(float load, float frictionCoeff, Math::KVXVector3 hubVelocity, float patchSpeed,
                                 float camber) {
  const float fz = load * VehicleUtils::ToKiloNewtons;
  // Returns before the slip values and the feedback moment are written, so these keep the results
  // of the last loaded call.
  if (fz < kMinLoadKN) return Math::KVXVector3::zero;
  const float v = std::max(std::fabs(hubVelocity.z), kMinHubSpeed);
  // Positive when the patch runs faster than the hub: 21 against 20 gives 0.05.
  const float sigma = (patchSpeed - hubVelocity.z) / v;
  // The sign is opposite to the sideways motion: x 1 at forward speed 10 gives about -5.7 degrees.
  const float alpha = -std::atan2(hubVelocity.x, v) * Math::KVXMath::ToDegrees;
  const float sigmaMax = GetSigmaMax(load);
  const float alphaMax = GetAlphaMax(load);
  // Scaled so that 1 is the slip of greatest force, which makes the two directions comparable.
  const float s = sigmaMax != 0 ? sigma / sigmaMax : 0;
  const float a = alphaMax != 0 ? alpha / alphaMax : 0;
  slideRatio = s;
  slipRatio = a;
  // Joins both slips into one demand on the tyre. Ratios of 0.6 and 0.8 give 1, so both curves are
  // read at their peak, and the return value keeps 0.6 of the longitudinal and 0.8 of the lateral
  // force. The lower bound avoids dividing by zero when there is no slip.
  const float rho = std::max(std::sqrt(s * s + a * a), kMinCombinedSlip);
  const float fx = PacejkaLongitudinal(fz, sigmaMax * rho, frictionCoeff);
  const float fy = PacejkaLateral(fz, alphaMax * rho, camber, frictionCoeff);
  // The moment is taken from the plain slip angle, not from the combined slip.
  const float mz = PacejkaAlign(fz, sigma, alpha, camber, frictionCoeff);
  slide = sigma;
  slip = alpha;
  feedbackEffect = mz;
  return {a / rho * fy, mz, s / rho * fx};
}

float Tyre::GetMaximumLongitudinalForce(float load) const {
  const float fz = std::min(load * VehicleUtils::ToKiloNewtons, kMaxLoadKN);
  // The formula's d at friction 1, the bound on the force's size, so no slip has to be searched
  // for.
  return (Coefficient(longitudinalParams, 1) * fz + Coefficient(longitudinalParams, 2)) * fz;
}

float Tyre::GetMaximumLateralForce(float load, float camber) const {
  const float fz = std::min(load * VehicleUtils::ToKiloNewtons, kMaxLoadKN);
  return PacejkaLateral(fz, GetAlphaMax(load), camber, 1);
}

float Tyre::GetMaximumAlignForce(float load, float camber) const {
  const float fz = std::min(load * VehicleUtils::ToKiloNewtons, kMaxLoadKN);
  return PacejkaAlign(fz, 0, GetAlphaMax(load), camber, 1);
}

float Tyre::GetRollResistance(float speed, float factor) const {
  return ((speed < 0 ? -rollResistance : rollResistance) + rollResistanceCoeff * speed * speed) * factor;
}

}  // namespace KVX::Racing
