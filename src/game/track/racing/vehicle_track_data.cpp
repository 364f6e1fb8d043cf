/*
 * Finds the token under the vehicle and turns it into a branch and a distance from the start line.
 * Each search starts from the token of the previous one, and the new hit is stored for the next.
 */
#include "game/track/racing/vehicle_track_data.h"

#include "engine/scene/node.h"
#include "game/track/racing/racing_manager.h"
#include "game/track/racing/track.h"
#include "game/track/road/token.h"
#include "game/track/road/track_branch.h"

TORVANE_REGISTER(VehicleTrackData);

void VehicleTrackData::Describe(engine::TypeInfo<VehicleTrackData>& type) {
  type.Field("branchesMask", &VehicleTrackData::branchesMask)
      .Field("alwaysUpdate", &VehicleTrackData::alwaysUpdate)
      .Handler("OnPostInit", &VehicleTrackData::OnPostInit);
}

void VehicleTrackData::ForceUpdate() {
  if (alwaysUpdate) UpdateTrackData();
}

void VehicleTrackData::UpdateTrackData() {
  const TokensManager* tokens = TokensManager::Instance();
  if (!tokens) return;
  const std::vector<TokensManager::TokenHit> hits =
      tokens->GetTokens(GetNode()->Position(),
                        {.startToken = lastTokenHit.token.Get(), .exitAtFirstHit = true, .branchMask = branchesMask});
  if (hits.empty()) {
    // Clearing the hit makes the next search start without a token; branch and distance are left
    // alone.
    lastTokenHit = {};
    return;
  }
  // Tokens without a branch can be hits too, so one whose branch meets the mask is preferred and
  // the first hit is the fallback.
  const TokensManager::TokenHit* chosen = &hits.front();
  for (const auto& hit : hits) {
    const KVX::Racing::TrackBranch* branch = hit.token ? hit.token->TrackBranch() : nullptr;
    if (branch && (branch->mask & branchesMask) != 0) {
      chosen = &hit;
      break;
    }
  }
  const Token* token = chosen->token.Get();
  if (token && token->IsTrackToken()) {
    trackBranch = token->TrackBranch();
    // Without a race the distance is the branch's own, unwrapped.
    const Track* track = RacingManager::Instance() ? RacingManager::Instance()->track.Get() : nullptr;
    const BranchNode* node = track ? track->GetNodeFromBranch(trackBranch) : nullptr;
    if (node) {
      // Reverses the offset that Track::EvaluateAt adds: branch position 5 with start offset 20
      // gives -15, which wraps to 985 on a length of 1000.
      trackPos = node->Branch().GetTrackPosition(*token, chosen->longitudinal) - track->GetStartOffset();
      if (trackPos < 0) {
        trackPos += track->Length();
      } else if (trackPos > track->Length()) {
        trackPos -= track->Length();
      }
    } else {
      trackPos = trackBranch->GetTrackPosition(*token, chosen->longitudinal);
    }
  }
  // Copied by value, since `chosen` points into the local list. Tokens off the circuit are stored
  // too.
  lastTokenHit = *chosen;
}
