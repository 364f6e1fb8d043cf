#include "app/run_driver_fields.h"

#include "app/driver_fields.h"
#include "engine/base/enum_names.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/world.h"
#include "game/hud/ingame/ui_ingame_page.h"
#include "game/hud/reward/ui_reward_page.h"
#include "game/run/environment/torvane_environment.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/pickups/spawnable_object_type.h"
#include "game/run/player/ambient_controller.h"
#include "game/run/player/player_body_parts.h"
#include "game/run/player/player_draft.h"
#include "game/run/player/player_inputs.h"
#include "game/run/player/player_kinematics.h"
#include "game/run/tutorial/torvane_tutorial_manager.h"
#include "game/track/environment/rotate.h"
#include "game/track/environment/set_scroll_speed.h"
#include "game/track/environment/tex_shift_manager.h"
#include "game/track/environment/torvane_sky_manager.h"
#include "game/track/road/neverending_block.h"
#include "game/track/road/neverending_player.h"
#include "game/track/road/neverending_track_modified.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/text/ui_text_field.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace app {
namespace {

constexpr double kUnitsPerSecondToKmh = 3.6;

PlayerKinematics* Car() {
  TorvaneGameplay* gameplay = TorvaneGameplay::Instance();
  return gameplay ? gameplay->Player() : nullptr;
}

/// The in-run page, whichever page is active.
const UIIngamePage* IngamePage() {
  const UIManager* ui = UIManager::Instance();
  const UIPage* page = ui ? ui->GetPage(kIngamePage) : nullptr;
  return page ? page->GetNode()->Get<UIIngamePage>() : nullptr;
}

/// What a player makes of a road object: something to keep clear of, something to take, or scenery.
std::optional<RoadThing::Kind> KindOf(torvane::ObjectType type) {
  using torvane::ObjectType;
  if (torvane::IsABonus(type)) return RoadThing::Kind::Pickup;
  switch (type) {
    case ObjectType::TrafficVehicle:
    case ObjectType::TruckNormal:
    case ObjectType::TruckTurbo:
    case ObjectType::TruckTransform:
    case ObjectType::BlackCar:
    case ObjectType::BlackVan:
    case ObjectType::BlackPickup:
    case ObjectType::Police:
    case ObjectType::RoadWork:
    case ObjectType::RoadBlock:
    case ObjectType::Mine: return RoadThing::Kind::Obstacle;
    case ObjectType::StartGuardRail:
    case ObjectType::CentralGuardRail:
    case ObjectType::EndGuardRail: return RoadThing::Kind::Rough;
    default: return std::nullopt;
  }
}

/// Where the object's colliders start and end along the road, world units; none when it has no collider.
std::optional<std::pair<float, float>> Extent(const engine::Node& node) {
  std::optional<std::pair<float, float>> extent;
  std::vector<engine::Collider*> colliders;
  node.GetAll(colliders);
  for (const engine::Collider* collider : colliders) {
    const engine::Bounds bounds = collider->GetBounds();
    if (!extent) extent.emplace(bounds.min.z, bounds.max.z);
    extent->first = std::min(extent->first, bounds.min.z);
    extent->second = std::max(extent->second, bounds.max.z);
  }
  return extent;
}

/// Half the length along the road of the object's colliders, or of a car when it has none.
float HalfLength(const engine::Node& node) {
  constexpr float kCarHalfLength = 2.25f;
  const std::optional<std::pair<float, float>> extent = Extent(node);
  const float half = extent ? (extent->second - extent->first) * 0.5f : 0.0f;
  return half > 0 ? half : kCarHalfLength;
}

/// The digits of the reward page's coins figure (it carries a thousands separator), or -1 off that page.
int64_t RewardCoinsShown() {
  const UIRewardPage* page = UIRewardPage::Active();
  const UITextField* text = page ? page->CoinsText() : nullptr;
  if (!text) return -1;
  int64_t value = 0;
  for (const char c : text->text) {
    if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
  }
  return value;
}

/// Rounded to a thousandth, so that scripts compare what they print.
double Rounded(double value) { return std::round(value * 1000) / 1000; }

}  // namespace

void AddRunDriverFields() {
  DriverFields::Add("runState", [](engine::World&) -> FieldValue {
    const TorvaneGameplay* gameplay = TorvaneGameplay::Instance();
    return gameplay ? std::string(engine::EnumName(gameplay->GameState())) : std::string("none");
  });
  DriverFields::Add("location", [](engine::World&) -> FieldValue {
    const TorvaneGameplay* gameplay = TorvaneGameplay::Instance();
    const TorvaneEnvironment* environment = gameplay ? gameplay->GetNode()->Get<TorvaneEnvironment>() : nullptr;
    return environment ? std::string(engine::EnumName(environment->currentEnvironment)) : std::string("none");
  });
  // The ambient the streamer is laying ahead; the road in view follows it within a few blocks.
  DriverFields::Add("ambient", [](engine::World& world) -> FieldValue {
    const AmbientController* ambients = world.FindFirst<AmbientController>();
    return ambients ? std::string(engine::EnumName(ambients->CurrentAmbient())) : std::string("none");
  });
  DriverFields::Add("car", [](engine::World&) -> FieldValue {
    const PlayerKinematics* car = Car();
    return car && car->GetNode()->ActiveInHierarchy() ? std::string(engine::EnumName(car->carId)) : std::string("none");
  });
  DriverFields::Add("distance", [](engine::World&) -> FieldValue {
    const PlayerKinematics* car = Car();
    return Rounded(car ? car->Distance() : 0.0);
  });
  DriverFields::Add("speed", [](engine::World&) -> FieldValue {
    const PlayerKinematics* car = Car();
    const engine::Rigidbody* body = car && car->GetNode()->ActiveInHierarchy() ? car->Body() : nullptr;
    return Rounded(body ? body->Velocity().z * kUnitsPerSecondToKmh : 0.0);
  });
  DriverFields::Add("lane", [](engine::World&) -> FieldValue {
    const PlayerKinematics* car = Car();
    return static_cast<int64_t>(car ? car->CurrentLane() : -1);
  });
  DriverFields::Add("timeLeft", [](engine::World&) -> FieldValue {
    const TorvaneGameplay* gameplay = TorvaneGameplay::Instance();
    return Rounded(gameplay ? gameplay->GameplayTime() : 0.0);
  });
  DriverFields::Add("checkpoints", [](engine::World&) -> FieldValue {
    const TorvaneGameplay* gameplay = TorvaneGameplay::Instance();
    // The counter stands at 1 once a run has started; each checkpoint adds one.
    return static_cast<int64_t>(gameplay ? std::max(0, gameplay->CheckpointCounter() - 1) : 0);
  });
  DriverFields::Add("runCoins", [](engine::World&) -> FieldValue {
    const TorvaneGameplay* gameplay = TorvaneGameplay::Instance();
    return static_cast<int64_t>(gameplay ? gameplay->CoinsCollected() : 0);
  });
  DriverFields::Add("turbo", [](engine::World&) -> FieldValue {
    const PlayerKinematics* car = Car();
    return car && (car->TurboOn() || car->SlipstreamOn());
  });
  DriverFields::Add("draft", [](engine::World&) -> FieldValue {
    const PlayerKinematics* car = Car();
    const PlayerDraft* draft = car ? car->GetNode()->Get<PlayerDraft>() : nullptr;
    return draft && draft->IsInDraft();
  });
  DriverFields::Add("shield", [](engine::World&) -> FieldValue {
    const PlayerKinematics* car = Car();
    return car && car->ShieldOn();
  });
  DriverFields::Add("magnet", [](engine::World&) -> FieldValue {
    const TorvaneGameplay* gameplay = TorvaneGameplay::Instance();
    return gameplay && gameplay->MagnetActive();
  });
  DriverFields::Add("jumping", [](engine::World&) -> FieldValue {
    const PlayerKinematics* car = Car();
    return car && (car->IsLifting() || car->IsJumping() || car->IsOnAir());
  });
  DriverFields::Add("crashes", [](engine::World&) -> FieldValue {
    const TorvaneGameplay* gameplay = TorvaneGameplay::Instance();
    return static_cast<int64_t>(gameplay ? gameplay->HitsRunCount() : 0);
  });
  // The metres to the next checkpoint as the in-run page shows them, empty elsewhere.
  DriverFields::Add("checkpointText", [](engine::World&) -> FieldValue {
    const UIIngamePage* hud = UIIngamePage::Active();
    const UITextField* label = hud ? hud->CheckpointDistanceLabel() : nullptr;
    return label ? label->text : std::string();
  });
  // The in-run page's banners still alive, and its clock's red bar, wherever the player is: its exit clears both.
  DriverFields::Add("hudBanners", [](engine::World&) -> FieldValue {
    const UIIngamePage* hud = IngamePage();
    return static_cast<int64_t>(hud ? hud->LiveBanners() : 0);
  });
  DriverFields::Add("hudClockRed", [](engine::World&) -> FieldValue {
    const UIIngamePage* hud = IngamePage();
    return hud && hud->ClockRedShown();
  });
  // The run's coins as the reward page shows them, -1 elsewhere.
  DriverFields::Add("rewardCoins", [](engine::World&) -> FieldValue { return RewardCoinsShown(); });
  // Where the car and the run's camera stand, in road units: the follow camera's framing is judged from them.
  DriverFields::Add("carX", [](engine::World&) -> FieldValue {
    const PlayerKinematics* car = Car();
    return Rounded(car ? car->GetNode()->Position().x : 0.0);
  });
  DriverFields::Add("carY", [](engine::World&) -> FieldValue {
    const PlayerKinematics* car = Car();
    return Rounded(car ? car->GetNode()->Position().y : 0.0);
  });
  // The car's wheels that the distance covered has turned away from upright (four on a garage car under way).
  DriverFields::Add("wheelsTurned", [](engine::World&) -> FieldValue {
    const PlayerKinematics* car = Car();
    if (!car) return int64_t{0};
    std::vector<PlayerWheelsRotation*> wheels;
    car->GetNode()->GetAllInChildren(wheels);
    return static_cast<int64_t>(std::count_if(wheels.begin(), wheels.end(), [](const PlayerWheelsRotation* wheel) {
      return std::abs(wheel->GetNode()->LocalRotation().w) < 0.9999f;
    }));
  });
  DriverFields::Add("cameraY", [](engine::World& world) -> FieldValue {
    const engine::Node* camera = world.FindWithTag(engine::Name("MainCamera"));
    return Rounded(camera ? camera->Position().y : 0.0);
  });
  // Whether the whole car is in the run camera's picture: every corner of its body's models (its "PlayerCar" part;
  // the shadow, lights and effects are apart).
  DriverFields::Add("carInView", [](engine::World& world) -> FieldValue {
    const engine::Node* node = world.FindWithTag(engine::Name("MainCamera"));
    const engine::Camera* camera = node ? node->Get<engine::Camera>() : nullptr;
    const PlayerKinematics* car = Car();
    if (!camera || !car || !car->GetNode()->ActiveInHierarchy()) return false;
    const engine::Node* body = car->GetNode()->FindChild("PlayerCar");
    if (!body) return false;
    std::vector<engine::MeshRenderer*> renderers;
    body->GetAllInChildren(renderers);
    bool any = false;
    for (engine::MeshRenderer* renderer : renderers) {
      if (!renderer->IsActiveAndEnabled() || !renderer->mesh) continue;
      // The corners of the model's own box, turned with the car: a pitched car's world box would reach past it.
      const engine::Bounds bounds = renderer->mesh->LocalBounds();
      for (int corner = 0; corner < 8; ++corner) {
        const engine::Vec3 local((corner & 1) ? bounds.max.x : bounds.min.x, (corner & 2) ? bounds.max.y : bounds.min.y,
                                 (corner & 4) ? bounds.max.z : bounds.min.z);
        const engine::Vec3 view = camera->WorldToViewportPoint(renderer->GetNode()->TransformPoint(local));
        if (view.z <= 0 || view.x < 0 || view.x > 1 || view.y < 0 || view.y > 1) return false;
      }
      any = true;
    }
    return any;
  });
  DriverFields::Add("cameraBehind", [](engine::World& world) -> FieldValue {
    const engine::Node* camera = world.FindWithTag(engine::Name("MainCamera"));
    const PlayerKinematics* car = Car();
    return Rounded(camera && car ? car->GetNode()->Position().z - camera->Position().z : 0.0);
  });
  // The road's state as the scenery shows it: the run's difficulty, the layer of the block the car is in ("Easy",
  // "Relax"...; "none" for a block without layers), the block instances the track holds (made with it; a run that
  // had to make more raises the count), the spinning props in play and the first scrolled texture's offset.
  DriverFields::Add("difficulty", [](engine::World&) -> FieldValue {
    const PlayerKinematics* car = Car();
    const NeverendingPlayer* runner = car ? car->GetNode()->Get<NeverendingPlayer>() : nullptr;
    return static_cast<int64_t>(runner ? runner->GetDifficultyValue() : 0);
  });
  DriverFields::Add("blockLayer", [](engine::World&) -> FieldValue {
    const PlayerKinematics* car = Car();
    const NeverendingPlayer* runner = car ? car->GetNode()->Get<NeverendingPlayer>() : nullptr;
    const auto& node = runner ? runner->ActiveBlock() : nullptr;
    const NeverendingBlock* block = node ? node->component.Get() : nullptr;
    if (!block || block->activeLayer < 0 || block->activeLayer >= static_cast<int>(block->Layers().size())) {
      return std::string("none");
    }
    return block->Layers()[block->activeLayer].name;
  });
  DriverFields::Add("blocksMade", [](engine::World&) -> FieldValue {
    const NeverendingTrackModified* track = NeverendingTrackModified::Instance();
    return static_cast<int64_t>(track ? track->AllInstances().size() : 0);
  });
  DriverFields::Add("spinning", [](engine::World& world) -> FieldValue {
    std::vector<Rotate*> props;
    world.FindAll(props);
    return static_cast<int64_t>(std::count_if(props.begin(), props.end(), [](const Rotate* prop) {
      return prop->IsActiveAndEnabled() && prop->speed != engine::Vec3(0);
    }));
  });
  DriverFields::Add("scrollX", [](engine::World&) -> FieldValue {
    const TexShiftManager* shifts = TexShiftManager::Instance();
    if (!shifts || shifts->texShiftDescs.empty() || !shifts->texShiftDescs.front().material) return -1.0;
    return Rounded(shifts->texShiftDescs.front().material->textureOffset.x);
  });
  // The texture clocks: the sky's, and the first other one in play (the sea's), with the u its own material is
  // drawn at (-1 without one). Then the sky's world z and how far it stands ahead of the object it follows (-1
  // without a sky or a followed object).
  DriverFields::Add("skyClock", [](engine::World& world) -> FieldValue {
    const TorvaneSkyManager* sky = world.FindFirst<TorvaneSkyManager>();
    const SetScrollSpeed* clock = sky ? sky->GetNode()->Get<SetScrollSpeed>() : nullptr;
    return clock ? Rounded(clock->timer) : -1.0;
  });
  DriverFields::Add("clockScrollU", [](engine::World& world) -> FieldValue {
    std::vector<SetScrollSpeed*> clocks;
    world.FindAll(clocks);
    for (const SetScrollSpeed* clock : clocks) {
      if (!clock->IsActiveAndEnabled() || clock->GetNode()->Get<TorvaneSkyManager>()) continue;
      const auto* renderer = clock->GetNode()->Get<engine::MeshRenderer>();
      const engine::Material* material = renderer ? renderer->SharedMaterial(0).get() : nullptr;
      if (material) return Rounded(material->DrawnOffset().x);
    }
    return -1.0;
  });
  DriverFields::Add("skyZ", [](engine::World& world) -> FieldValue {
    const TorvaneSkyManager* sky = world.FindFirst<TorvaneSkyManager>();
    return sky ? Rounded(sky->GetNode()->Position().z) : -1.0;
  });
  DriverFields::Add("skyAhead", [](engine::World& world) -> FieldValue {
    const TorvaneSkyManager* sky = world.FindFirst<TorvaneSkyManager>();
    if (!sky || !sky->controller) return -1.0;
    return Rounded(sky->GetNode()->Position().z - sky->controller->Position().z);
  });
  // The tutorial: the index of the next or showing popup (0 to 4, -1 once it is off), whether one shows and can be
  // dismissed now, and the step the road is being prepared for (the names of its type).
  DriverFields::Add("tutorialStep", [](engine::World&) -> FieldValue {
    const TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
    return tutorial && tutorial->TutorialActive() ? FieldValue{int64_t{tutorial->CurrentStep()}}
                                                  : FieldValue{int64_t{-1}};
  });
  DriverFields::Add("tutorialPopup", [](engine::World&) -> FieldValue {
    const TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
    if (!tutorial || !tutorial->IsTutorialOnScreen()) return std::string("none");
    return std::string(tutorial->CanBeSkipped() ? "ready" : "waiting");
  });
  DriverFields::Add("tutorialNext", [](engine::World&) -> FieldValue {
    const TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
    if (!tutorial) return int64_t{-1};
    return int64_t{static_cast<int32_t>(tutorial->NextTutorial())};
  });
}

RoadView LookAtRoad(engine::World& world, float behind, float ahead) {
  RoadView view;
  const PlayerKinematics* car = Car();
  if (!car || !car->GetNode()->ActiveInHierarchy()) return view;
  const engine::Rigidbody* body = car->Body();
  if (!body) return view;
  const PlayerInputs* inputs = car->GetNode()->Get<PlayerInputs>();
  view.steering = inputs && !inputs->InputsStopped() && !car->PlayerIsDead();
  const engine::Vec3 position = car->GetNode()->Position();
  view.carX = position.x;
  view.carSpeed = body->Velocity().z;
  view.lane = car->CurrentLane();
  view.carHalfLength = HalfLength(*car->GetNode());

  std::vector<SpawnableObjectType*> objects;
  world.FindAll(objects);
  for (const SpawnableObjectType* object : objects) {
    const std::optional<RoadThing::Kind> kind = KindOf(object->type);
    if (!kind) continue;
    const engine::Node& node = *object->GetNode();
    const engine::Vec3 at = node.Position();
    if (*kind == RoadThing::Kind::Rough) {
      // A stretch of rough ground is long: what matters is where it starts and ends, not where its object stands.
      const std::optional<std::pair<float, float>> extent = Extent(node);
      if (!extent || extent->second - position.z < -behind || extent->first - position.z > ahead) continue;
      const float middle = (extent->first + extent->second) * 0.5f - position.z;
      view.things.push_back(RoadThing{*kind, at.x, middle, 0, (extent->second - extent->first) * 0.5f});
      continue;
    }
    const float along = at.z - position.z;
    if (along < -behind || along > ahead) continue;
    const engine::Rigidbody* thingBody = node.Get<engine::Rigidbody>();
    view.things.push_back(RoadThing{*kind, at.x, along, thingBody ? thingBody->Velocity().z : 0.0f, HalfLength(node)});
  }
  return view;
}

}  // namespace app
