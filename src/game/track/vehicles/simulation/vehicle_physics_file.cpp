#include "engine/base/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/node.h"
#include "game/core/asserts.h"
#include "game/core/xml/xml_reader.h"
#include "game/track/vehicles/simulation/vehicle_physics.h"

#include <cmath>

using KVX::Math::KVXVector3;
using KVX::Racing::VehicleUtils;
using KVX::XML::XMLNode;
using KVX::XML::XMLUtils;

namespace {

constexpr float kClutchThreshold = 0.001f;
constexpr float kBrakeLockThreshold = 0.0002f;
constexpr float kAirDensity = 1.2f;
// Multiplies the file's SpringCoeff, so a file value of 300 becomes a spring coefficient of 30.
constexpr float kSpringScale = 0.1f;
constexpr int kBestSlipSamples = 20;

/// Wheel indices of an axle ("front" 0 and 1, "rear" 2 and 3); none for any other value.
std::optional<int> AxleFirstWheel(const std::string& axle) {
  if (axle == "front") return 0;
  if (axle == "rear") return 2;
  // Readers skip an entry whose axle is neither word without logging it; if no other entry fills
  // those wheels, `AllPartsPresent` reports them.
  return std::nullopt;
}

}  // namespace

// Records a fault and returns to the reader, which decides whether to go on. A single entry in
// `fileErrors` is enough to make `ParseVehicleXml` return false, so call this only for faults that
// should keep the car from being simulated.
void VehiclePhysics::FileError(std::string_view what) {
  // The check's own words go to the assertion; the set-up's report names the file as well.
  KVX::Core::Asserts::Assert(false, what);
  fileErrors.push_back(fmt::format("Vehicle file {}: {}", fileName, what));
}

// Returns NaN after logging the fault, so callers can pass the result straight on: a part built
// from it may hold NaN, but the read as a whole then fails. Code that must not receive NaN has to
// test for it, as `ParseChassis` does with the mass.
float VehiclePhysics::Required(const XMLNode& section, std::string_view element) {
  const XMLNode* child = section[element];
  // Starts as NaN so that a missing child, or a parse that leaves the value untouched, ends in the
  // error branch below.
  float value = std::nanf("");
  if (child) XMLUtils::TryParseFloat(child->innerText, value);
  if (!child || std::isnan(value)) {
    FileError(fmt::format("{} lacks a readable {}", section.tagName, element));
    return std::nanf("");
  }
  return value;
}

// Only the element's presence is checked here. Unlike `Required`, a missing one gives a usable
// value, the zero vector, so the logged fault is the only sign that the position was not in the
// file.
KVXVector3 VehiclePhysics::RequiredVector(const XMLNode& section, std::string_view element) {
  const XMLNode* child = section[element];
  if (!child) {
    FileError(fmt::format("{} lacks {}", section.tagName, element));
    return KVXVector3::zero;
  }
  return XMLUtils::ParseVector3(child);
}

bool VehiclePhysics::ParseVehicleXml(std::string_view text, std::string_view source) {
  // Both are set before anything can fail, because `FileError` puts `fileName` in its messages and
  // errors of an earlier read must not fail this one.
  fileName = source;
  fileErrors.clear();
  const std::unique_ptr<XMLNode> root = KVX::XML::XMLReader().read(text);
  // The reader's root is a wrapper; the Vehicle element is its first child. Empty text or a
  // different first element ends the read here, before any part is touched.
  const XMLNode* document = root && !root->children.empty() ? root->children.front().get() : nullptr;
  if (!document || document->tagName != "Vehicle") {
    FileError("Invalid Vehicle xml");
    return false;
  }
  using Reader = void (VehiclePhysics::*)(const XMLNode&);
  // Pairs each section's tag with its reader. The table's order has no effect, since the loop
  // below follows the document; a new section needs only a row here and, if it is required, a line
  // in `AllPartsPresent`.
  static const std::pair<std::string_view, Reader> kSections[] = {{"Chassis", &VehiclePhysics::ParseChassis},
                                                                  {"Steering", &VehiclePhysics::ParseSteering},
                                                                  {"Engine", &VehiclePhysics::ParseEngine},
                                                                  {"Friction", &VehiclePhysics::ParseFriction},
                                                                  {"Gearbox", &VehiclePhysics::ParseGearbox},
                                                                  {"Differential", &VehiclePhysics::ParseDifferential},
                                                                  {"Suspensions", &VehiclePhysics::ParseSuspensions},
                                                                  {"Tyres", &VehiclePhysics::ParseTyres},
                                                                  {"Wheels", &VehiclePhysics::ParseWheels},
                                                                  {"Brakes", &VehiclePhysics::ParseBrakes},
                                                                  {"Wings", &VehiclePhysics::ParseWings}};
  for (const auto& section : document->children) {
    for (const auto& [name, reader] : kSections) {
      // Sections with an unknown tag are passed over without a fault, and a tag that occurs twice
      // is read twice.
      if (section->tagName == name) (this->*reader)(*section);
    }
  }
  // `AllPartsPresent` stands on the left so that it runs even when the readers have already logged
  // faults; the other way round, `&&` would skip it and the missing parts would go unreported.
  return AllPartsPresent() && fileErrors.empty();
}

// Logs every missing part instead of stopping at the first: a file without a Tyres section gives
// four tyre faults. Counting from `before` makes the answer depend on this check alone, so with 2
// earlier faults and 4 new ones it compares 6 with 2 and returns false.
bool VehiclePhysics::AllPartsPresent() {
  const size_t before = fileErrors.size();
  auto need = [this](bool present, std::string_view part) {
    if (!present) FileError(fmt::format("no {}", part));
  };
  need(enginePart != nullptr, "Engine section");
  need(friction != nullptr, "Friction section");
  need(gearbox != nullptr, "Gearbox section");
  // Asks for the flag, not for a filled list, because a Wings section without entries is valid.
  need(wingsRead, "Wings section");
  // One is enough: front or rear drive makes a single differential, and only AWD makes all three.
  const bool anyDifferential = differentials[0] || differentials[1] || differentials[2];
  need(anyDifferential, "Differential section");
  // In wheel index order, the same as `AxleFirstWheel` plus 0 for left and 1 for right.
  static constexpr std::string_view kWheelNames[] = {"front left", "front right", "rear left", "rear right"};
  for (int i = 0; i < 4; ++i) {
    need(suspensions[i] != nullptr, fmt::format("{} suspension (Suspensions section)", kWheelNames[i]));
    need(tyres[i] != nullptr, fmt::format("{} tyre (Tyres section)", kWheelNames[i]));
    need(wheels[i] != nullptr, fmt::format("{} wheel (Wheels section)", kWheelNames[i]));
    need(brakes[i] != nullptr, fmt::format("{} brake (Brakes section)", kWheelNames[i]));
  }
  return fileErrors.size() == before;
}

void VehiclePhysics::ParseChassis(const XMLNode& node) {
  // An absent Traction element or any other text keeps the current value, RWD unless it has been
  // changed. `ParseDifferential` chooses its differentials by this value, so Chassis has to
  // precede Differential in the file.
  if (const XMLNode* tractionNode = node["Traction"]) {
    const std::string& text = tractionNode->innerText;
    if (text == "FWD") traction = VehicleUtils::Traction::FWD;
    if (text == "RWD") traction = VehicleUtils::Traction::RWD;
    if (text == "AWD") traction = VehicleUtils::Traction::AWD;
  }
  // Both values are read before the body is looked up, so that faults of the file are logged even
  // when there is no body to receive them.
  const float mass = Required(node, "Mass");
  const KVXVector3 centre = RequiredVector(node, "CenterOfMass");
  if (engine::Rigidbody* body = rigidBody.Get()) {
    // An unreadable mass leaves the body with the one it has, so NaN never reaches the physics
    // body from here.
    if (!std::isnan(mass)) body->SetMass(mass);
    body->SetCenterOfMass(centre);
  }
}

void VehiclePhysics::ParseSteering(const XMLNode& node) {
  minSteeringAngle = Required(node, "MinAngle");
  maxSteeringAngle = Required(node, "MaxAngle");
  steeringSpeedRatio = Required(node, "SpeedRatio");
  steeringMinSpeed = Required(node, "MinSpeed");
}

void VehiclePhysics::ParseEngine(const XMLNode& node) {
  const float inertia = Required(node, "Inertia");
  const float mass = Required(node, "Mass");
  const KVXVector3 position = RequiredVector(node, "Position");
  // The coefficients come before the engine is made, as `xmlRPMCoeff` scales its redline and
  // limit: 7000 RPM with a coefficient of 1.1 gives 7700. Start and stall RPM are passed on
  // unscaled.
  xmlTorqueCoeff = Required(node, "TorqueCoeff");
  xmlRPMCoeff = node["RPMCoeff"] ? XMLUtils::ParseFloat(node["RPMCoeff"]) : 1.0f;
  // Reading the section sets this again, to 3.5 when the element is absent, so a value set through
  // `EngineTorqueCoeff` earlier does not survive it.
  engineTorqueCoeff = node["EngineTorqueCoeff"] ? XMLUtils::ParseFloat(node["EngineTorqueCoeff"]) : 3.5f;
  enginePart = std::make_unique<KVX::Racing::Engine>(
      inertia, mass, position, Required(node, "RPMRedline") * xmlRPMCoeff, Required(node, "RPMLimit") * xmlRPMCoeff,
      Required(node, "IdleThrottle"), Required(node, "RPMStart"), Required(node, "RPMStall"),
      Required(node, "TorqueFriction"));
  const XMLNode* curve = node["TorqueCurve"];
  if (!curve) {
    // The engine already exists at this point, so `AllPartsPresent` would not notice the missing
    // curve; the fault logged here is what fails the read.
    FileError("Missing TorqueCurve node in: Engine");
    return;
  }
  const std::vector<engine::Keyframe> keys = ParseEngineTorqueCurve(*curve, xmlTorqueCoeff, xmlRPMCoeff);
  enginePart->SetTorqueCurve(enginePart->RPMRedline(), keys, VehicleUtils::CurveSmooth::Auto);
}

std::vector<engine::Keyframe> VehiclePhysics::ParseEngineTorqueCurve(const XMLNode& node, float torqueCoeff,
                                                                     float rpmCoeff) {
  std::vector<engine::Keyframe> keys;
  torqueCurveSamples.clear();
  for (const auto& sample : node.children) {
    if (sample->tagName != "Sample") continue;
    const std::vector<float> values = XMLUtils::ParseFloatArray(sample.get());
    if (values.size() < 2) {
      FileError("a TorqueCurve Sample is not an RPM and a torque");
      continue;
    }
    torqueCurveSamples.emplace_back(values[0], values[1]);
    keys.push_back({values[0] * rpmCoeff, values[1] * torqueCoeff, 0, 0});
  }
  // Counted before the zero key is added, so a lone sample at 1000 RPM is still a fault although
  // two keys are returned.
  if (keys.size() < 2) FileError(fmt::format("Must be defined at leat 2 curve samples in: {}", node.tagName));
  // Makes the curve start at 0 RPM with no torque. Only the first key is looked at, so samples are
  // expected in rising RPM.
  if (!keys.empty() && keys.front().time != 0) keys.insert(keys.begin(), engine::Keyframe{0, 0, 0, 0});
  return keys;
}

void VehiclePhysics::ParseFriction(const XMLNode& node) {
  friction =
      std::make_unique<KVX::Racing::Friction>(Required(node, "FrictionCoeff"), Required(node, "MaxPressure"),
                                              Required(node, "Radius"), Required(node, "Area"), kClutchThreshold);
}

void VehiclePhysics::ParseGearbox(const XMLNode& node) {
  gearbox = std::make_unique<KVX::Racing::Gearbox>(Required(node, "ShiftDelay"), 0);
  const XMLNode* ratios = node["Ratios"];
  if (!ratios) {
    FileError("Missing Ratios node in: Gearbox");
    return;
  }
  ParseGearboxRatios(*ratios);
}

// The first Ratio is reverse, gear -1, and the following ones are gears 1, 2 and so on; neutral
// has no entry and gets ratio 0 along with reverse. Four ratios thus fill gears -1, 1, 2 and 3.
// `gearbox` must already exist.
void VehiclePhysics::ParseGearboxRatios(const XMLNode& node) {
  int gear = -1;
  for (const auto& ratio : node.children) {
    if (ratio->tagName != "Ratio") continue;
    gearbox->SetGearRatio(gear, XMLUtils::ParseFloat(ratio.get()));
    if (gear == -1) gearbox->SetGearRatio(0, 0);
    gear = gear == -1 ? 1 : gear + 1;
  }
}

void VehiclePhysics::ParseDifferential(const XMLNode& node) {
  using Pos = VehicleUtils::DifferentialPos;
  const float finalDrive = Required(node, "FinalDrive");
  const float antiSlip = Required(node, "AntiSlip");
  xmlCentralSplit = Required(node, "CentralSplit");
  auto make = [&](float drive, float split) {
    return std::make_unique<KVX::Racing::Differential>(drive, antiSlip, 0.0f, 0.0f, split);
  };
  // Clears what an earlier read left, since the switch fills only the places its traction needs;
  // rear drive read after AWD would otherwise keep a front and a central one.
  for (auto& differential : differentials) differential.reset();
  switch (traction) {
    case VehicleUtils::Traction::FWD: differentials[static_cast<int>(Pos::FRONT)] = make(finalDrive, 0.5f); break;
    case VehicleUtils::Traction::RWD: differentials[static_cast<int>(Pos::REAR)] = make(finalDrive, 0.5f); break;
    case VehicleUtils::Traction::AWD:
      // With AWD the final drive sits in the central differential alone and the axles get 1, so
      // that the reduction is not applied twice along the shaft.
      differentials[static_cast<int>(Pos::FRONT)] = make(1, 0.5f);
      differentials[static_cast<int>(Pos::REAR)] = make(1, 0.5f);
      differentials[static_cast<int>(Pos::CENTRAL)] = make(finalDrive, xmlCentralSplit);
      break;
  }
}

// An entry without a side describes an axle and builds both its suspensions; one with a side only
// sets the hinge of a single wheel.
void VehiclePhysics::ParseSuspensions(const XMLNode& node) {
  for (const auto& entry : node.children) {
    if (entry->tagName != "Suspension") continue;
    if (!entry->HasAttribute("axle")) {
      FileError("Missing axle attribute in: Suspensions");
      continue;
    }
    const std::optional<int> first = AxleFirstWheel(entry->GetAttributeAsString("axle"));
    if (!first) continue;
    if (entry->HasAttribute("side")) {
      // Rear right is 2 + 1 = 3. Any side other than "left" counts as right.
      const int wheel = *first + (entry->GetAttributeAsString("side") == "left" ? 0 : 1);
      // The hinge needs a suspension to be stored in. An axle entry read later would also replace
      // the object and lose the hinge, hence the required order.
      if (!suspensions[wheel]) {
        FileError(fmt::format("Suspensions: the {} side entry comes before its axle's entry",
                              entry->GetAttributeAsString("axle")));
        continue;
      }
      suspensions[wheel]->Hinge(RequiredVector(*entry, "Hinge"));
      continue;
    }
    const float spring = Required(*entry, "SpringCoeff") * kSpringScale;
    const float bounce = Required(*entry, "Bounce");
    const float rebound = Required(*entry, "Rebound");
    const float travel = Required(*entry, "Travel");
    const float antiroll = Required(*entry, "AntirollCoeff");
    const float camber = Required(*entry, "Camber");
    const float caster = Required(*entry, "Caster");
    const float toe = Required(*entry, "Toe");
    auto optional = [&](std::string_view name, float fallback) {
      return (*entry)[name] ? XMLUtils::ParseFloat((*entry)[name]) : fallback;
    };
    // Each wheel gets its own object, because hinges differ from side to side and the spring can
    // be re-tuned by wheel index.
    for (int wheel = *first; wheel < *first + 2; ++wheel) {
      suspensions[wheel] =
          std::make_unique<KVX::Racing::Suspension>(spring, bounce, rebound, travel, antiroll, camber, caster, toe,
                                                    optional("Restitution", -1), optional("Penalty", 0));
      suspensions[wheel]->MaxForce(optional("MaxForce", -1));
    }
  }
}

void VehiclePhysics::ParseTyres(const XMLNode& node) {
  for (const auto& entry : node.children) {
    if (entry->tagName != "Tyre") continue;
    if (!entry->HasAttribute("axle")) {
      FileError("Missing axle attribute in: Tyres");
      continue;
    }
    const std::optional<int> first = AxleFirstWheel(entry->GetAttributeAsString("axle"));
    if (!first) continue;
    auto list = [&](std::string_view name) {
      const XMLNode* child = (*entry)[name];
      // A missing list is logged and replaced by an empty one, so the remaining lists are still
      // checked.
      if (!child) FileError(fmt::format("Tyre lacks {}", name));
      return child ? XMLUtils::ParseFloatArray(child) : std::vector<float>{};
    };
    const float radius = Required(*entry, "Radius");
    const float tread = Required(*entry, "Tread");
    const float slideBias = Required(*entry, "SlideBias");
    const float rollResistance = Required(*entry, "RollResistance");
    const float rollCoeff = Required(*entry, "RollResistanceCoeff");
    const std::vector<float> longitudinal = list("LongitudinalParams");
    const std::vector<float> lateral = list("LateralParams");
    const std::vector<float> align = list("AlignParams");
    for (int wheel = *first; wheel < *first + 2; ++wheel) {
      auto tyre = std::make_unique<KVX::Racing::Tyre>();
      tyre->Radius(radius);
      tyre->Tread(tread);
      tyre->SlideBias(slideBias);
      tyre->SetRollResistance(rollResistance, rollCoeff);
      tyre->SetParams(longitudinal, lateral, align);
      // These come after `SetParams`, once the tyre has its coefficients.
      tyre->InitSigmaMaxCurve(kBestSlipSamples);
      tyre->InitAlphaMaxCurve(kBestSlipSamples);
      tyres[wheel] = std::move(tyre);
    }
  }
}

void VehiclePhysics::ParseWheels(const XMLNode& node) {
  for (const auto& entry : node.children) {
    if (entry->tagName != "Wheel") continue;
    if (!entry->HasAttribute("axle")) {
      FileError("Missing axle attribute in: Wheels");
      continue;
    }
    // Logged, but the entry is still read as the left wheel, so faults in its other elements show
    // up in the same pass.
    if (!entry->HasAttribute("side")) FileError("Missing side attribute in: Wheels");
    const std::optional<int> first = AxleFirstWheel(entry->GetAttributeAsString("axle"));
    if (!first) continue;
    const std::string side = entry->GetAttributeAsString("side", "left");
    const int wheel = *first + (side == "left" ? 0 : 1);
    // Wheels are described one by one, not by axle, so a full car needs four entries; a repeated
    // axle and side replaces the earlier wheel.
    wheels[wheel] =
        std::make_unique<KVX::Racing::Wheel>(Required(*entry, "RollHeight"), Required(*entry, "Mass"),
                                             RequiredVector(*entry, "Position"), Required(*entry, "Inertia"));
  }
}

void VehiclePhysics::ParseBrakes(const XMLNode& node) {
  for (const auto& entry : node.children) {
    if (entry->tagName != "Brake") continue;
    if (!entry->HasAttribute("axle")) {
      FileError("Missing axle attribute in: Brakes");
      continue;
    }
    const std::optional<int> first = AxleFirstWheel(entry->GetAttributeAsString("axle"));
    if (!first) continue;
    const float brakeFriction = Required(*entry, "Friction");
    // With a Bias of 0.6 and a MaxPressure of 100 the brake receives 60 as its pressure and 0.6 as
    // its bias.
    const float bias = Required(*entry, "Bias");
    // The bias scales the pressure here and again in the brake's own torque.
    const float maxPressure = Required(*entry, "MaxPressure") * bias;
    const float radius = Required(*entry, "Radius");
    const float area = Required(*entry, "Area");
    const float handbrake = Required(*entry, "Handbrake");
    for (int wheel = *first; wheel < *first + 2; ++wheel) {
      brakes[wheel] = std::make_unique<KVX::Racing::Brake>(brakeFriction, maxPressure, radius, area, bias,
                                                           kBrakeLockThreshold, handbrake);
    }
  }
}

void VehiclePhysics::ParseWings(const XMLNode& node) {
  // Wings are appended, so without this a second read would add them to the old ones and double
  // their forces.
  wings.clear();
  wingsRead = true;
  for (const auto& entry : node.children) {
    if (entry->tagName == "Drag") {
      // A Drag entry is a wing whose lift values are all zero, so it needs no lift elements in the
      // file and shares the list with real wings.
      wings.emplace_back(kAirDensity, Required(*entry, "DragArea"), Required(*entry, "DragCoeff"), 0.0f, 0.0f, 0.0f,
                         RequiredVector(*entry, "Position"));
    } else if (entry->tagName == "Wing") {
      wings.emplace_back(kAirDensity, Required(*entry, "DragArea"), Required(*entry, "DragCoeff"),
                         Required(*entry, "LiftArea"), Required(*entry, "LiftCoeff"),
                         Required(*entry, "LiftEfficiency"), RequiredVector(*entry, "Position"));
    }
  }
}
