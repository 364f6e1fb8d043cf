#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/track/racing/neverending/neverending_track.h"

#include <memory>
#include <vector>

class NeverendingPlayer;

/// The framework's scripted start of a run, on the runner's object: the track places its sequences of blocks first
/// (the placement side), and the tutorial follows the runner through them (the course side), announcing each
/// sequence's start and end. Whether it is still to be played is the plain device preference "tutorialActive".
///
/// Optional, asked for where used: the never-ending track (then nobody hears that the sequences are placed or the
/// tutorial is over), the level root (then a death restarts nothing) and the legacy screen UIManager_OLD (with its fade
/// overlay a restart happens behind the fade, without it at once).
class NeverendingTutorial : public engine::Component {
  TORVANE_COMPONENT(NeverendingTutorial, engine::Component)

 public:
  struct TutorialBlock {
    TORVANE_RECORD(TutorialBlock)
    static void Describe(engine::TypeInfo<TutorialBlock>& type);
    int blockId = 0;
    int blockLayer = 0;
    std::shared_ptr<NeverendingTrack::BlockNode> blockNode;
  };
  struct TutorialSequence {
    TORVANE_RECORD(TutorialSequence)
    static void Describe(engine::TypeInfo<TutorialSequence>& type);
    std::vector<TutorialBlock> blocks;
  };

  static void Describe(engine::TypeInfo<NeverendingTutorial>& type);

  bool IsActive() const { return isActive; }
  /// Stores the choice; turning on again restarts the sequences; a change is announced with "OnTutorialActive".
  void IsActive(bool value);
  bool AllSequencesPlaced() const { return trackSequenceIndex == -1; }
  /// The next block to place.
  TutorialBlock* GetTutorialBlock();
  void SetTutorialBlockNode(std::shared_ptr<NeverendingTrack::BlockNode> node);
  void NextBlock();
  void UpdateCourse();
  /// Called by the runner as it starts running.
  virtual void BeforeStartRunning() {}
  int CtrlSequenceIndex() const { return ctrlSequenceIndex; }
  int TrackSequenceIndex() const { return trackSequenceIndex; }

  void OnCreate();
  void OnFrame();
  void OnStartRunning();
  void OnBlockChanged();
  void OnGameover();
  void OnDieFinal();
  void OnTutorialEnd();
  void OnTutorialSequenceDone();
  void OnSequenceStart(int index);
  void OnSequenceEnd(int index);

  std::vector<TutorialSequence> sequences;

 protected:
  bool isActive = true;

 private:
  engine::Ref<NeverendingPlayer> controller;
  std::shared_ptr<NeverendingTrack::BlockNode> prevBlock;
  int trackSequenceIndex = 0;
  int trackBlockIndex = 0;
  int ctrlSequenceIndex = 0;
  int ctrlBlockIndex = 0;
  float seqStartTrackPos = -1;
  float seqEndTrackPos = -1;
};
