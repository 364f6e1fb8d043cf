#pragma once

#include "engine/scene/component.h"
#include "game/track/racing/tokens_manager.h"

/// A vehicle's place on the circuit, kept every frame: the token under it and, while that is a circuit token, its
/// branch and its distance from the start line. Off every token the last branch and distance remain.
class VehicleTrackData : public engine::Component {
  TORVANE_COMPONENT(VehicleTrackData, engine::Component)

 public:
  static void Describe(engine::TypeInfo<VehicleTrackData>& type);

  bool IsOnToken() const { return lastTokenHit.token != nullptr; }
  bool IsOnTrack() const { return trackBranch != nullptr; }
  /// Identity of the branch; resolve it through the track before reading it.
  const KVX::Racing::TrackBranch* TrackBranch() const { return trackBranch; }
  float TrackPosition() const { return trackPos; }
  Token* GetToken() const { return lastTokenHit.token.Get(); }
  float Longitudinal() const { return lastTokenHit.longitudinal; }
  float Trasversal() const { return lastTokenHit.trasversal; }
  KVX::Math::KVXVector3 TokenPosition() const { return lastTokenHit.position; }
  KVX::Math::KVXVector3 TokenTangent() const { return lastTokenHit.tangent; }

  void UpdateTrackData();
  void ForceUpdate();
  void OnPostInit() { UpdateTrackData(); }
  void OnFrame() { ForceUpdate(); }

  int branchesMask = -1;
  bool alwaysUpdate = true;

 private:
  const KVX::Racing::TrackBranch* trackBranch = nullptr;
  float trackPos = 0;
  TokensManager::TokenHit lastTokenHit;
};
