/*
 * Drives buttons with simulated touches and checks their states and the signals they send. Each
 * test presses, moves or lifts fingers on the input, steps the world so that the touches are
 * routed, then compares the lines in the journal. Take returns those lines and empties the
 * journal, so a call whose result is dropped clears what came before. Whole lists are compared, so
 * the order of the signals matters as well as their number.
 */
#include "game/ui/input/ui_toggle_button.h"
#include "game/ui/shell/torvane_back_button_manager.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_root.h"
#include "ui_fixture.h"

namespace ui_testing {
namespace {

using Lines = std::vector<std::string>;
using State = UIButton::StateType;

class Buttons : public UITest {};

TEST_F(Buttons, ATapInsideReleasesOverAndOutInOneFrameAndALiftOutsideReleasesOutside) {
  UIButton* ok = AddButton("Ok", Vec2(480, 320));
  EXPECT_EQ(journal->Take(), Lines{"Ok:enabled"}) << "creation turns the button from disabled to normal";

  input->PressTouch(0, Vec2(490, 330));
  world.Step();
  EXPECT_EQ(ok->State(), State::Pressed);
  EXPECT_TRUE(ok->onPressed->ActiveSelf());
  EXPECT_FALSE(ok->normal->ActiveSelf());
  input->MoveTouch(0, Vec2(900, 600));
  world.Step();
  EXPECT_EQ(ok->State(), State::Pressed) << "a held button stays pressed wherever the finger goes";
  // The finger comes back and lifts before the next step, so one frame sees both, and the lift
  // counts as inside.
  input->MoveTouch(0, Vec2(500, 320));
  input->ReleaseTouch(0);
  world.Step();
  EXPECT_EQ(journal->Take(), (Lines{"Ok:pressed", "Ok:released", "Ok:out"}));
  EXPECT_EQ(ok->State(), State::Normal);
  EXPECT_TRUE(ok->normal->ActiveSelf()) << "hover and normal are one object";

  input->PressTouch(1, Vec2(480, 320));
  world.Step();
  input->ReleaseTouch(1, Vec2(100, 100));
  world.Step();
  // A lift outside sends neither released nor out, so an action tied to released does not run.
  EXPECT_EQ(journal->Take(), (Lines{"Ok:pressed", "Ok:released-outside"}));
  EXPECT_EQ(ok->mouseOrTouchPosition, Vec2(100, 100));
  EXPECT_EQ(ok->touchFingerId, 1);

  // A finger beyond the fourth is not a finger of the UI.
  Tap(Vec2(480, 320), 4);
  // Finger ids start at 0, so id 4 is the fifth finger.
  EXPECT_EQ(journal->Take(), Lines{});
}

TEST_F(Buttons, OnlyTheFirstTouchOfAFrameFiresGatedSignalsUnlessTheButtonOptsOut) {
  UIButton* left = AddButton("Left", Vec2(200, 320));
  UIButton* right = AddButton("Right", Vec2(760, 320));
  journal->Take();
  input->PressTouch(0, Vec2(200, 320));
  input->PressTouch(1, Vec2(760, 320));
  world.Step();
  EXPECT_EQ(left->State(), State::Pressed);
  EXPECT_EQ(right->State(), State::Pressed);
  // Only the signals are gated, not the states: both buttons are pressed, yet Right sends nothing
  // for its press.
  EXPECT_EQ(journal->Take(), Lines{"Left:pressed"});
  input->ReleaseTouch(0);
  world.Step();
  input->ReleaseTouch(1);
  world.Step();
  // Right sends its release in full even though its press signal was held back.
  EXPECT_EQ(journal->Take(), (Lines{"Left:released", "Left:out", "Right:released", "Right:out"}))
      << "in different frames both fire";

  // Steering buttons clear both flags, so two fingers act on them in one frame.
  for (UIButton* each : {left, right}) each->shouldDisablePressSignal = each->shouldDisableReleaseSignal = false;
  input->PressTouch(0, Vec2(200, 320));
  input->PressTouch(1, Vec2(760, 320));
  world.Step();
  input->ReleaseTouch(0);
  input->ReleaseTouch(1);
  world.Step();
  EXPECT_EQ(journal->Take(),
            (Lines{"Left:pressed", "Right:pressed", "Left:released", "Left:out", "Right:released", "Right:out"}));
  // Both flags are static and so shared between buttons; one left false would mute gated signals
  // in later frames.
  EXPECT_TRUE(UIButton::enablePressSignals && UIButton::enableReleaseSignals) << "the gates open after routing";
}

TEST_F(Buttons, TheHighestInputLayerWinsAndDisabledOrHiddenButtonsAreNotHit) {
  UIButton* page = AddButton("PageButton", Vec2(480, 320), Vec2(200, 200), nullptr, 0);
  // The blocker has the same centre as the page button and is larger, so both lie under the tested
  // point and the input layer, 10 against 0, settles which one is hit.
  UIButton* blocker = AddButton("Blocker", Vec2(480, 320), Vec2(960, 640), nullptr, 10);
  EXPECT_EQ(manager->GetButton(Vec2(480, 320)), blocker);
  blocker->State(State::Disabled);
  EXPECT_EQ(manager->GetButton(Vec2(480, 320)), page) << "a disabled button's collider is off";
  EXPECT_TRUE(blocker->disabled->ActiveSelf());
  EXPECT_FALSE(blocker->normal->ActiveSelf());
  page->GetNode()->SetActive(false);
  EXPECT_FALSE(manager->IsButtonUnder(Vec2(480, 320)));
}

TEST_F(Buttons, AHoldWhoseFingerLiftedWhileInputsWereOffIsCancelledWhenTheyReturn) {
  UIButton* held = AddButton("Held", Vec2(200, 320));
  UIButton* kept = AddButton("Kept", Vec2(760, 320));
  input->PressTouch(0, Vec2(200, 320));
  input->PressTouch(1, Vec2(760, 320));
  world.Step();
  journal->Take();
  manager->disableInputs = true;
  input->ReleaseTouch(0);
  world.Step(3);
  EXPECT_EQ(held->State(), State::Pressed) << "nothing is released while inputs are off";
  manager->disableInputs = false;
  world.Step();
  EXPECT_EQ(held->State(), State::Normal);
  EXPECT_EQ(manager->ButtonUnderFinger(0), nullptr);
  EXPECT_EQ(kept->State(), State::Pressed) << "a finger still down keeps its hold";
  // The cancelled hold ends as released-outside, not released, so it does not count as a tap.
  EXPECT_EQ(journal->Take(), Lines{"Held:released-outside"});
  input->ReleaseTouch(1);
  world.Step();
  EXPECT_EQ(journal->Take(), (Lines{"Kept:released", "Kept:out"}));

  // Lifted and put down again elsewhere while off: the old hold ends too, the new touch is not a press.
  input->PressTouch(0, Vec2(200, 320));
  world.Step();
  manager->disableInputs = true;
  input->ReleaseTouch(0);
  world.Step();
  // Finger 0 is down again when inputs return, so looking only at whether it is down would keep
  // the old hold alive.
  input->PressTouch(0, Vec2(700, 100));
  world.Step();
  manager->disableInputs = false;
  world.Step();
  EXPECT_EQ(held->State(), State::Normal);
}

TEST_F(Buttons, APressReleasesOnlyOnTheScreenItBeganOn) {
  // A page button and a popup of its own: the popup holds no button over the page's.
  UIButton* rankings = AddButton("Rankings", Vec2(790, 550));
  engine::Node* shopNode = world->CreateNode("Shop", manager->GetNode());
  // The node is off while the popup is added, so the popup starts only when the node is switched
  // on.
  shopNode->SetActive(false);
  UIPopup* shop = shopNode->Add<UIPopup>();
  shopNode->SetActive(true);
  UIButton* buy = AddButton("Buy", Vec2(200, 320), Vec2(100, 60), shopNode);
  journal->Take();

  // Held while a shop comes up over it: the lift over the shop is no release on the page.
  input->PressTouch(0, Vec2(790, 550));
  world.Step();
  EXPECT_EQ(journal->Take(), Lines{"Rankings:pressed"});
  manager->PushPopup(shop, false);
  journal->Take();
  // The finger lifts where it pressed, still within the Rankings button, so only the change of
  // screen can turn this into a release outside.
  input->ReleaseTouch(0);
  world.Step();
  EXPECT_EQ(journal->Take(), Lines{"Rankings:released-outside"});
  EXPECT_EQ(rankings->State(), State::Normal);

  // On the screen it began on, a tap releases as ever.
  Tap(Vec2(200, 320));
  EXPECT_EQ(journal->Take(), (Lines{"Buy:pressed", "Buy:released", "Buy:out"}));
  EXPECT_EQ(buy->State(), State::Normal);
}

TEST_F(Buttons, AToggleGroupDisablesTheTappedButtonAndFiresItsChangeOnce) {
  engine::Node* group = world->CreateNode("Tabs");
  // The group stays off until its buttons, firstActive and the change target are set, so it starts
  // with all of them in place.
  group->SetActive(false);
  UIButton* cars = AddButton("Cars", Vec2(200, 320), Vec2(100, 60), group);
  UIButton* boats = AddButton("Boats", Vec2(400, 320), Vec2(100, 60), group);
  auto* toggle = group->Add<UIToggleButton>();
  toggle->firstActive = cars;
  toggle->onChange.AddTarget(journal->GetNode(), "Changed");
  group->SetActive(true);
  world.Step();
  EXPECT_EQ(cars->State(), State::Disabled);
  EXPECT_EQ(boats->State(), State::Normal);
  journal->Take();

  Tap(Vec2(400, 320));
  EXPECT_EQ(boats->State(), State::Disabled) << "the group's change inside the release wins";
  EXPECT_EQ(cars->State(), State::Normal);
  EXPECT_EQ(toggle->LastActive(), boats);
  // Boats sends no out line, because the group disabled it while its released signal was being
  // handled. Cars is enabled before Boats is disabled, and the change is reported last.
  EXPECT_EQ(journal->Take(),
            (Lines{"Boats:pressed", "Boats:released", "Cars:enabled", "Boats:disabled", "Boats:changed"}));
  Tap(Vec2(400, 320));
  EXPECT_EQ(journal->Take(), Lines{}) << "the selected button cannot be pressed again";

  // While a page change runs, a release selects nothing.
  // The transition manager with what it requires: the UI root beside it (after the back key's manager).
  world->CreateNode("TorvaneBackButtonManager")->Add<TorvaneBackButtonManager>();
  engine::Node* shell = world->CreateNode("UI");
  shell->SetActive(false);
  shell->Add<UIRoot>();
  auto* transitions = shell->Add<TorvaneUITransitionManager>();
  shell->SetActive(true);
  world.Step();
  transitions->isInTransition = true;
  Tap(Vec2(200, 320));
  EXPECT_EQ(toggle->LastActive(), boats);
  transitions->isInTransition = false;
  // The same tap as before now selects Cars, which shows that the transition flag alone held it
  // back.
  Tap(Vec2(200, 320));
  EXPECT_EQ(toggle->LastActive(), cars);
  // These instances are shared through their classes, so they are reset before another test builds
  // its own world.
  UIRoot::ResetInstance();
  TorvaneBackButtonManager::ResetInstance();
}

}  // namespace
}  // namespace ui_testing
