#include "simulation_fixture.h"

#include <algorithm>

namespace racing_testing {
namespace {

using VehicleSimulation = SimulationFixture;

bool AnyErrorMentions(const std::vector<std::string>& errors, std::string_view a, std::string_view b) {
  return std::any_of(errors.begin(), errors.end(), [&](const std::string& error) {
    return error.find(a) != std::string::npos && error.find(b) != std::string::npos;
  });
}

TEST_F(VehicleSimulation, ReadsEveryPartOfItsVehicleFile) {
  MakeCar("racing/sample_car.xml");
  world.Step();
  ASSERT_TRUE(vehicle->Simulating()) << (world.errors.empty() ? "" : world.errors.front());
  EXPECT_FLOAT_EQ(body->Mass(), 1250);
  EXPECT_EQ(vehicle->Traction(), KVX::Racing::VehicleUtils::Traction::RWD);
  // A negative first ratio is reverse: five forward gears and one reverse.
  EXPECT_EQ(vehicle->GearBox()->ForwardGears(), 5);
  EXPECT_EQ(vehicle->GearBox()->ReverseGears(), 1);
  EXPECT_FLOAT_EQ(vehicle->GearBox()->GetGearRatio(0), 0);
  // Only the rear differential drives, and the spring is the file's value scaled by a tenth.
  EXPECT_EQ(vehicle->GetDifferential(0), nullptr);
  ASSERT_NE(vehicle->GetDifferential(1), nullptr);
  EXPECT_FLOAT_EQ(vehicle->GetSuspension(2)->SpringCoeff(), 42000);
  // The brake's pressure carries its bias once here and once more when it brakes.
  EXPECT_FLOAT_EQ(vehicle->GetBrake(0)->MaxPressure(), 1300000 * 0.6f);
  EXPECT_EQ(vehicle->Wings().size(), 2u);
  EXPECT_LT(vehicle->AerodynamicDownforceCoeff(), 0);
  EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

TEST_F(VehicleSimulation, AFaultyFileIsNamedInTheErrorAndTheCarIsNotSimulated) {
  const struct {
    const char* file;
    const char* what;
  } cases[] = {{"racing/malformed_car.xml", "Invalid Vehicle xml"},
               {"racing/car_without_brakes.xml", "Brakes section"},
               {"racing/car_with_bad_mass.xml", "Mass"},
               {"racing/no_such_car.xml", "no readable vehicle file"}};
  for (const auto& c : cases) {
    world.errors.clear();
    MakeCar(c.file);
    world.Step(5);
    EXPECT_FALSE(vehicle->Simulating()) << c.file;
    EXPECT_TRUE(AnyErrorMentions(world.errors, c.file, c.what))
        << c.file << ": " << (world.errors.empty() ? "" : world.errors.front());
    // Not simulated: the body falls under gravity alone, untouched by wheels.
    EXPECT_LT(body->Velocity().y, 0) << c.file;
    car->GetWorld().Destroy(car);
    world.Step();
  }
}

}  // namespace
}  // namespace racing_testing
