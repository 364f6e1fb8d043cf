#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/core/math/kvx_vector3.h"
#include "game/track/road/track_branch.h"

#include <utility>
#include <vector>

class Token;
class Track;

/// One branch of a circuit: the run of tokens from `startToken` to `endToken` along single next links, and the
/// branches its ends lead to.
class BranchNode : public engine::Component {
  TORVANE_COMPONENT(BranchNode, engine::Component)

 public:
  static void Describe(engine::TypeInfo<BranchNode>& type);

  void OnCreate();
  /// Links the nodes of the branches before the first token and after the last one.
  void Initialize();

  KVX::Racing::TrackBranch& Branch() { return branch; }
  const KVX::Racing::TrackBranch& Branch() const { return branch; }
  bool NoThrough() const { return noThrough; }
  bool Loop() const { return loop; }
  const std::vector<engine::Ref<BranchNode>>& PrevLinks() const { return prevLinks; }
  const std::vector<engine::Ref<BranchNode>>& NextLinks() const { return nextLinks; }

  int mask = -1;
  engine::Ref<Token> startToken;
  engine::Ref<Token> endToken;

 private:
  void BuildBranch();
  std::vector<engine::Ref<BranchNode>> NodesOf(const std::vector<engine::Ref<Token>>& links) const;

  engine::Ref<Track> track;
  KVX::Racing::TrackBranch branch;
  bool built = false;
  bool noThrough = false;
  bool loop = false;
  std::vector<engine::Ref<BranchNode>> prevLinks;
  std::vector<engine::Ref<BranchNode>> nextLinks;
};

/// A circuit: its branches laid end to end from the first start position, so that a distance along the track
/// (metres from the start line) turns back into a world position. Parallel alternatives are scaled to span the same
/// distance.
class Track : public engine::Component {
  TORVANE_COMPONENT(Track, engine::Component)

 public:
  static void Describe(engine::TypeInfo<Track>& type);

  void OnCreate();
  /// Measures the circuit; the level initialisation calls it once every level object is initialised.
  void Build();

  float Length() const { return maxLength; }
  float GetStartOffset(int index = 0) const;
  const KVX::Racing::TrackBranch* GetRootBranch(int index = 0) const;
  BranchNode* GetNodeFromBranch(const KVX::Racing::TrackBranch* branch) const;
  /// The point and tangent at `trackPos` metres from the start line, searching from `firstBranch` through the
  /// branches that `mask` allows; the token found, or null (and zero vectors) off the circuit.
  Token* EvaluateAt(const KVX::Racing::TrackBranch* firstBranch, float trackPos, float trasversal, int mask,
                    KVX::Math::KVXVector3& pos, KVX::Math::KVXVector3& tangent) const;
  /// Registers a node made after the track.
  void AddBranchNode(BranchNode* node);

  std::vector<engine::Ref<engine::Node>> startTransforms;

 private:
  std::vector<engine::Ref<Token>> startTokens;
  std::vector<float> startOffsets;
  std::vector<const KVX::Racing::TrackBranch*> rootBranches;
  float maxLength = 0;
  // In the order the nodes were created, so that every walk over them is repeatable.
  std::vector<engine::Ref<BranchNode>> branchNodes;
};
