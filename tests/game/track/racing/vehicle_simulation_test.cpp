/*
 * Runs whole cars, built from vehicle files, on the fixture's flat ground and checks them through
 * their speed, posture, forces, drawn parts and sounds. Making a car just names its file; the
 * first world step reads it, so settings that must take part in the reading are made before that
 * step. After it, a test confirms that the car is simulated, sets the input or the body's
 * velocity, steps the world and reads the results. Drawn wheels, chassis and sounds are extra
 * components on the car or its child nodes that follow the same simulation.
 */
#include "engine/render/particle_system.h"
#include "game/track/vehicles/companions/chassis_graphics.h"
#include "game/track/vehicles/companions/wheel_graphics.h"
#include "simulation_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace racing_testing {
namespace {

using VehicleSimulation = SimulationFixture;

// Both texts must stand in the same error, so that a file named in one message and a fault named
// in another do not pass as a match.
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
  EXPECT_EQ(vehicle->Traction(), KVX::Racing::VehicleUtils::Traction::AWD);
  // A negative first ratio is reverse: five forward gears and one reverse.
  EXPECT_EQ(vehicle->GearBox()->ForwardGears(), 5);
  EXPECT_EQ(vehicle->GearBox()->ReverseGears(), 1);
  EXPECT_FLOAT_EQ(vehicle->GearBox()->GetGearRatio(0), 0);
  // All wheels drive: the central differential takes the final drive, and the spring is the file's value scaled
  // by a tenth.
  ASSERT_NE(vehicle->GetDifferential(2), nullptr);
  // With the final drive of 3.4 in the central differential, the front one has to stay at 1, or
  // the reduction would be applied twice on the way to the wheels.
  EXPECT_FLOAT_EQ(vehicle->GetDifferential(2)->FinalDrive(), 3.4f);
  EXPECT_FLOAT_EQ(vehicle->GetDifferential(0)->FinalDrive(), 1);
  EXPECT_FLOAT_EQ(vehicle->GetSuspension(2)->SpringCoeff(), 42000);
  // The brake's pressure carries its bias once here and once more when it brakes.
  EXPECT_FLOAT_EQ(vehicle->GetBrake(0)->MaxPressure(), 1300000 * 0.6f);
  EXPECT_EQ(vehicle->Wings().size(), 2u);
  EXPECT_LT(vehicle->AerodynamicDownforceCoeff(), 0);
  EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

constexpr float kHundredKmh = 100 / 3.6f;

TEST_F(VehicleSimulation, AcceleratesThroughItsGearsBrakesAndCorners) {
  MakeCar("racing/sample_car.xml");
  // The car is created at ground height and needs this second to come to rest on its springs
  // before its speed means anything.
  world.Step(60);
  ASSERT_TRUE(vehicle->Simulating());
  EXPECT_LT(Speed(), 0.05f) << "settled on its springs";
  input->Throttle(1);
  int topGear = 0;
  // A run that never reaches the speed returns -1, which the lower bound of 4 seconds below turns
  // into a failure.
  const float zeroToHundred = RunUntil(
      [&] {
        topGear = std::max(topGear, vehicle->GearBox()->CurrentGear());
        return Speed() >= kHundredKmh;
      },
      20);
  const float brakeStart = car->Position().z;
  input->Throttle(-1);
  const float stopTime = RunUntil([&] { return Speed() < 0.3f; }, 20);
  // The z difference is the whole distance because the car has not been steered yet and still runs
  // straight along z.
  const float stoppingDistance = car->Position().z - brakeStart;
  std::printf("0-100 km/h in %.2f s (up to gear %d); 100-0 km/h in %.1f m and %.2f s\n", zeroToHundred, topGear,
              stoppingDistance, stopTime);
  // A quick road car, through first into second, and a stop at about one g.
  EXPECT_GT(zeroToHundred, 4);
  EXPECT_LT(zeroToHundred, 9);
  EXPECT_GE(topGear, 2);
  // Braking at one g from 27.8 m/s takes 27.8 x 27.8 / (2 x 9.81), about 39 m, which lies well
  // inside these bounds.
  EXPECT_GT(stoppingDistance, 30);
  EXPECT_LT(stoppingDistance, 60);

  // Steady steering at about 60 km/h turns the car on a circle without tipping it.
  input->Throttle(0.6f);
  RunUntil([&] { return Speed() >= 60 / 3.6f; }, 20);
  input->Steering(0.1f);
  const engine::Vec3 before = car->Forward();
  world.Step(120);
  const float speed = Speed();
  const float yawRate = glm::length(body->AngularVelocity());
  std::printf("cornering at %.1f km/h: %.2f m/s2 lateral\n", speed * 3.6f, speed * yawRate);
  // A cosine of 0.97 is a turn of about 14 degrees. The limit of 0.95 for the up vector lets the
  // body lean by about 18.
  EXPECT_LT(glm::dot(before, car->Forward()), 0.97f) << "it turned";
  EXPECT_GT(glm::dot(car->Up(), engine::Vec3(0, 1, 0)), 0.95f) << "it stays on its wheels";
  // On a steady circle the lateral acceleration is speed times yaw rate: 16 m/s at 0.5 rad/s would
  // be 8 m/s2.
  EXPECT_GT(speed * yawRate, 3);
  EXPECT_LT(speed * yawRate, 13);
}

TEST_F(VehicleSimulation, TakesItsTuningFromTheSceneAndAfterTheFileIsRead) {
  MakeCar("racing/sample_car.xml");
  // The offsets have to be set before the first step, which reads the file. Wheel 1 takes the
  // front offset, 1 + 0.25, and wheel 3 the rear one, 1 - 0.5.
  vehicle->frontTyreSlideBiasOffs = 0.25f;
  vehicle->rearTyreSlideBiasOffs = -0.5f;
  world.Step();
  ASSERT_TRUE(vehicle->Simulating());
  // The file gives every tyre a slide bias of 1; the scene's offsets are added once it is read.
  EXPECT_FLOAT_EQ(vehicle->GetTyre(1)->SlideBias(), 1.25f);
  EXPECT_FLOAT_EQ(vehicle->GetTyre(3)->SlideBias(), 0.5f);

  // The torque curve is read again with a new coefficient: the file's 310 at 5000 RPM, times 0.5, then times 1.
  const KVX::Racing::Engine* engine = vehicle->GetEngine();
  EXPECT_NEAR(engine->GetTorqueFromCurve(1, 5000), 310 * 0.5f, 1);
  // Setting the coefficient leaves the curve in use alone, so the torque stays at 155 until the
  // refresh builds the curve again.
  vehicle->XmlTorqueCoeff(1);
  EXPECT_NEAR(engine->GetTorqueFromCurve(1, 5000), 310 * 0.5f, 1) << "only a refresh reads the curve again";
  vehicle->RefreshEngineTorqueCurve();
  EXPECT_NEAR(engine->GetTorqueFromCurve(1, 5000), 310, 1);
}

TEST_F(VehicleSimulation, RearsAtMostOnceInTwoSecondsUntilItStandsOffTheGround) {
  MakeCar("racing/sample_car.xml");
  world.Step(60);
  ASSERT_TRUE(vehicle->Simulating());
  // The argument is the start time in seconds, supplied by the test and not taken from the world's
  // clock.
  vehicle->StartRearing(10);
  EXPECT_TRUE(vehicle->Rearing());
  ASSERT_GT(RunUntil([&] { return !vehicle->Rearing(); }, 5), 0) << "the nose comes up and the rearing ends";
  EXPECT_LT(glm::dot(car->Up(), engine::Vec3(0, 1, 0)), std::cos(glm::radians(7.5f))) << "it stood up";
  // The wait counts from the last accepted start, not from the end of the rearing: 11.5 - 10 is
  // too soon, 12.5 - 10 is enough. The refused call does not restart the wait.
  vehicle->StartRearing(11.5f);
  EXPECT_FALSE(vehicle->Rearing()) << "within 2 seconds of the last start";
  vehicle->StartRearing(12.5f);
  EXPECT_TRUE(vehicle->Rearing());
  vehicle->StopRearing();
  EXPECT_FALSE(vehicle->Rearing());
}

TEST_F(VehicleSimulation, ASuspensionThatExtendsFasterThanItsSpringPushesPullsTheBodyAndLoadsNoTyre) {
  MakeCar("racing/sample_car.xml");
  world.Step(60);
  ASSERT_TRUE(vehicle->Simulating());
  for (int i = 0; i < 4; ++i)
    EXPECT_GT(vehicle->LastSuspensionForce(i).y, 0) << "settled: each spring holds the car up";
  body->SetVelocity({0, 2.5f, 0});  // thrown up off its springs: the next steps see them extend fast
  int pulling = 0;
  // The pull lasts briefly, so the loop looks at up to three steps and stops at the first one in
  // which a wheel pulls.
  for (int step = 0; step < 3 && pulling == 0; ++step) {
    world.Step();
    for (int i = 0; i < 4; ++i) {
      // A negative force means that the rebound damping exceeds the spring's push. The body is
      // then drawn down, but the tyre must not take this as a load, so its force has to be exactly
      // zero.
      if (vehicle->LastSuspensionForce(i).y >= 0) continue;
      ++pulling;
      EXPECT_EQ(vehicle->GetTyreForce(i), KVX::Math::KVXVector3::zero) << "wheel " << i;
    }
  }
  EXPECT_GT(pulling, 0) << "the rebound damping outweighs the spring";
}

TEST_F(VehicleSimulation, PlacesItsDrawnBodyAndItsShadowWithTheCar) {
  MakeCar("racing/sample_car.xml");
  engine::Node* body3d = world->CreateNode("Body", car);
  auto* chassis = body3d->Add<ChassisGraphics>();
  chassis->heightOffset = 0.2f;
  chassis->shadow = world->CreateNode("Shadow");
  engine::Node* wheelNode = world->CreateNode("WheelRearLeft", car);
  // The node stays inactive until the index is set, so that the wheel component starts already
  // knowing which wheel it draws.
  wheelNode->SetActive(false);
  auto* wheel = wheelNode->Add<WheelGraphics>();
  wheel->index = 2;
  wheelNode->SetActive(true);
  // The car has to be moving for this test: parts left behind at the starting place would
  // otherwise pass the position checks.
  input->Throttle(1);
  world.Step(120);
  ASSERT_EQ(vehicle->GetChassisGraphics(), body3d);
  const engine::Vec3 expected = car->TransformPoint({0, 0.2f, 0});
  EXPECT_LT(glm::length(body3d->Position() - expected), 0.05f);
  // The shadow lies just above the road under the car.
  EXPECT_NEAR(chassis->shadow->Position().y, 0.05f, 0.02f);
  EXPECT_NEAR(chassis->shadow->Position().z, body3d->Position().z, 0.05f);
  // The wheel sits at its suspended centre, a tyre's radius above the road.
  ASSERT_EQ(vehicle->GetWheelGraphics(2), wheel->GetNode());
  EXPECT_NEAR(wheel->GetNode()->Position().y, 0.32f, 0.03f);
  EXPECT_LT(glm::length(wheel->GetNode()->Position() - engine::Vec3(vehicle->GetWheelPosition(2))), 0.6f);
}

TEST_F(VehicleSimulation, AWheelFlamesUnderNitroUnlessAnAIDrivesAndKeepsItsSurfaceParticlesStillWhileRolling) {
  MakeCar("racing/sample_car.xml");
  engine::Node* shelf = world->CreateNode("Templates");
  // The inactive shelf keeps the template effects from running themselves. The wheel makes its own
  // instances from them, which the checks below find under the wheel's node.
  shelf->SetActive(false);
  auto effect = [&](const char* name) {
    engine::Node* node = world->CreateNode(name, shelf);
    node->Add<engine::ParticleSystem>();
    return node;
  };
  engine::Node* wheelNode = world->CreateNode("WheelRearLeft", car);
  wheelNode->SetActive(false);
  auto* wheel = wheelNode->Add<WheelGraphics>();
  wheel->index = 2;
  wheel->particleSystems = {effect("Dust"), effect("Smoke"), effect("Turf")};
  wheel->fireParticleSystems = effect("Flame");
  wheelNode->SetActive(true);
  // A light throttle keeps the tyre rolling without a slide, so no surface effect may emit.
  input->Throttle(0.3f);
  world.Step(90);
  ASSERT_TRUE(vehicle->Simulating());
  for (int surface = 0; surface < 3; ++surface) {
    ASSERT_NE(wheel->ParticleInstance(surface), nullptr);
    EXPECT_EQ(wheel->ParticleInstance(surface)->Parent(), wheelNode);
    EXPECT_FALSE(WheelGraphics::Emitting(wheel->ParticleInstance(surface))) << "rolling, not sliding: " << surface;
  }
  ASSERT_NE(wheel->FireInstance(), nullptr);
  EXPECT_FALSE(WheelGraphics::Emitting(wheel->FireInstance()));

  vehicle->EngineNitroPower(50);
  world.Step();
  EXPECT_TRUE(WheelGraphics::Emitting(wheel->FireInstance())) << "nitro on a wheel on the road";
  const engine::Vec3 contact = vehicle->GetWheelContactProperties(2).position;
  EXPECT_NEAR(wheel->FireInstance()->Position().y, contact.y + 0.1f, 1e-3f);
  // A dot product below -0.9 keeps the flame within about 26 degrees of straight backwards.
  EXPECT_LT(glm::dot(wheel->FireInstance()->Forward(), car->Forward()), -0.9f) << "the flame blows backwards";
  wheel->IsPlayerAiEnabled(true);
  world.Step();
  EXPECT_FALSE(WheelGraphics::Emitting(wheel->FireInstance())) << "an AI driver shows no flame";
  wheel->IsPlayerAiEnabled(false);
  // This step runs without the AI again, so the reset is checked under the conditions that lit the
  // flame before.
  world.Step();
  wheel->ResetParticles();
  EXPECT_FALSE(WheelGraphics::Emitting(wheel->FireInstance()));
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
    // Errors left from the case before are dropped, so a match has to come from this file.
    world.errors.clear();
    MakeCar(c.file);
    // The box's underside starts 0.45 above the ground, and five steps are too short a fall to
    // reach it, so the body is still moving down when its velocity is read.
    world.Step(5);
    EXPECT_FALSE(vehicle->Simulating()) << c.file;
    EXPECT_TRUE(AnyErrorMentions(world.errors, c.file, c.what))
        << c.file << ": " << (world.errors.empty() ? "" : world.errors.front());
    // Not simulated: the body falls under gravity alone, untouched by wheels.
    EXPECT_LT(body->Velocity().y, 0) << c.file;
    // The next car is created at the same place, so this one has to go first or their boxes would
    // overlap.
    car->GetWorld().Destroy(car);
    world.Step();
  }
}

}  // namespace
}  // namespace racing_testing

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "game/track/vehicles/companions/vehicle_sounds.h"

namespace racing_testing {
namespace {

// A car with vehicle sounds: a rolling loop on each drawn wheel and the engine layers, silent at rest; as the car
// pulls away the wheels grow louder, and the revs hand the engine's sound from the lowest layer up the stack.
TEST_F(VehicleSimulation, ItsSoundsFollowTheWheelsSpeedAndTheEnginesRevs) {
  MakeCar("racing/sample_car.xml");
  for (int i = 0; i < 4; ++i) {
    engine::Node* wheelNode = world->CreateNode("Wheel" + std::to_string(i), car);
    wheelNode->SetActive(false);
    wheelNode->Add<WheelGraphics>()->index = i;
    wheelNode->SetActive(true);
  }
  // A tenth of a second of constant signal is enough, since the test reads volumes and never the
  // sound itself.
  const std::vector<float> tone(4410, 0.25f);
  auto* sounds = car->Add<VehicleSounds>();
  sounds->wheelClip = engine::AudioClip::FromSamples(tone, 1, 44100);
  for (int i = 0; i < 3; ++i) sounds->engineClips.push_back(engine::AudioClip::FromSamples(tone, 1, 44100));
  world.Step(2);
  ASSERT_TRUE(sounds->Initialized());
  ASSERT_EQ(sounds->EngineLayers().size(), 3u);
  for (const auto& wheel : sounds->WheelSources()) {
    ASSERT_TRUE(wheel);
    EXPECT_TRUE(wheel->Loop());
    EXPECT_LT(wheel->Volume(), 0.05f) << "the car has not moved yet";
  }
  const float limit = vehicle->GetEngine()->RPMLimit();
  // The layers share the rev range evenly: of three, the lowest belongs to a third of the limit
  // and the highest to the limit itself.
  EXPECT_FLOAT_EQ(sounds->LayerRpm(2), limit);
  EXPECT_FLOAT_EQ(sounds->LayerRpm(0), limit / 3);
  const float idleLow = sounds->EngineLayers()[0]->Volume();
  const float idleHigh = sounds->EngineLayers()[2]->Volume();
  EXPECT_GT(idleLow, idleHigh) << "at idle the lowest layer sounds";

  input->Throttle(1);
  float loudestHigh = 0;
  for (int frame = 0; frame < 300; ++frame) {
    world.Step();
    // The loudest value is kept because the revs fall again at a gear change, so the top layer may
    // well be quiet in the last frame.
    loudestHigh = std::max(loudestHigh, sounds->EngineLayers()[2]->Volume());
  }
  EXPECT_GT(sounds->WheelSources()[0]->Volume(), 0.3f) << "rolling at " << Speed() << " m/s";
  EXPECT_GT(loudestHigh, idleHigh + 0.3f) << "the revs reach the top layer on the way up the gears";
  EXPECT_TRUE(world.errors.empty());
}

}  // namespace
}  // namespace racing_testing
