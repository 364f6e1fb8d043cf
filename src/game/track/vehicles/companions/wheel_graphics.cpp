/*
 * Turns one wheel's contact state into a skid strip, surface particles and a nitro flame. OnCreate
 * registers the node with the car under its index, OnBegin builds the strip and copies the
 * effects, and OnFrame then drives them from the car's contact, slide and suspension values.
 * OnFrame needs the strip, so it does nothing before OnBegin has run. The polylineActive flag
 * carries over between frames and tells a mark being continued from one being started.
 */
#include "game/track/vehicles/companions/wheel_graphics.h"

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/frame_time.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/time_manager.h"
#include "game/core/time_source.h"
#include "game/track/level/level_root.h"
#include "game/track/vehicles/simulation/vehicle_physics.h"

TORVANE_REGISTER(WheelGraphics);

namespace {
// Least tyre slide that counts as a skid; a slide of exactly 0.85 already leaves a mark.
constexpr float kSkidSlide = 0.85f;
}  // namespace

void WheelGraphics::Describe(engine::TypeInfo<WheelGraphics>& type) {
  type.Field("vehiclePhysics", &WheelGraphics::vehiclePhysics)
      .Field("index", &WheelGraphics::index)
      .Field("polylineWidth", &WheelGraphics::polylineWidth)
      .Field("polylinePoints", &WheelGraphics::polylinePoints)
      .Field("polylineTextureMult", &WheelGraphics::polylineTextureMult)
      .Field("polylineHeightOffset", &WheelGraphics::polylineHeightOffset)
      .Field("polylineMaterial", &WheelGraphics::polylineMaterial)
      .Field("particleSystems", &WheelGraphics::particleSystems)
      .Field("fireParticleSystems", &WheelGraphics::fireParticleSystems)
      .Handler("IsPlayerAiEnabled", &WheelGraphics::IsPlayerAiEnabled);
}

void WheelGraphics::OnCreate() {
  if (!vehiclePhysics) vehiclePhysics = GetNode()->GetInParent<VehiclePhysics>();
  if (VehiclePhysics* car = vehiclePhysics.Get()) car->SetWheelGraphics(index, GetNode());
}

void WheelGraphics::OnBegin() {
  engine::World& world = GetWorld();
  engine::Node* parent = LevelRoot::Instance() ? LevelRoot::Instance()->GetNode() : nullptr;
  // The strip hangs from the level root, not from the wheel, so a mark already laid does not move
  // with the car.
  engine::Node* object = world.CreateNode(GetNode()->GetName() + "Skid", parent);
  stripObject = object;
  KVX::VFX::Polyline::Point start;
  start.point = GetNode()->Position();
  start.width = polylineWidth;
  // The strip's clock follows the master time source when there is one and the engine's time
  // otherwise. This component owns the strip, so the captured pointer stays valid for as long as
  // the strip exists.
  strip = std::make_unique<KVX::VFX::Polyline>(object->GetName(), polylinePoints, start, [this] {
    const TimeManager* time = TimeManager::Instance();
    if (time && time->MasterSource()) return time->MasterSource()->TotalTime();
    return static_cast<float>(Time().Time());
  });
  strip->minDistBetweenPoints = 1;
  strip->minTimeBetweenPoints = 0;
  auto* renderer = object->Add<engine::MeshRenderer>();
  renderer->mesh = strip->Mesh();
  if (polylineMaterial) renderer->SetSharedMaterial(polylineMaterial);
  // Stops at the shorter of the two lists: surplus originals are ignored, and slots without an
  // original stay empty and are skipped later.
  for (size_t k = 0; k < particles.size() && k < particleSystems.size(); ++k) {
    particles[k] = CopyUnderWheel(particleSystems[k].Get());
  }
  fire = CopyUnderWheel(fireParticleSystems.Get());
  ResetParticles();
}

// The copy takes the wheel's position but the original's rotation, and is made active so that a
// switched-off original can serve as a template.
engine::Node* WheelGraphics::CopyUnderWheel(const engine::Node* original) {
  if (!original) return nullptr;
  engine::Node* copy = GetWorld().Clone(*original, GetNode()->Position(), original->Rotation(), GetNode());
  copy->SetName(original->GetName());
  copy->SetActive(true);
  return copy;
}

// Called every frame with the wanted state, so a system is touched only when its playing state
// differs from it.
void WheelGraphics::SetEmitting(engine::Node* effect, bool on) {
  if (!effect) return;
  std::vector<engine::ParticleSystem*> systems;
  effect->GetAllInChildren(systems, true);
  for (engine::ParticleSystem* system : systems) {
    if (on && !system->IsPlaying()) system->Play();
    if (!on && system->IsPlaying()) system->Stop();
  }
}

bool WheelGraphics::Emitting(const engine::Node* effect) {
  if (!effect) return false;
  std::vector<engine::ParticleSystem*> systems;
  effect->GetAllInChildren(systems, true);
  for (const engine::ParticleSystem* system : systems) {
    if (system->IsPlaying()) return true;
  }
  return false;
}

void WheelGraphics::ResetParticles() {
  for (const auto& effect : particles) SetEmitting(effect.Get(), false);
  SetEmitting(fire.Get(), false);
}

void WheelGraphics::OnDestroy() {
  // The strip object is not a child of the wheel and has to be destroyed separately; it may
  // already be gone, hence the check.
  if (engine::Node* object = stripObject.Get()) GetWorld().Destroy(object);
}

void WheelGraphics::OnFrame() {
  const VehiclePhysics* car = vehiclePhysics.Get();
  if (!car || !car->Simulating() || !strip) return;
  const KVX::Racing::ContactData& contact = car->GetWheelContactProperties(index);
  using Surface = KVX::Racing::ContactData::SurfaceType;
  const bool compressed = car->GetSuspension(index) && car->GetSuspension(index)->Displacement() > 0;
  const float slide = car->GetTyreSlide(index);
  const bool sliding = slide >= kSkidSlide && contact.surfaceType != Surface::None && compressed;
  if (sliding) {
    KVX::VFX::Polyline::Point point;
    point.point = contact.position + KVX::Math::KVXVector3::up * polylineHeightOffset;
    point.tangent = car->Velocity();
    point.normal = contact.normal;
    point.width = polylineWidth;
    point.u0 = 0;
    point.u1 = 1;
    point.v = strip->Length() * polylineTextureMult;
    // Has to be read before the flag is set on the next line: last frame's value tells whether
    // this point opens a new mark.
    point.isFirst = !polylineActive;
    polylineActive = true;
    // When the strip refuses the point, its newest one is overwritten so that the end keeps up
    // with the tyre. A point that opens a mark is spared, or the mark would lose its start.
    if (!strip->AddPoint(point) && strip->Count() > 1 && !strip->Back().isFirst) strip->Back(point);
    strip->Flush();
  } else {
    polylineActive = false;
  }

  // Each surface's particles fly from the contact, back and up from the tyre; grass also sprays while the tyre
  // slides no faster than the car moves.
  const engine::Vec3 forward = car->Transform().zAxis();
  const engine::Vec3 at = contact.position;
  const engine::Vec3 normal = contact.normal;
  for (size_t k = 0; k < particles.size(); ++k) {
    engine::Node* effect = particles[k].Get();
    if (!effect) continue;
    effect->SetPosition(at);
    // With a unit normal the aim lies one unit up and one back, a slope of 45 degrees; the flame
    // below aims five units back and so stays much flatter.
    effect->LookAt(at + normal - forward);
    // The slot number doubles as the surface type, so the order of the effects must match the
    // enum.
    const auto surface = static_cast<Surface>(k);
    bool on = polylineActive && contact.surfaceType == surface;
    if (surface == Surface::Grass && contact.surfaceType == Surface::Grass && slide <= car->Speed()) on = true;
    SetEmitting(effect, on);
  }
  if (engine::Node* flame = fire.Get()) {
    flame->SetPosition(at + engine::Vec3(0, 0.1f, 0));
    flame->LookAt(at + normal - forward * 5.0f);
    SetEmitting(flame, !aiEnabled && compressed && car->EngineNitroPower() > 0);
  }
}
