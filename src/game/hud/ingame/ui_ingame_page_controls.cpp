// The run's controls and aids: pausing and resuming, the steering buttons, the tutorial's arrows and blinks, and
// hiding the HUD for the special vehicles' views.

#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/audio/torvane_sounds_manager.h"
#include "game/core/time_manager.h"
#include "game/core/time_source.h"
#include "game/hud/hud_nodes.h"
#include "game/hud/hud_text.h"
#include "game/hud/ingame/ui_ingame_page.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/player/player_kinematics.h"
#include "game/run/scoring/ui_shared_data.h"
#include "game/run/tutorial/torvane_tutorial_manager.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/nine_slice/ui_nine_slice.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/text/ui_text_field.h"

#include <algorithm>
#include <cmath>

namespace {
using engine::Name;
using hud::SetActive;
using torvane::GameplayStates;
using TutorialActions = TorvaneTutorialManager::TutorialActions;

// Time between two toggles of the title, so a full on and off cycle takes about 0.6 s.
constexpr float kTutorialBlinkSeconds = 0.3f;
constexpr float kArrowPulseRate = 0.35f;
constexpr float kArrowPulseMax = 0.1f;
const engine::Color kWhite{1, 1, 1, 1};
}  // namespace

// ---- pause and steering ----

void UIIngamePage::ActivateResumeButton(bool activate) {
  // The two buttons swap: with both in the scene, exactly one of them shows after this call.
  if (resumeButton) resumeButton->GetNode()->SetActive(activate);
  if (pauseButton) pauseButton->GetNode()->SetActive(!activate);
}

// Pausing runs as a routine because it has to wait for the end of the frame before it changes the
// run's state.
void UIIngamePage::Signal_OnPauseRelease(UIButton* /*button*/) { StartRoutine(PauseGameTask(), Name("PauseGameTask")); }

engine::Routine UIIngamePage::PauseGameTask() {
  if (TorvaneInterfaceSounds* sounds = interfaceSounds.Get()) {
    sounds->PlayGeneralInterfaceSound(TorvaneInterfaceSounds::InterfaceSoundsType::Click);
  }
  co_await engine::EndOfFrame();
  // The distance readout refreshes only at intervals, so it is written once more here; otherwise
  // the paused screen could show a slightly old figure.
  ShowText(meters.Get(), hud::FormatNumber(uiSharedData->InterfaceDistance()));
  gameplayManager->ChangeState(GameplayStates::Paused);
  ActivateResumeButton(true);
  uiManager->PushPopup(kPausePopup, true);
  const TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  // The music is paused here only during a tutorial run. Signal_OnResumeRelease tests the same
  // condition before it resumes the music, so change the two together.
  if (tutorial && tutorial->TutorialActiveAndIngame()) {
    if (TorvaneSoundsManager* sounds = TorvaneSoundsManager::Instance()) sounds->PauseMusicForced();
  }
}

// Unlike the pause, resuming takes effect at once, within the button's own signal.
void UIIngamePage::Signal_OnResumeRelease(UIButton* /*button*/) {
  if (resumeButton) resumeButton->GetNode()->SetActive(false);
  if (TorvaneInterfaceSounds* sounds = interfaceSounds.Get()) {
    sounds->PlayGeneralInterfaceSound(TorvaneInterfaceSounds::InterfaceSoundsType::Click);
  }
  uiManager->PopPopup();
  gameplayManager->ChangeState(GameplayStates::Racing);
  const TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  if (tutorial && tutorial->TutorialActiveAndIngame()) {
    if (TorvaneSoundsManager* sounds = TorvaneSoundsManager::Instance()) sounds->ResumeForced();
  }
}

void UIIngamePage::OnBackButtonAction() {
  // Goes through the button's release event, so the back button does whatever a tap on pause does,
  // for every listener of that event.
  if (pauseButton) pauseButton->onReleaseEvent.Invoke(pauseButton.Get());
}

namespace {
// The car is looked up for each message because it changes during a run. A press may thus reach
// one car and its release the next, and a message sent between cars is dropped.
void SendToCar(const TorvaneGameplay* run, const char* message) {
  if (!run->Player()) return;  // between cars
  run->Player()->GetNode()->Send(engine::Name(message), {}, true);
}
void ReportTap(TutorialActions action) {
  if (TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance()) tutorial->OnInputProcessed(action);
}
}  // namespace

void UIIngamePage::Signal_OnLeftPressed(UIButton* /*button*/) { SendToCar(gameplayManager.Get(), "OnLeftInputDown"); }

// The tutorial counts a tap on release, not on press, and hears of it before the car gets its
// input.
void UIIngamePage::Signal_OnLeftReleased(UIButton* /*button*/) {
  ReportTap(TutorialActions::TapLeft);
  SendToCar(gameplayManager.Get(), "OnLeftInputUp");
}

void UIIngamePage::Signal_OnRightPressed(UIButton* /*button*/) { SendToCar(gameplayManager.Get(), "OnRightInputDown"); }

void UIIngamePage::Signal_OnRightReleased(UIButton* /*button*/) {
  ReportTap(TutorialActions::TapRight);
  SendToCar(gameplayManager.Get(), "OnRightInputUp");
}

// The whole-screen button steers nothing: its tap matters to the tutorial alone.
void UIIngamePage::Signal_OnAllScreenReleased(UIButton* /*button*/) { ReportTap(TutorialActions::TapEverywhere); }

// ---- tutorial aids ----

void UIIngamePage::ActivateArrows(bool value, int side) {
  if (side < 0) {
    SetActive(arrowLeftGO.Get(), value);
  } else if (side > 0) {
    SetActive(arrowRightGO.Get(), value);
  } else {
    SetActive(allScreenButton.Get(), value);
  }
}

void UIIngamePage::ActivateArrowBlink(bool value, int side) {
  // Switching off ignores the side and stops both arrows, while switching on starts one side and
  // leaves the other as it was.
  if (!value) {
    animateArrowLeft = animateArrowRight = false;
    animateLeftArrowTimer = animateRightArrowTimer = 0;
    return;
  }
  if (side < 0) {
    animateArrowLeft = true;
    animateLeftArrowDirection = 1;
    // Despite its name, the timer holds the arrow's extra scale, not a time: 0 is the authored
    // size and 0.1 is a tenth larger.
    animateLeftArrowTimer = 0;
  } else {
    animateArrowRight = true;
    animateRightArrowDirection = 1;
    animateRightArrowTimer = 0;
  }
}

void UIIngamePage::ActivateTapToContinue(bool value) {
  // The whole-screen button goes on and off with the prompt, since that button is what catches the
  // tap the prompt asks for.
  ActivateArrows(value, 0);
  SetActive(tapToContinueGO.Get(), value);
}

void UIIngamePage::DectivateTapToContinue() {
  SetActive(allScreenButton.Get(), false);
  SetActive(tapToContinueGO.Get(), false);
}

void UIIngamePage::ApplyArrowAlpha(float alpha) {
  for (size_t i = 0; i < arrowLeft.size(); ++i) {
    engine::SpriteRenderer* left = arrowLeft[i].Get();
    // The sprites are handled in pairs: where the left one is missing, the right one of the same
    // index is left alone too.
    if (!left) continue;
    left->color.a = alpha;
    // The right sprite takes the left one's whole colour, not just its alpha, so a tint set on the
    // right sprite alone is lost here.
    if (engine::SpriteRenderer* right = arrowRight[i].Get()) right->color = left->color.WithAlpha(alpha);
  }
}

void UIIngamePage::UpdateArrowFade() {
  if (!gameplayManager->Gameplaystarted()) return;
  // A negative start time means the fade has not begun. The first call after the run starts stamps
  // it, so the fade counts from there and not from when the page was entered.
  if (startChangeAlphaTime < 0) startChangeAlphaTime = MasterTime();
  if (currentButtonsAlpha <= finishButtonAlpha) return;
  // With the default settings (alpha 1 to 0.1 over 5 s), 2.5 s into the fade t is 0.5 and the
  // alpha 0.55.
  const float t = std::clamp((MasterTime() - startChangeAlphaTime) / alphaChangingPeriod, 0.0f, 1.0f);
  currentButtonsAlpha = startButtonsAlpha + (finishButtonAlpha - startButtonsAlpha) * t;
  // Ends just below the final alpha so that the early return above stops all later calls; rounding
  // could otherwise leave the value a hair above it. The sprites still get the exact final alpha,
  // through the max below.
  if (t >= 1) currentButtonsAlpha = finishButtonAlpha - 1e-4f;
  ApplyArrowAlpha(std::max(currentButtonsAlpha, finishButtonAlpha));
}

void UIIngamePage::UpdateArrowPulse() {
  const TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  if (!tutorial || !tutorial->TutorialActive() || !tutorial->CanBeSkipped()) return;
  // A zero step freezes the arrows at their present size while the pause popup is open.
  const float step = PausePopupOpen() ? 0 : UIDelta() * kArrowPulseRate;
  // Moves the amount up and down between 0 and the maximum. The limit is tested before the step,
  // so the amount can pass it by one step, and the frame that turns round only flips the
  // direction. With a step of 0.007 it goes 0.098, 0.105, a frame of turning, then 0.098 again.
  const auto pulse = [step](bool on, int& direction, float& amount) {
    if (!on) return;
    if (direction < 0) {
      if (amount >= 0) {
        amount -= step;
      } else {
        direction = 1;
      }
    } else if (amount <= kArrowPulseMax) {
      amount += step;
    } else {
      direction = -1;
    }
  };
  pulse(animateArrowLeft, animateLeftArrowDirection, animateLeftArrowTimer);
  pulse(animateArrowRight, animateRightArrowDirection, animateRightArrowTimer);
  // Each arrow swells from its own authored size; the right one is drawn pointing right, so it is not mirrored.
  if (animateArrowLeft && arrowLeft[1]) {
    // Scaling always starts from the authored size, never from the current one, so the pulse
    // cannot build up over the frames.
    const float s = 1 + animateLeftArrowTimer;
    arrowLeft[1]->GetNode()->SetLocalScale(arrowLeftScale * engine::Vec3(s, s, 1));
  }
  if (animateArrowRight && arrowRight[1]) {
    const float s = 1 + animateRightArrowTimer;
    arrowRight[1]->GetNode()->SetLocalScale(arrowRightScale * engine::Vec3(s, s, 1));
  }
}

void UIIngamePage::UpdateTutorialBlink() {
  engine::Node* title = tutorialBlinkingGO.Get();
  if (!title) return;
  // Once the tutorial is over, the title is forced off, in whichever half of its blink it was.
  if (!TutorialActive()) {
    if (title->ActiveSelf()) title->SetActive(false);
    return;
  }
  // The timer starts at -1, so the first call during a tutorial toggles the title at once. With
  // the pause popup open nothing is subtracted and the blink holds.
  tutorialBLinkingTimer -= PausePopupOpen() ? 0 : UIDelta();
  if (tutorialBLinkingTimer < 0) {
    tutorialBLinkingTimer = kTutorialBlinkSeconds;
    title->SetActive(!title->ActiveSelf());
  }
}

// ---- hidden HUD ----

namespace {
/// The frame-rate readout beside the page, when the scene has one.
void TintFpsText(const engine::Node& page, const engine::Color& color) {
  engine::Node* parent = page.Parent();
  engine::Node* fps = parent ? parent->FindChild("fpsText") : nullptr;
  if (UITextField* field = fps ? fps->Get<UITextField>() : nullptr) {
    field->color = color;
    field->ApplyParameters();
  }
}
}  // namespace

// The page is moved away, not deactivated. Call this once per hiding: a second call before
// Enable2dElements would save the moved position as the one to return to.
void UIIngamePage::Disable2DElements() {
  ingamePosition = GetNode()->LocalPosition();
  GetNode()->SetLocalPosition(engine::Vec3(0, 10, 0));
  TintFpsText(*GetNode(), engine::Color(0, 0, 0, 0));
  graphics2DEnabled = false;
  // Flyers hang from the page's parent and do not move with the page, so their positions need this
  // offset of their own.
  gOffset = engine::Vec3(0, 10, 0);
}

void UIIngamePage::Enable2dElements() {
  // Relies on an earlier Disable2DElements: until then the saved position is still its initial
  // zero, and the page would be put there.
  GetNode()->SetLocalPosition(ingamePosition);
  graphics2DEnabled = true;
  gOffset = engine::Vec3(0);
  TintFpsText(*GetNode(), kWhite);
}
