/*
 * Turns leaderboard scores into markers on the road ahead of the car. Initialize builds a list of
 * scores, nearest first, and OnFixedStep walks it with one cursor: when the distance driven comes
 * within the lead of the next score, PlaceFriendMarker puts a marker down and the cursor moves on.
 * FriendMarkerBehaviour hides a marker once the car has passed it, and that hidden state is what
 * tells the spawner the marker can be used again. Nothing is placed from a step until Initialize
 * has run with at least one filled row.
 */
#include "game/hud/chase/torvane_fb_friends_spawner.h"

#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "game/core/collaborators.h"
#include "game/core/core_utils.h"
#include "game/hud/chase/torvane_ingame_hi_score_check.h"
#include "game/online/pl_social_api_manager.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/player/player_kinematics.h"
#include "game/run/scoring/ui_shared_data.h"
#include "game/run/tutorial/torvane_tutorial_manager.h"
#include "game/social/types/social_types.h"

#include <algorithm>

TORVANE_REGISTER(TorvaneFBFriendsSpawner);
TORVANE_REGISTER(FriendMarkerBehaviour);

namespace {
using engine::Name;

PlayerKinematics* FindPlayer(engine::World& world) {
  engine::Node* car = world.FindWithTag(Name("Player"));
  return car ? car->Get<PlayerKinematics>() : nullptr;
}

float RoadZ(const PlayerKinematics* car) {
  if (!car) return 0;
  // The position of the rigidbody's node wins over the car's own; no car at all counts as z 0.
  const engine::Rigidbody* body = car->Body();
  return body ? body->GetNode()->Position().z : car->GetNode()->Position().z;
}
}  // namespace

void TorvaneFBFriendsSpawner::Describe(engine::TypeInfo<TorvaneFBFriendsSpawner>& type) {
  type.Field("friendMarkerRef", &TorvaneFBFriendsSpawner::friendMarkerRef);
}

TorvaneFBFriendsSpawner* TorvaneFBFriendsSpawner::Find() {
  engine::World* world = engine::World::Current();
  engine::Node* run = world ? world->FindWithTag(Name("GameplayManagers")) : nullptr;
  return run ? run->Get<TorvaneFBFriendsSpawner>() : nullptr;
}

void TorvaneFBFriendsSpawner::OnBegin() {
  KVX::Core::Requirements required(*this);
  TorvaneGameplay* run =
      required(GetNode()->Get<TorvaneGameplay>(), "TorvaneGameplay beside it, on the run's managers");
  engine::Node* root = GetWorld().Find("UI");
  UISharedData* shared = root ? root->Get<UISharedData>() : nullptr;
  shared = required(shared ? shared : GetWorld().FindFirst<UISharedData>(), "UISharedData on the object \"UI\"");
  if (!required.Complete()) return;
  // Set together or not at all: OnFixedStep tests only gameplayManager before it reads
  // uiSharedData.
  gameplayManager = run;
  uiSharedData = shared;
}

void TorvaneFBFriendsSpawner::Initialize() {
  // The other overload takes a non-const reference, which a temporary cannot bind to, so the
  // offline case needs a named empty list.
  std::vector<PlSocialApiUtils::ScoreDataPtr> none;
  PlSocialApiManager* social = PlSocialApiManager::Instance();
  Initialize(social ? social->LastRequestedScores() : none);
}

void TorvaneFBFriendsSpawner::Initialize(std::vector<PlSocialApiUtils::ScoreDataPtr>& rows) {
  // A new chase: what the last one left on the road is not this one's.
  for (const engine::Ref<engine::Node>& marker : markers) {
    // Hidden rather than destroyed, so PlaceFriendMarker can take them again in this run.
    if (engine::Node* node = marker.Get()) node->SetActive(false);
  }
  placed = 0;
  // The first marker is made here, as the run starts, rather than in the frame that places it.
  if (!rows.empty() && friendMarkerRef &&
      std::none_of(markers.begin(), markers.end(), [](const auto& m) { return !!m; })) {
    // Runs only when no held reference is alive, so the clear below drops dead entries and no
    // marker. The new marker is hidden at once, which leaves it free for the first
    // PlaceFriendMarker.
    if (engine::Node* marker = GetWorld().Instantiate(*friendMarkerRef)) {
      marker->SetActive(false);
      markers.clear();
      markers.emplace_back(marker);
    }
  }
  // Empty rows, which carry no score, go last and place nothing.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const PlSocialApiUtils::ScoreDataPtr& a, const PlSocialApiUtils::ScoreDataPtr& b) {
                     // A filled row sorts before an empty one and two empty rows compare equal, as
                     // a strict weak ordering requires.
                     if (!a || !b) return a && !b;
                     // Ranks 3, 2 and 1 with scores 500, 900 and 1400 come out in that order, the
                     // order in which the car reaches them.
                     return a->Rank() > b->Rank();
                   });
  reverseOrderedScores.clear();
  for (const PlSocialApiUtils::ScoreDataPtr& row : rows) {
    if (row) reverseOrderedScores.push_back(row->Score());
  }
  // Index -1 means nothing is left to place; OnFixedStep tests the index, not the distance.
  nextFriendDistanceIdx = reverseOrderedScores.empty() ? -1 : 0;
  nextFriendDistance = reverseOrderedScores.empty() ? -1 : static_cast<float>(reverseOrderedScores.front());
}

void TorvaneFBFriendsSpawner::OnFixedStep() {
  if (!player) player = FindPlayer(GetWorld());
  const TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  if (!gameplayManager || !gameplayManager->Gameplaystarted() || (tutorial && tutorial->TutorialActive())) return;
  if (nextFriendDistanceIdx < 0) return;
  // With a score of 900 and a lead of 200 the marker waits until the distance exceeds 700; at
  // exactly 700 it still waits. At most one marker is placed per step, so scores 900 and 901 need
  // two steps.
  if (static_cast<float>(uiSharedData->InterfaceDistance()) <= nextFriendDistance - kMarkerLeadMeters) return;
  PlaceFriendMarker("");
  ++nextFriendDistanceIdx;
  if (nextFriendDistanceIdx < static_cast<int>(reverseOrderedScores.size())) {
    nextFriendDistance = static_cast<float>(reverseOrderedScores[nextFriendDistanceIdx]);
  } else {
    nextFriendDistanceIdx = -1;
  }
}

void TorvaneFBFriendsSpawner::PlaceFriendMarker(const std::string& /*facebookId*/) {
  if (!friendMarkerRef) return;
  // A passed marker hides: the next rival's is the same arch, moved ahead.
  engine::Node* marker = nullptr;
  for (const engine::Ref<engine::Node>& kept : markers) {
    if (kept && !kept->ActiveSelf()) {
      marker = kept.Get();
      break;
    }
  }
  if (marker) {
    marker->SetActive(true);
  } else {
    marker = GetWorld().Instantiate(*friendMarkerRef);
    if (!marker) return;
    // Dead references are cleared whenever a new one is added, so the list does not fill up with
    // entries that can no longer be reused.
    std::erase_if(markers, [](const engine::Ref<engine::Node>& kept) { return !kept; });
    markers.emplace_back(marker);
  }
  // The lead is in shown metres and the road in world units, hence the division. The place is
  // measured from the car, not from the score.
  const float z = RoadZ(player.Get()) + kMarkerLeadMeters / TorvaneUtils::ToTorvaneMeters;
  marker->SetPositionAndRotation(engine::Vec3(0, 0, z), engine::Quat(1, 0, 0, 0));
  engine::Node* sign = marker->FindChild("player_sign/fb_user");
  engine::SpriteRenderer* avatar = sign ? sign->Get<engine::SpriteRenderer>() : nullptr;
  const TorvaneIngameHiScoreCheck* chase = TorvaneIngameHiScoreCheck::Instance();
  if (avatar && chase) social::ShowAvatar(*avatar, chase->NextOpponentsPicture());
  ++placed;
}

int TorvaneFBFriendsSpawner::MarkersOnRoad() const {
  // Counts by the active flag, so a passed marker drops out here while it still counts in placed.
  return static_cast<int>(std::count_if(markers.begin(), markers.end(), [](const engine::Ref<engine::Node>& marker) {
    return marker && marker->ActiveSelf();
  }));
}

void TorvaneFBFriendsSpawner::DestroyAll() {
  for (engine::Ref<engine::Node>& marker : markers) {
    if (engine::Node* node = marker.Get()) GetWorld().Destroy(node);
  }
  markers.clear();
  placed = 0;
}

void FriendMarkerBehaviour::Describe(engine::TypeInfo<FriendMarkerBehaviour>& type) {
  type.Handler("OnChangePlayerCar", &FriendMarkerBehaviour::OnChangePlayerCar);
}

void FriendMarkerBehaviour::OnFrame() {
  if (!player) player = FindPlayer(GetWorld());
  // With the car at z 131 and the marker at 100 the gap is 31, over the limit of 30, and the
  // marker hides. That frees it for the spawner's next placement.
  if (player && RoadZ(player.Get()) - GetNode()->Position().z > kPassedDistance) GetNode()->SetActive(false);
}

// OnFrame looks for the player only when it holds none, so a change of car has to replace the
// reference here.
void FriendMarkerBehaviour::OnChangePlayerCar() { player = FindPlayer(GetWorld()); }
