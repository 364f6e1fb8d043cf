#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/core/math/kvx_matrix4x4.h"
#include "game/core/math/kvx_vector3.h"
#include "game/track/racing/neverending/neverending_track.h"

#include <memory>

class NeverendingBlock;
class NeverendingTutorial;
class Token;

/// The runner, on the player's car: once a frame, after every other frame step, it finds the token under the car,
/// follows its branch's tokens from block to block, takes an exit at a fork, and publishes the car's track position,
/// the metres driven in the run and the road's point and tangent at the car. The streamer lays and recycles by these.
class NeverendingPlayer : public engine::Component {
  TORVANE_COMPONENT(NeverendingPlayer, engine::Component)

 public:
  using BlocksBranch = NeverendingTrack::BlocksBranch;
  using BlockNode = NeverendingTrack::BlockNode;

  static void Describe(engine::TypeInfo<NeverendingPlayer>& type);

  /// Follows `firstBranch` from the token of its head block: the start of a run, or a car exchanged in mid-run.
  virtual void StartRunning(std::shared_ptr<BlocksBranch> firstBranch);
  /// Stops following, zeroes the counters and deactivates the car.
  void EndRunning();
  /// 0 at the start of a run, 100 from 2000 m on.
  virtual int GetDifficultyValue() const;
  /// Whether the car takes exit `linkIndex` of `block` at a fork.
  virtual bool SelectBranch(const NeverendingBlock& block, int linkIndex) const;

  float TokenLongitudinal() const { return tokenLongitudinal; }
  float TokenTrasversal() const { return tokenTrasversal; }
  int LastTokenIndex() const { return lastTokenIndex; }
  float TrackPos() const { return trackPos; }
  KVX::Math::KVXVector3 TokenPosition() const { return tokenPos; }
  KVX::Math::KVXVector3 TokenTangent() const { return tokenTan; }
  const std::shared_ptr<BlocksBranch>& ActiveBranch() const { return activeBranch; }
  const std::shared_ptr<BlockNode>& ActiveBlock() const { return activeBlock; }
  const KVX::Math::KVXMatrix4x4& BlockWorld() const { return blockWorld; }
  bool IsDied() const { return died; }
  NeverendingTutorial* Tutorial() const { return tutorial.Get(); }
  float StartTrackPos() const { return startTrackPos; }
  float SessionMeters() const { return sessionMeters; }
  float Meters() const { return trackPos - startTrackPos > 0 ? trackPos - startTrackPos : 0; }
  /// The token under the car; the car reads its width.
  Token* LastToken() const { return lastToken.Get(); }

  void OnCreate();
  void OnLateFrame();
  void OnTutorialEnd() { startTrackPos = trackPos; }
  void OnInit() {}
  void OnGameover() {}

 private:
  void SendToCarAndCamera(engine::Name message);
  /// Moves on to the next token, or to a fork's exit; false when the road ends here.
  bool Advance(const KVX::Math::KVXVector3& position);

  float tokenLongitudinal = 0;
  float tokenTrasversal = 0;
  int lastTokenIndex = 0;
  float trackPos = 0;
  KVX::Math::KVXVector3 tokenPos;
  KVX::Math::KVXVector3 tokenTan;
  std::shared_ptr<BlocksBranch> activeBranch;
  std::shared_ptr<BlockNode> prevBlock;
  std::shared_ptr<BlockNode> activeBlock;
  KVX::Math::KVXMatrix4x4 blockWorld;
  bool died = false;
  engine::Ref<NeverendingTutorial> tutorial;
  float startTrackPos = 0;
  float sessionMeters = 0;
  engine::Ref<Token> lastToken;
};
