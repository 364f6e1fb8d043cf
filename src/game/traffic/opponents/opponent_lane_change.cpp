/*
 * Takes a car through one change of lane: wait, choose, blink, move. UpdateLaneChange counts
 * changeLaneArrowTimer down once the player is near or road works force the change; the first such
 * step calls ChooseTarget, which picks a lane and starts the indicators that BlinkArrows toggles.
 * When the timer runs out, currentLane becomes the chosen lane. laneChoosen and finalTargetLane
 * carry the choice from step to step, and a message makes the other undecided cars stand down.
 */
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/track/level/level_root.h"
#include "game/traffic/opponents/opponent_kinematics.h"

#include <cmath>
#include <vector>

namespace {

constexpr int kLeft = -1;
constexpr int kRight = 1;
// Lanes are numbered 0 to 4, rising to the right.
constexpr int kLastLane = 4;
constexpr float kArrowScale = 0.5f;
constexpr engine::Color kIndicatorYellow{1, 0.92f, 0.016f};

}  // namespace

void OpponentKinematics::ResetLaneChange() {
  canChangeLane = true;
  finalTargetLane = -1;
  laneChoosen = false;
  beginArrowBlink = false;
  blinkArrowTimer = -1;
  if (!arrowLeft) return;
  ShowArrows(false, false);
  for (engine::Node* arrow : {arrowLeft.Get(), arrowRight.Get()}) {
    if (!arrow) continue;
    arrow->SetLocalScale(engine::Vec3(kArrowScale, kArrowScale, kArrowScale));
    // Each indicator takes its own copy of its material, so the yellow touches no other part of the car.
    std::vector<engine::MeshRenderer*> renderers;
    arrow->GetAllInChildren(renderers, true);
    for (engine::MeshRenderer* renderer : renderers) {
      if (engine::Material* material = renderer->GetMaterial(0)) material->color = kIndicatorYellow;
    }
  }
}

void OpponentKinematics::ShowArrows(bool left, bool right) {
  if (arrowLeft) arrowLeft->SetActive(left);
  if (arrowRight) arrowRight->SetActive(right);
}

void OpponentKinematics::OnPauseChangeLaneUpdate() {
  if (laneChoosen) return;
  ResetLaneChange();
  // Must follow ResetLaneChange, which sets canChangeLane to true.
  canChangeLane = false;
}

void OpponentKinematics::ChangeLaneForRoadWorks() {
  if (isTruck) return;
  forceChangeLane = true;
  canChangeLane = true;
  laneAlreadyChanged = false;
  const float draw = GetWorld().GetRandom().Range(0.0f, 0.99999f) * 100000;
  // The remainder spreads the start over 0 up to arrowChangeLaneTime seconds: a draw of 43210.25
  // with a time of 1 waits 0.25.
  changeLaneArrowTimer = std::fmod(draw, arrowChangeLaneTime);
  laneChoosen = false;
}

void OpponentKinematics::UpdateLaneChange(float dt) {
  // The difference is signed, so a car already behind the player also counts as near.
  const bool near =
      playerRef && GetNode()->Position().z - playerRef->Position().z < changeLaneDistance && TrucksOnRoad() == 0;
  if (!(near || forceChangeLane) || changeLaneArrowTimer < 0) return;
  if (!laneChoosen) ChooseTarget();

  changeLaneArrowTimer -= dt;
  if (changeLaneArrowTimer >= 0) return;
  beginMovement = true;
  // Without a target the timer stays below zero, so later calls return at the top until it is set
  // again.
  if (finalTargetLane < 0) return;
  forceChangeLane = false;
  changeLaneDistance = GetWorld().GetRandom().Range(minChangeLaneDistance, maxChangeLaneDistance);
  laneAlreadyChanged = true;
  // Taken before currentLane is overwritten; it allows one second per lane, so lane 1 to lane 3
  // gives 2.
  changeLaneTime = static_cast<float>(std::abs(currentLane - finalTargetLane));
  currentLane = finalTargetLane;
  changeLaneArrowTimer = changeLaneTime;
  sideAcc = kChangeLaneSideAcc;
}

void OpponentKinematics::ChooseTarget() {
  int preferred = GetWorld().GetRandom().Range(0, 100) < 51 ? kLeft : kRight;
  if (currentLane == 0) preferred = kRight;
  if (currentLane == kLastLane) preferred = kLeft;
  int target = LookForLane(preferred);
  const bool otherSideExists = preferred == kLeft ? currentLane < kLastLane : currentLane > 0;
  if (target < 0 && otherSideExists) target = LookForLane(-preferred);

  // Set before the messages below, because OnPauseChangeLaneUpdate spares a car that has chosen
  // and this car may receive its own message.
  laneChoosen = true;
  if (!forceChangeLane) {
    // One car changes at a time: every other car still choosing gives its change up.
    if (LevelRoot* level = LevelRoot::Instance()) level->GetNode()->Broadcast(engine::Name("OnPauseChangeLaneUpdate"));
    // Pooled cars hang under no level object; the spawn manager relays the message to its list.
    if (spawnManager) spawnManager->Send(engine::Name("OnPauseChangeLaneUpdate"));
  }
  // A forced change moves even when neither side passed the checks. At the edges it turns inwards:
  // from lane 0 a result of -1 becomes 1, from lane 4 a result of 5 becomes 3.
  if (target < 0 && forceChangeLane) {
    const float v = std::fmod(GetWorld().GetRandom().Range(0.0f, 0.99999f) * 100000, 100.0f);
    target = v > 50 ? currentLane - 1 : currentLane + 1;
    if (target < 0) target = 1;
    if (target > kLastLane) target = kLastLane - 1;
  }
  if (target < 0) return;
  finalTargetLane = target;
  beginArrowBlink = true;
  blinkArrowTimer = blinkArrowTime;
  blinkArrowSide = target < currentLane ? kLeft : kRight;
}

// Walks outwards and stops at the first blocked lane, so no occupied lane is jumped. From lane 1
// to the right with reach 2, lane 2 clear and lane 3 taken give 2; a blocked neighbour or the
// road's edge gives -1.
int OpponentKinematics::LookForLane(int side) const {
  int result = -1;
  const int reach = GetWorld().GetRandom().Range(1, 5);
  const int last = side == kRight ? std::min(kLastLane, currentLane + reach) : std::max(0, currentLane - reach);
  for (int lane = currentLane + side; side == kRight ? lane <= last : lane >= last; lane += side) {
    if (!LaneIsFree(lane) || !LaneProbeClear(lane)) break;
    result = lane;
  }
  return result;
}

bool OpponentKinematics::LaneProbeClear(int lane) const {
  engine::PhysicsWorld* physics = GetWorld().Physics();
  if (!physics) return true;
  const engine::Vec3 origin =
      rb->Position() + engine::Vec3(0, 1, 0) + engine::Vec3(1, 0, 0) * static_cast<float>(lane - currentLane);
  engine::RaycastHit hit;
  return !physics->Raycast(origin, engine::Vec3(0, 0, 1), hit, kLaneProbeLength, ~ignoreLayers);
}

void OpponentKinematics::BlinkArrows(float dt) {
  if (!arrowLeft || !beginArrowBlink || blinkArrowTimer < 0) return;
  blinkArrowTimer -= dt;
  if (blinkArrowTimer >= 0) return;
  blinkArrowTimer = blinkArrowTime;
  engine::Node* arrow = blinkArrowSide == kLeft ? arrowLeft.Get() : arrowRight.Get();
  if (arrow) arrow->SetActive(!arrow->ActiveSelf());
}
