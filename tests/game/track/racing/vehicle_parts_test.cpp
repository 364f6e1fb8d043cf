/*
 * Tests the parts of the simulated vehicle one at a time, without a world or a car: gearbox,
 * engine, clutch, differential, brake, wing, suspension and tyre. Each part is built from plain
 * numbers, given a speed, load or travel, and asked for its torque or force, which is compared
 * with a value worked out by hand. Several parts remember their last input, so the order of the
 * calls within a test is part of what it checks.
 */
#include "game/track/vehicles/simulation/vehicle_parts.h"
#include "game/track/vehicles/simulation/tyre.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace KVX::Racing;

TEST(VehicleParts, GearboxCountsConsecutiveGearsAndRefusesOthers) {
  Gearbox gearbox(0.3f, 0);
  for (const auto& [gear, ratio] :
       std::vector<std::pair<int, float>>{{-1, 3.5f}, {0, 0}, {1, 3.2f}, {2, 2.1f}, {3, 1.4f}}) {
    gearbox.SetGearRatio(gear, ratio);
  }
  EXPECT_EQ(gearbox.ForwardGears(), 3);
  EXPECT_EQ(gearbox.ReverseGears(), 1);
  gearbox.SetGearRatio(5, 0.8f);
  EXPECT_EQ(gearbox.ForwardGears(), 3) << "gear 5 without gear 4";
  EXPECT_FLOAT_EQ(gearbox.GetGearRatio(5), 1) << "outside the range";
  // The refused change leaves the gearbox in neutral, gear 0. The next change to gear 2 is
  // accepted, and its ratio turns a torque of 10 into 2.1 x 10 = 21.
  gearbox.ChangeGear(5);
  EXPECT_EQ(gearbox.CurrentGear(), 0);
  gearbox.ChangeGear(2);
  EXPECT_FLOAT_EQ(gearbox.GetTorque(10), 21);
  EXPECT_FLOAT_EQ(gearbox.UpdateClutchSpeed(10), gearbox.GetClutchSpeed(10));
}

TEST(VehicleParts, EngineLimiterStallAndIdleSearch) {
  // A flat 300 Nm from 1000 RPM, friction 0.001.
  Engine engine(0.2f, 150, {}, 7000, 7000, 0.9f, 1000, 500, 0.001f);
  const std::vector<engine::Keyframe> keys{{0, 0, 0, 0}, {1000, 300, 0, 0}, {8000, 300, 0, 0}};
  engine.SetTorqueCurve(0, keys, VehicleUtils::CurveSmooth::Linear);
  // The idle throttle is searched: the first 0.01 step whose torque at the start RPM beats the friction there.
  // Friction at the start RPM is (1 - v) x 34.03 Nm against 300 v Nm: 0.10 falls short, 0.11 holds.
  EXPECT_NEAR(engine.IdleThrottle(), 0.11f, 1e-5);
  engine.Throttle(1);

  // The rows run in order on one engine, because the limiter remembers that it has cut in. It cuts
  // at 7000, still holds at 6950 and lets go by 6899, so swapping rows changes the expected
  // results.
  const struct {
    float rpm;
    bool combustion;
  } steps[] = {{6000, true}, {7000, false}, {6950, false}, {6899, true}, {400, false}};
  for (const auto& step : steps) {
    engine.SetRPM(step.rpm);
    engine.Update(0.01f);
    if (step.combustion) {
      // Taking the friction away leaves the combustion torque, which must be close to the curve's
      // flat 300.
      EXPECT_GT(engine.Torque() - engine.GetFrictionTorque(engine.AngularVelocity(), 1, 1), 299) << step.rpm;
    } else if (step.rpm > 1000) {
      // The throttle is still fully open here, yet the friction matches that of a closed one,
      // since the limiter has cut the combustion. The stalled row at 400 is left to the checks
      // after the loop.
      EXPECT_FLOAT_EQ(engine.Torque(), engine.GetFrictionTorque(engine.AngularVelocity(), 0, 1)) << step.rpm;
    }
  }
  EXPECT_TRUE(engine.Stalled());
  EXPECT_FLOAT_EQ(engine.Torque(), 100 * engine.GetFrictionTorque(engine.AngularVelocity(), 0, 1))
      << "a stalled engine has no combustion and a hundred times its friction";

  engine.SetRPM(3000);
  engine.Refresh(0.4f, 160, {0, 0.5f, 1}, 6500, 6800, 0.1f, 900, 450, 0.002f);
  EXPECT_NEAR(engine.RPM(), 3000, 0.01f) << "a refresh keeps the engine turning";
  EXPECT_FLOAT_EQ(engine.Inertia(), 0.4f);
  EXPECT_FLOAT_EQ(engine.RPMLimit(), 6800);
}

TEST(VehicleParts, ClutchDifferentialBrakeAndWing) {
  Friction clutch(1, 10, 0.2f, 1, 0.001f);
  // The torque takes the sign of the speed difference. A difference of 0.005 is too small to count
  // as slip and gives none.
  EXPECT_FLOAT_EQ(clutch.GetTorque(100, 50), 2);
  EXPECT_FLOAT_EQ(clutch.GetTorque(50, 100), -2);
  EXPECT_FLOAT_EQ(clutch.GetTorque(100, 100.005f), 0);
  EXPECT_TRUE(clutch.Engaged());

  Differential open(3, 0, 0, 0, 0.5f);
  open.UpdateDriveshaftSpeed(10, 0);
  open.UpdateWheelTorques(100);
  EXPECT_FLOAT_EQ(open.SideLeftTorque(), 150);
  EXPECT_FLOAT_EQ(open.SideRightTorque(), 150);
  Differential limited(3, 20, 0, 0, 0.5f);
  // The driveshaft turns at the mean wheel speed times the final drive, (10 + 0) / 2 x 3 = 15.
  // This call also has to come before the torques, which depend on which side is faster.
  EXPECT_FLOAT_EQ(limited.UpdateDriveshaftSpeed(10, 0), 15);
  limited.UpdateWheelTorques(100);
  // An even split would be 100 x 3 / 2 = 150 a side. The left wheel is faster and passes 20 to the
  // right one, so the sum stays 300.
  EXPECT_FLOAT_EQ(limited.SideLeftTorque(), 130) << "the faster side gives up the drag, clamped at the anti-slip";
  EXPECT_FLOAT_EQ(limited.SideRightTorque(), 170);

  Brake brake(1, 100, 0.3f, 1, 1, 0.001f, 0);
  brake.BrakeCoeff(1);
  EXPECT_FLOAT_EQ(brake.GetTorque(10), 30);
  EXPECT_FLOAT_EQ(brake.GetTorque(-10), -30);
  // The locking speed is 100 x 0.001 / 0.3, about 0.333, so 0.3 locks the wheel and 0.4 does not.
  EXPECT_FLOAT_EQ(brake.GetTorque(0.3f), 0) << "slower than pressure x threshold / radius: locked";
  EXPECT_TRUE(brake.Locked());
  EXPECT_TRUE(brake.WillLock(0.3f));
  EXPECT_FALSE(brake.WillLock(0.4f));

  // Downforce: lift from a lift speed of 10 driving forward, of 2 driving backward.
  const Wing wing(1.2f, 0, 0, 1, -1, 0, {});
  // The vector is the air's motion past the wing, so driving forward gives a negative z. The force
  // is half the density times the lift speed squared: 0.6 x 100 = 60 forward and 0.6 x 4 = 2.4
  // backward, both pointing down.
  EXPECT_FLOAT_EQ(wing.GetForce({0, 0, -10}).y, -60);
  EXPECT_FLOAT_EQ(wing.GetForce({0, 0, 10}).y, -2.4f);
  const Wing drag(1.2f, 0.5f, 0.3f, 0, 0, 0, {});
  const KVX::Math::KVXVector3 dragged = drag.GetForce({0, 0, -10});
  EXPECT_FLOAT_EQ(dragged.z, -10 * 10 * 0.6f * 0.3f * 0.5f);
  EXPECT_FLOAT_EQ(dragged.y, 0) << "a drag surface has no lift";
}

TEST(VehicleParts, SuspensionClampsItsTravelAndCapsItsForce) {
  Suspension suspension(25, 2, 3, 0.2f, 0, 0, 0, 0, -1, 0);
  suspension.Displacement(0.1f);
  suspension.Displacement(0.3f);
  EXPECT_FLOAT_EQ(suspension.Displacement(), 0.2f);
  EXPECT_NEAR(suspension.Overtravel(), 0.1f, 1e-6);
  // The damping speed comes from the last two displacements: 0.1 to the clamped 0.2 within 0.1 s
  // is 1, so the force is 5 + 2 = 7. The move back gives 2.5 - 3 = -0.5, so a force may be
  // negative.
  EXPECT_NEAR(suspension.GetForce(0.1f), 0.2f * 25 + 2 * 1, 1e-4) << "compressing: spring plus bounce damping";
  suspension.Displacement(0.1f);
  EXPECT_NEAR(suspension.GetForce(0.1f), 0.1f * 25 + 3 * -1, 1e-4) << "extending: rebound damping";
  suspension.MaxForce(1);
  suspension.Displacement(0.2f);
  EXPECT_FLOAT_EQ(suspension.GetForce(0.1f), 1);
}

TEST(VehicleParts, TyreGivesNothingUnloadedAndItsPeakFromItsCoefficients) {
  Tyre tyre;
  std::vector<float> longitudinal(11, 0), lateral(15, 0), align(18, 0);
  longitudinal[0] = 1.65f, longitudinal[1] = -20, longitudinal[2] = 1500, longitudinal[4] = 300;
  lateral[0] = 1.3f, lateral[1] = -50, lateral[2] = 1200, lateral[3] = 2000, lateral[4] = 10;
  align[0] = 2.4f, align[1] = -3, align[2] = -2, align[4] = -1;
  tyre.SetParams(longitudinal, lateral, align);
  tyre.InitSigmaMaxCurve(20);
  tyre.InitAlphaMaxCurve(20);
  EXPECT_EQ(tyre.GetForces(0, 1, {0, 0, 10}, 12, 0), KVX::Math::KVXVector3::zero);
  // The load enters the formula in thousands: 4000 counts as 4, which gives 1420 x 4 = 5680.
  EXPECT_FLOAT_EQ(tyre.GetMaximumLongitudinalForce(4000), (-20 * 4 + 1500) * 4);
  const float sigmaMax = tyre.GetSigmaMax(4000);
  EXPECT_GT(sigmaMax, 0);
  EXPECT_LT(tyre.PacejkaLongitudinal(4, sigmaMax + 0.05f, 1), tyre.PacejkaLongitudinal(4, sigmaMax, 1) + 1e-3f);
  const KVX::Math::KVXVector3 pushing = tyre.GetForces(4000, 1, {0, 0, 10}, 10.5f, 0);
  EXPECT_GT(pushing.z, 0) << "a patch faster than the hub drives the car on";
  // The slide is the patch's extra speed over the hub's, (10.5 - 10) / 10 = 0.05. The slide ratio
  // then measures it against the slip at which the force peaks.
  EXPECT_NEAR(tyre.Slide(), 0.05f, 1e-6);
  EXPECT_NEAR(tyre.SlideRatio(), 0.05f / sigmaMax, 1e-5);
  EXPECT_TRUE(std::isfinite(tyre.GetMaximumAlignForce(4000, 0)));
}

}  // namespace
