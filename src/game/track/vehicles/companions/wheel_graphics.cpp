#include "game/track/vehicles/companions/wheel_graphics.h"

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/frame_time.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/time_manager.h"
#include "game/core/time_source.h"
#include "game/track/level/level_root.h"
#include "game/track/vehicles/simulation/vehicle_physics.h"

TORVANE_REGISTER(WheelGraphics);

namespace {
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
      .Handler("IsPlayerAiEnabled", &WheelGraphics::IsPlayerAiEnabled);
}

void WheelGraphics::OnCreate() {
  if (!vehiclePhysics) vehiclePhysics = GetNode()->GetInParent<VehiclePhysics>();
  if (VehiclePhysics* car = vehiclePhysics.Get()) car->SetWheelGraphics(index, GetNode());
}

void WheelGraphics::OnBegin() {
  engine::World& world = GetWorld();
  engine::Node* parent = LevelRoot::Instance() ? LevelRoot::Instance()->GetNode() : nullptr;
  engine::Node* object = world.CreateNode(GetNode()->GetName() + "Skid", parent);
  stripObject = object;
  KVX::VFX::Polyline::Point start;
  start.point = GetNode()->Position();
  start.width = polylineWidth;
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
}

void WheelGraphics::OnDestroy() {
  if (engine::Node* object = stripObject.Get()) GetWorld().Destroy(object);
}

void WheelGraphics::OnFrame() {
  const VehiclePhysics* car = vehiclePhysics.Get();
  if (!car || !car->Simulating() || !strip) return;
  const KVX::Racing::ContactData& contact = car->GetWheelContactProperties(index);
  const bool compressed = car->GetSuspension(index) && car->GetSuspension(index)->Displacement() > 0;
  const bool sliding = car->GetTyreSlide(index) >= kSkidSlide &&
                       contact.surfaceType != KVX::Racing::ContactData::SurfaceType::None && compressed;
  if (!sliding) {
    polylineActive = false;
    return;
  }
  KVX::VFX::Polyline::Point point;
  point.point = contact.position + KVX::Math::KVXVector3::up * polylineHeightOffset;
  point.tangent = car->Velocity();
  point.normal = contact.normal;
  point.width = polylineWidth;
  point.u0 = 0;
  point.u1 = 1;
  point.v = strip->Length() * polylineTextureMult;
  point.isFirst = !polylineActive;
  polylineActive = true;
  if (!strip->AddPoint(point) && strip->Count() > 1 && !strip->Back().isFirst) strip->Back(point);
  strip->Flush();
}
