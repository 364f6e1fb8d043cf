/*
 * Drives the endless track with a scripted tutorial and checks which blocks it lays, when the
 * tutorial ends and what happens when a run stops halfway. The fixture makes the rider and the
 * track as inactive nodes, fills in their settings, activates them and starts a run. Tests then
 * move the rider with RideTo() and compare the placed block names and the messages that the two
 * TutorialHooks have recorded.
 */
#include "../road_fixture.h"
#include "game/track/racing/neverending/neverending_track.h"
#include "game/track/racing/neverending/neverending_tutorial.h"

#include <algorithm>
#include <list>
#include <memory>

namespace racing_testing {

/// A game's tutorial screens as the framework's hooks reach them: what each object was told.
class TutorialHooks final : public engine::Component {
  TORVANE_COMPONENT(TutorialHooks, engine::Component)

 public:
  static void Describe(engine::TypeInfo<TutorialHooks>& type) {
    type.Handler("OnTutorialActive", &TutorialHooks::OnTutorialActive)
        .Handler("OnAllSequencesPlaced", &TutorialHooks::OnAllSequencesPlaced);
  }
  void OnTutorialActive(bool active) { heard.push_back(active ? "active" : "inactive"); }
  void OnAllSequencesPlaced() { heard.push_back("placed"); }
  // Kept as a list, so both the order and the number of messages can be checked.
  std::vector<std::string> heard;
};

namespace {

/// The framework's endless track over three plain blocks of 50, with a runner whose tutorial scripts two sequences
/// of three blocks.
class FrameworkTrack : public track_testing::RoadFixture {
 protected:
  FrameworkTrack() {
    templates = {MakeBlock({.name = "A"}), MakeBlock({.name = "B"}), MakeBlock({.name = "C"})};
    rider = world->CreateNode("Rider");
    rider->SetActive(false);
    tutorial = rider->Add<NeverendingTutorial>();
    // The ids are indices into the track's blocks: 0 is A, 1 is B and 2 is C. The two sequences
    // therefore spell B C B and C C A.
    tutorial->sequences = {Sequence({1, 2, 1}), Sequence({2, 2, 0})};
    riderRunner = rider->Add<NeverendingPlayer>();
    riderHooks = rider->Add<TutorialHooks>();
    rider->SetActive(true);
    engine::Node* trackNode = world->CreateNode("FrameworkTrack");
    trackNode->SetActive(false);
    track = trackNode->Add<NeverendingTrack>();
    // The rider and the track have their own hooks, which shows which of them a message reached.
    trackHooks = trackNode->Add<TutorialHooks>();
    for (NeverendingBlock* block : templates) track->blocks.emplace_back(block);
    track->controller = riderRunner;
    // With blocks of 50, a distance of 400 needs more than the six tutorial blocks, so ordinary
    // ones follow them from the start.
    track->minDistance = 400;
    track->distForDeletion = 30;
    trackNode->SetActive(true);
    world.Step();
    track->OnStartGame();
    world.Step(10);
  }

  static NeverendingTutorial::TutorialSequence Sequence(std::vector<int> ids) {
    NeverendingTutorial::TutorialSequence sequence;
    for (int id : ids) sequence.blocks.push_back({.blockId = id, .blockLayer = 0, .blockNode = nullptr});
    return sequence;
  }

  std::vector<std::string> PlacedNames() const {
    std::vector<std::string> names;
    // Without a first branch the walk starts from null and the list comes back empty.
    for (auto node = track->FirstBranch() ? track->FirstBranch()->head : nullptr; node; node = node->next) {
      names.push_back(NameOf(node->component.Get()));
    }
    return names;
  }

  void RideTo(float z) {
    const float start = rider->Position().z;
    for (int i = 1; i <= 60; ++i) {
      // The move is split into 60 equal steps so that the runner passes through the blocks on the
      // way. From 0 to 160 that is about 2.7 units a step, and the last step lands exactly on `z`.
      rider->SetPosition({0, 0, start + (z - start) * i / 60});
      world.Step();
    }
  }

  std::vector<NeverendingBlock*> templates;
  engine::Node* rider = nullptr;
  NeverendingTutorial* tutorial = nullptr;
  NeverendingPlayer* riderRunner = nullptr;
  NeverendingTrack* track = nullptr;
  TutorialHooks* riderHooks = nullptr;
  TutorialHooks* trackHooks = nullptr;
};

TEST_F(FrameworkTrack, LaysTheTutorialsBlocksFirstAndEndsItOnceTheyAreDriven) {
  const std::vector<std::string> placed = PlacedNames();
  ASSERT_GE(placed.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(placed.begin(), placed.begin() + 6),
            (std::vector<std::string>{"B", "C", "B", "C", "C", "A"}));
  EXPECT_TRUE(tutorial->AllSequencesPlaced());
  EXPECT_EQ(trackHooks->heard, std::vector<std::string>{"placed"}) << "told once, after the sixth block";
  EXPECT_TRUE(tutorial->IsActive());
  // The first three blocks end at 150, so 160 is just inside the second sequence.
  RideTo(160);
  EXPECT_EQ(tutorial->CtrlSequenceIndex(), 1) << "the first sequence is driven";
  // The sixth block ends at 300.
  RideTo(320);
  EXPECT_FALSE(tutorial->IsActive());
  EXPECT_EQ(riderHooks->heard, std::vector<std::string>{"inactive"});
  EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

TEST_F(FrameworkTrack, FindsItsGrowingBranchesAndShufflesAListOfIds) {
  EXPECT_EQ(track->FindOpenBranchIndex(track->FirstBranch()), 0);
  // A new branch that was not added to the track is not found, which gives -1 and not an error.
  EXPECT_EQ(track->FindOpenBranchIndex(std::make_shared<NeverendingTrack::BlocksBranch>()), -1);
  std::list<int> ids;
  for (int id = 0; id < 64; ++id) ids.push_back(id);
  const std::list<int> before = ids;
  track->Shuffle(ids);
  // An even shuffle of 64 ids leaves the order unchanged once in 64! tries, so this does not fail
  // by chance in practice.
  EXPECT_NE(ids, before);
  std::vector<int> sorted(ids.begin(), ids.end());
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, std::vector<int>(before.begin(), before.end())) << "the same ids, in another order";
}

TEST_F(FrameworkTrack, AHookWithNoReceiverIsReportedAndLost) {
  // The world is stepped after Destroy() and before the message is sent, so that the receiver is
  // gone by then.
  rider->Get<TutorialHooks>()->Destroy();
  world.Step();
  tutorial->IsActive(false);
  // The state changes even though the message found nobody.
  EXPECT_FALSE(tutorial->IsActive());
  EXPECT_FALSE(world.errors.empty()) << "\"OnTutorialActive\" requires a receiver";
}

TEST_F(FrameworkTrack, ARunEndingInTheSecondSequencePlacesItAgainNextTime) {
  // Inside the fourth block, which runs from 150 to 200 and opens the second sequence.
  RideTo(175);
  ASSERT_EQ(tutorial->CtrlSequenceIndex(), 1);
  // The broadcast goes to the rider's node, so the track, on a node of its own, is told by a
  // separate call.
  rider->Broadcast("OnGameover");
  track->OnGameover();
  EXPECT_EQ(tutorial->TrackSequenceIndex(), 1);
  // The rider goes back to the origin before the new run starts.
  rider->SetPosition({0, 0, 0});
  track->OnStartGame();
  world.Step(10);
  const std::vector<std::string> placed = PlacedNames();
  ASSERT_GE(placed.size(), 3u);
  // The finished sequence B C B is not repeated, and the interrupted one starts again from its
  // first block.
  EXPECT_EQ(std::vector<std::string>(placed.begin(), placed.begin() + 3), (std::vector<std::string>{"C", "C", "A"}));
}

}  // namespace
}  // namespace racing_testing

TORVANE_REGISTER(racing_testing::TutorialHooks);
