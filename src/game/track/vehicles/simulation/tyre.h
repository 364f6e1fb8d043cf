#pragma once

#include "engine/animation/curve.h"
#include "game/core/math/kvx_vector3.h"

#include <vector>

namespace KVX::Racing {

/// A tyre of the magic formula: longitudinal force by slip ratio, lateral force and aligning moment by slip angle,
/// each shaped by its coefficient list, with the best slip ratio and angle pre-sampled by load.
class Tyre {
 public:
  void SetParams(std::vector<float> longitudinal, std::vector<float> lateral, std::vector<float> align);
  void SetRollResistance(float resistance, float coeff) {
    rollResistance = resistance;
    rollResistanceCoeff = coeff;
  }
  void InitSigmaMaxCurve(int samples);
  void InitAlphaMaxCurve(int samples);
  /// Loads in newtons.
  float CalculateSigmaMax(float loadKN) const;
  float CalculateAlphaMax(float loadKN) const;
  float GetSigmaMax(float load) const { return sigmaMaxCurve.Evaluate(load * 0.001f); }
  float GetAlphaMax(float load) const { return alphaMaxCurve.Evaluate(load * 0.001f); }
  float GetBestSteeringAngle(float load) const { return GetAlphaMax(load); }
  /// (lateral force, aligning moment, longitudinal force) in the wheel frame, for a hub velocity in that frame
  /// (x across, z along) and a contact patch speed.
  Math::KVXVector3 GetForces(float load, float frictionCoeff, Math::KVXVector3 hubVelocity, float patchSpeed,
                             float camber);
  float PacejkaLongitudinal(float fz, float sigma, float mu) const;
  float PacejkaLateral(float fz, float alpha, float camber, float mu) const;
  float PacejkaAlign(float fz, float sigma, float alpha, float camber, float mu) const;
  float GetMaximumLongitudinalForce(float load) const;
  float GetMaximumLateralForce(float load, float camber) const;
  /// The aligning moment at the best slip angle for the load.
  float GetMaximumAlignForce(float load, float camber) const;
  float GetRollResistance(float speed, float factor) const;

  float Radius() const { return radius; }
  void Radius(float value) { radius = value; }
  float Tread() const { return tread; }
  void Tread(float value) { tread = value; }
  float SlideBias() const { return slideBias; }
  void SlideBias(float value) { slideBias = value; }
  float Slide() const { return slide; }
  float Slip() const { return slip; }
  float SlideRatio() const { return slideRatio; }
  float SlipRatio() const { return slipRatio; }
  float FeedbackEffect() const { return feedbackEffect; }
  const std::vector<float>& LongitudinalParams() const { return longitudinalParams; }

 private:
  static float Coefficient(const std::vector<float>& list, size_t index) {
    return index < list.size() ? list[index] : 0.0f;
  }

  std::vector<float> longitudinalParams, lateralParams, alignParams;
  float radius = 0.3f;
  float tread = 0;
  float rollResistance = 0, rollResistanceCoeff = 0;
  engine::Curve sigmaMaxCurve, alphaMaxCurve;
  float feedbackEffect = 0;
  float slideBias = 1;
  float slide = 0, slip = 0, slideRatio = 0, slipRatio = 0;
};

}  // namespace KVX::Racing
