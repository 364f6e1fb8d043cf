/*
 * Turns key edges read once per frame into steering messages on the car's own node, so the
 * receivers never touch the input system. Handlers for the run's stages open and close a single
 * gate, stopInputs, which OnFrame checks before it reads a key. A tutorial on screen passes that
 * gate and is also told of each tap. Time for the return from pause comes from the master source,
 * not from the world's clock.
 */
#include "game/run/player/player_inputs.h"

#include "engine/base/log.h"
#include "engine/input/input_system.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/time_manager.h"
#include "game/run/player/player_kinematics.h"
#include "game/run/tutorial/torvane_tutorial_manager.h"

TORVANE_REGISTER(PlayerInputs);

using engine::Name;
using TutorialActions = TorvaneTutorialManager::TutorialActions;

namespace {
constexpr float kPauseSettle = 0.1f;  // seconds of master time after a return from pause

// Gives 0 without a time manager or a master source, so callers need no null check.
float MasterTotalTime() {
  const TimeManager* time = TimeManager::Instance();
  return time && time->MasterSource() ? time->MasterSource()->TotalTime() : 0;
}
}  // namespace

void PlayerInputs::Describe(engine::TypeInfo<PlayerInputs>& type) {
  type.Handler("OnStartRunning", &PlayerInputs::OnStartRunning)
      .Handler("OnReset", &PlayerInputs::OnReset)
      .Handler("OnPause", &PlayerInputs::OnPause)
      .Handler("OnResume", &PlayerInputs::OnResume)
      .Handler("OnDead", &PlayerInputs::OnDead)
      .Handler("OnInitSession", &PlayerInputs::OnInitSession)
      .Handler("OnStartGameplay", &PlayerInputs::OnStartGameplay)
      .Handler("OnSlideShow", &PlayerInputs::OnSlideShow)
      .Handler("OnFinished", &PlayerInputs::OnFinished)
      .Handler("OnTimeout", &PlayerInputs::OnTimeout)
      .Handler("ReturnFromPause", &PlayerInputs::ReturnFromPause);
}

void PlayerInputs::OnCreate() {
  playerKinematics = GetNode()->Get<PlayerKinematics>();
  stopInputs = true;
}

void PlayerInputs::OnFinished() {
  engine::Log::Info("PlayerInputs - OnFinished");
  isFinished = stopInputs = true;
}

// The time-out is marked first, then the ordinary finish closes the gate.
void PlayerInputs::OnTimeout() {
  isTimeout = true;
  OnFinished();
}

void PlayerInputs::ReturnFromPause() {
  wasPaused = true;
  pauseTimer = MasterTotalTime();
}

void PlayerInputs::OnFrame() {
  TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  // A tutorial on screen must still get its taps while the run itself ignores keys, so both
  // conditions are needed to leave.
  if (stopInputs && !(tutorial && tutorial->IsTutorialOnScreen())) return;
  const engine::InputSystem* input = GetWorld().Input();
  if (!input) return;
  engine::Node* car = GetNode();
  if (input->GetKeyDown(engine::Key::Left)) {
    car->Send(Name("OnLeftInputDown"));
  } else if (input->GetKeyUp(engine::Key::Left)) {
    // The tutorial counts a tap on release, not on press, and hears of it before the car does.
    if (tutorial) tutorial->OnInputProcessed(TutorialActions::TapLeft);
    car->Send(Name("OnLeftInputUp"));
  }
  // Tested apart from the left key, so both sides can send a message in the same frame.
  if (input->GetKeyDown(engine::Key::Right)) {
    car->Send(Name("OnRightInputDown"));
  } else if (input->GetKeyUp(engine::Key::Right)) {
    if (tutorial) tutorial->OnInputProcessed(TutorialActions::TapRight);
    car->Send(Name("OnRightInputUp"));
  }
  if (wasPaused && pauseTimer > 0 && MasterTotalTime() - pauseTimer > kPauseSettle) {
    wasPaused = false;
    pauseTimer = -1;
  }
}
