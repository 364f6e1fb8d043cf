/*
 * Moves two cursors through the same list of sequences: one marks the next block to be laid, the
 * other the block the runner is driving. Laying a block stores its node in the script entry, and
 * when the runner leaves a block that node is checked against the entry the course cursor points
 * to. Progress goes out as messages, and several of them come back to handlers here, so the end of
 * the last sequence switches the tutorial off by way of its own message. A game over moves the
 * laying cursor back to the start of the sequence the runner was in.
 */
#include "game/track/racing/neverending/neverending_tutorial.h"

#include "engine/base/log.h"
#include "engine/io/preferences.h"
#include "engine/scene/node.h"
#include "game/core/app/app_services.h"
#include "game/core/asserts.h"
#include "game/track/level/level_root.h"
#include "game/track/road/neverending_block.h"
#include "game/track/road/neverending_player.h"
#include "game/ui/legacy/ui_manager_old.h"

TORVANE_REGISTER(NeverendingTutorial);

namespace {
constexpr std::string_view kActiveKey = "tutorialActive";
/// A sequence is announced this far before the end of its first (or last) block.
constexpr float kAnnounceAhead = 6;
/// Seconds of the screen fade out and back in around a restart after the last life.
constexpr float kDieFadeTime = 0.5f;

engine::Preferences* Prefs() { return GetAppServices().preferences; }
}  // namespace

void NeverendingTutorial::TutorialBlock::Describe(engine::TypeInfo<TutorialBlock>& type) {
  type.Field("blockId", &TutorialBlock::blockId).Field("blockLayer", &TutorialBlock::blockLayer);
}

void NeverendingTutorial::TutorialSequence::Describe(engine::TypeInfo<TutorialSequence>& type) {
  type.Field("blocks", &TutorialSequence::blocks);
}

void NeverendingTutorial::Describe(engine::TypeInfo<NeverendingTutorial>& type) {
  type.Field("sequences", &NeverendingTutorial::sequences)
      .Handler("OnStartRunning", &NeverendingTutorial::OnStartRunning)
      .Handler("OnBlockChanged", &NeverendingTutorial::OnBlockChanged)
      .Handler("OnRailChanged", &NeverendingTutorial::OnBlockChanged)
      .Handler("OnGameover", &NeverendingTutorial::OnGameover)
      .Handler("OnDieFinal", &NeverendingTutorial::OnDieFinal)
      .Handler("OnTutorialEnd", &NeverendingTutorial::OnTutorialEnd)
      .Handler("OnTutorialSequenceDone", &NeverendingTutorial::OnTutorialSequenceDone)
      .Handler("OnSequenceStart", &NeverendingTutorial::OnSequenceStart)
      .Handler("OnSequenceEnd", &NeverendingTutorial::OnSequenceEnd);
}

// Without preferences, or with no stored value, the tutorial counts as still to be played. An
// empty list of sequences keeps it inactive whatever is stored, and the stored value is left as it
// is.
void NeverendingTutorial::OnCreate() {
  const engine::Preferences* prefs = Prefs();
  isActive = (prefs ? prefs->GetInt(kActiveKey, 1) : 1) == 1 && !sequences.empty();
  controller = GetNode()->Get<NeverendingPlayer>();
  trackSequenceIndex = trackBlockIndex = ctrlSequenceIndex = ctrlBlockIndex = 0;
}

void NeverendingTutorial::IsActive(bool value) {
  if (engine::Preferences* prefs = Prefs()) prefs->SetInt(kActiveKey, value ? 1 : 0);
  // Tested against the old state, so this must come before isActive is overwritten. Switching on a
  // tutorial that is already running keeps its progress.
  if (value && !isActive) trackSequenceIndex = trackBlockIndex = ctrlSequenceIndex = ctrlBlockIndex = 0;
  const bool changed = value != isActive;
  isActive = value;
  // A hook for a game's tutorial screens, which the scene must give a receiver.
  if (changed) GetNode()->Send("OnTutorialActive", value, true);
}

// Null once everything is placed, since the sequence index is then -1, and also when the block
// index lies outside its sequence, as it does for a sequence without blocks.
NeverendingTutorial::TutorialBlock* NeverendingTutorial::GetTutorialBlock() {
  if (trackSequenceIndex < 0 || trackSequenceIndex >= static_cast<int>(sequences.size())) return nullptr;
  auto& blocks = sequences[trackSequenceIndex].blocks;
  return trackBlockIndex >= 0 && trackBlockIndex < static_cast<int>(blocks.size()) ? &blocks[trackBlockIndex] : nullptr;
}

void NeverendingTutorial::SetTutorialBlockNode(std::shared_ptr<NeverendingTrack::BlockNode> node) {
  TutorialBlock* block = GetTutorialBlock();
  if (!block) return;
  block->blockNode = node;
  const NeverendingBlock* placed = node ? node->component.Get() : nullptr;
  // A block whose furthest end is at track position 40 gives 34. Without a node or its block
  // component the value is -1, which OnFrame treats as nothing to announce.
  const float announce = placed ? placed->GetMaxEndTrackPosition() - kAnnounceAhead : -1;
  const int count = static_cast<int>(sequences[trackSequenceIndex].blocks.size());
  // The start is announced near the end of the first block and the end near the end of the last,
  // so a sequence of one block gets the same position for both and OnFrame sends both in one
  // frame, start first.
  if (trackBlockIndex == 0) seqStartTrackPos = announce;
  if (trackBlockIndex == count - 1) seqEndTrackPos = announce;
  // Must come last: the lines above still need the indices of the block just placed.
  NextBlock();
}

// With sequences of two and three blocks the cursor runs 0/0, 0/1, 1/0, 1/1, 1/2 and then rests at
// sequence -1, which is what AllSequencesPlaced tests.
void NeverendingTutorial::NextBlock() {
  if (trackSequenceIndex < 0) return;
  if (++trackBlockIndex < static_cast<int>(sequences[trackSequenceIndex].blocks.size())) return;
  trackBlockIndex = 0;
  if (++trackSequenceIndex < static_cast<int>(sequences.size())) return;
  if (NeverendingTrack* track = NeverendingTrack::Instance()) track->GetNode()->Send("OnAllSequencesPlaced", {}, true);
  trackSequenceIndex = -1;
}

// Takes the block the runner starts in as the one to be left next, so that the first real change
// is compared with the first scripted block.
void NeverendingTutorial::OnStartRunning() { prevBlock = controller ? controller->ActiveBlock() : nullptr; }

void NeverendingTutorial::OnBlockChanged() {
  if (!isActive || !controller) return;
  const std::shared_ptr<NeverendingTrack::BlockNode>& active = controller->ActiveBlock();
  // Block and rail changes both arrive here, so a rail change within the same block has to be
  // dropped, or it would count as a block driven.
  if (active == prevBlock) return;
  // A runner that has died restarts the course from its sequence; the block it died in is not counted as driven.
  if (!controller->IsDied()) UpdateCourse();
  // Updated only after UpdateCourse, which needs the block just left. It is updated for a dead
  // runner too, so the same change is not looked at again.
  prevBlock = active;
}

// Counts the block just left as driven. Leaving the last block of a sequence moves on to the next
// sequence, and leaving the last block of all ends the tutorial.
void NeverendingTutorial::UpdateCourse() {
  engine::Log::Info("ctrlSequenceIndex: {}, ctrlBlockIndex: {}", ctrlSequenceIndex, ctrlBlockIndex);
  if (ctrlSequenceIndex < 0 || ctrlSequenceIndex >= static_cast<int>(sequences.size())) return;
  auto& blocks = sequences[ctrlSequenceIndex].blocks;
  if (ctrlBlockIndex < static_cast<int>(blocks.size())) {
    TutorialBlock& expected = blocks[ctrlBlockIndex];
    KVX::Core::Asserts::Assert(prevBlock == expected.blockNode, "the runner left a block the tutorial did not expect");
    // Gives up this entry's share of the node, so the script does not keep a driven block's node
    // alive.
    expected.blockNode = nullptr;
  }
  if (++ctrlBlockIndex < static_cast<int>(blocks.size())) return;
  ctrlBlockIndex = 0;
  ++ctrlSequenceIndex;
  // Sent after the indices have moved, so a receiver that reads CtrlSequenceIndex gets the
  // sequence to come, not the one just finished.
  GetNode()->Send("OnTutorialSequenceDone", {}, true);
  if (ctrlSequenceIndex < static_cast<int>(sequences.size())) return;
  GetNode()->Send("OnTutorialEnd", {}, true);
  if (NeverendingTrack* track = NeverendingTrack::Instance()) track->GetNode()->Send("OnTutorialEnd", {}, true);
}

void NeverendingTutorial::OnFrame() {
  if (!isActive || !controller) return;
  const float trackPos = controller->TrackPos();
  if (seqStartTrackPos > 0 && trackPos >= seqStartTrackPos) {
    // Cleared before sending, so that each announcement goes out once although the runner stays
    // beyond the position in the following frames. Values of 0 or less mean that none is pending.
    seqStartTrackPos = -1;
    GetNode()->Send("OnSequenceStart", ctrlSequenceIndex, true);
  }
  if (seqEndTrackPos > 0 && trackPos >= seqEndTrackPos) {
    seqEndTrackPos = -1;
    GetNode()->Send("OnSequenceEnd", ctrlSequenceIndex, true);
  }
}

void NeverendingTutorial::OnGameover() {
  if (!isActive) return;
  ctrlBlockIndex = 0;
  // Laying resumes at the first block of the sequence the runner had reached, even if all were
  // already placed: dying in sequence 1 with the laying cursor at -1 sets it back to 1. Finished
  // sequences are not repeated.
  trackSequenceIndex = ctrlSequenceIndex;
  trackBlockIndex = 0;
}

void NeverendingTutorial::OnDieFinal() {
  if (!isActive) return;
  // Captures nothing and looks the level up when it runs, because it may be called only after the
  // fade. The game over goes first, so the cursors are rewound before the new start is broadcast.
  const auto restart = [] {
    if (LevelRoot* level = LevelRoot::Instance()) {
      level->GetNode()->Broadcast("OnGameover");
      level->GetNode()->Broadcast("OnStartGame");
    }
  };
  // Behind the legacy screen's fade when it has one (its fade calls back only with an overlay).
  UIManager_OLD* ui = UIManager_OLD::Instance();
  if (!ui || !ui->FadeOverlay()) {
    restart();
    return;
  }
  ui->StartFadeOut(kDieFadeTime, [restart] {
    restart();
    // The screen is looked up again, as it may have gone while the fade was running.
    if (UIManager_OLD* fading = UIManager_OLD::Instance()) fading->StartFadeIn(kDieFadeTime, {});
  });
}

void NeverendingTutorial::OnTutorialEnd() {
  engine::Log::Info("OnTutorialEnd");
  IsActive(false);
}

void NeverendingTutorial::OnTutorialSequenceDone() { engine::Log::Info("OnTutorialSequenceDone"); }

void NeverendingTutorial::OnSequenceStart(int index) { engine::Log::Info("OnSequenceStart({})", index); }

void NeverendingTutorial::OnSequenceEnd(int index) { engine::Log::Info("OnSequenceEnd({})", index); }
