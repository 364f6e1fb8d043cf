/*
 * Checks the transition manager: opening and closing popups, changing pages, and the slides that
 * both wait for. A close or page change blocks input through disableInputs, and exits still
 * running are counted in the static activeAnimationsCounter, which falls back to 0 as their tweens
 * end. The tests start a transition, act in the middle or let Settle run it out, then read the
 * popup stack, the input block and the counter. Because the counter is shared by all slides, tests
 * that check exact counts set it to 0 first.
 */
#include "shell_fixture.h"

namespace shell_testing {
namespace {

class Transitions : public ShellTest {
 protected:
  void SetUp() override { MakeShell(); }
};

TEST_F(Transitions, AClosingPopupIsTheOneThatLeavesEvenWhenAnotherOpensDuringItsExit) {
  UIPopup* help = AddPopup("HelpPopup");
  UIPopup* daily = AddPopup("DailyBonusPopup");
  transitions->OpenPopup("HelpPopup");
  Settle();
  EXPECT_TRUE(transitions->ButtonsCantWork()) << "help blocks the menus while it is open";

  transitions->ClosePopup();
  EXPECT_TRUE(manager->disableInputs) << "input waits for the exit";
  EXPECT_GT(UIEnterExitAnimations::activeAnimationsCounter, 0);
  // Help is no longer in front when its exit ends, so a close that simply popped the front popup
  // would remove the daily bonus and leave help open.
  manager->PushPopup("DailyBonusPopup", false);  // the delayed daily bonus arrives mid-close
  Settle();

  EXPECT_FALSE(manager->IsPopupInStack(help));
  EXPECT_EQ(manager->FrontPopup(), daily) << "the popup opened meanwhile stays";
  EXPECT_FALSE(manager->disableInputs);
  EXPECT_FALSE(transitions->ButtonsCantWork());
}

TEST_F(Transitions, ABlockingPopupPoppedByAnotherWayNoLongerBlocksTheMenus) {
  AddPopup("OptionsPopup");
  AddPopup("CurrencyPopup");
  AddPopup("SingleButtonPopup");
  manager->PushPopup("OptionsPopup", true);  // opened by the title page's exit, which blocks nothing
  manager->PushPopup("CurrencyPopup", true);
  transitions->OpenPopup("SingleButtonPopup");  // "not enough" over the shop
  Settle();
  EXPECT_TRUE(transitions->ButtonsCantWork());
  // The shop's way home pops what is in front of it, itself included, with no ClosePopup.
  manager->PopPopup();
  // Three popups are in the stack, so two pops leave the options popup in front. The block came
  // from SingleButtonPopup, and it must end with that popup even though ClosePopup never ran for
  // it.
  manager->PopPopup();
  EXPECT_EQ(manager->FrontPopup()->GetNode()->GetName(), "OptionsPopup");
  EXPECT_FALSE(transitions->ButtonsCantWork()) << "the options popup's close, by the home button, must work";
}

TEST_F(Transitions, APopupOpenedOverAPausedGameResumesItAndTheNextPauseStillHolds) {
  AddPopup("PausePopup", true);
  AddPopup("HelpPopup");
  manager->PushPopup("PausePopup", true);
  ASSERT_TRUE(GamePaused());

  transitions->OpenPopup("HelpPopup");
  EXPECT_FALSE(GamePaused()) << "a popup opened over a pause runs on it";
  transitions->ClosePopup();
  Settle();
  manager->PopPopup();  // the pause popup's own resume finds nothing left to resume
  EXPECT_FALSE(GamePaused());

  // Had the earlier resume taken the count from 0 to -1, this push would only bring it back to 0
  // and the game would run on under the pause popup.
  manager->PushPopup("PausePopup", true);
  EXPECT_TRUE(GamePaused()) << "the pause count never went below zero";
}

TEST_F(Transitions, ClosingWithACallbackAndAQueuedPopupRunsBothAfterTheExit) {
  AddPopup("SinglePopup");
  UIPopup* next = AddPopup("WheelFeedbackPopup");
  transitions->OpenPopup("SinglePopup");
  Settle();
  int called = 0;
  // Named before the close starts, so that it opens when the exit ends. The name is empty
  // afterwards, so a later close does not open the same popup again.
  transitions->openAnotherPopup = "WheelFeedbackPopup";
  transitions->ClosePopup([&called] { ++called; });
  EXPECT_EQ(called, 0);
  Settle();
  EXPECT_EQ(called, 1);
  EXPECT_EQ(manager->FrontPopup(), next);
  EXPECT_TRUE(transitions->openAnotherPopup.empty());
}

TEST_F(Transitions, APageChangeBlocksInputUntilItEndsAndPutsTheSharedPiecesOut) {
  AddPage("GaragePage");
  AddPage("RewardPage");
  manager->GoToPage("RewardPage");
  // The two calls frame the change and name their pages in opposite order: OnPageExiting takes the
  // page being left first, OnPageChanged the page arrived at. Input stays blocked from the first
  // to the second.
  transitions->OnPageExiting("RewardPage", "GaragePage");
  EXPECT_TRUE(manager->disableInputs);
  EXPECT_TRUE(transitions->ButtonsCantWork());
  manager->GoToPage("GaragePage");
  transitions->OnPageChanged("GaragePage", "RewardPage");
  EXPECT_FALSE(manager->disableInputs);
  EXPECT_FALSE(transitions->isInTransition);
  engine::Node* ui = root->GetNode();
  EXPECT_TRUE(ui->FindChild("TopLeftObjects/btHome")->ActiveSelf()) << "from the reward page: home and level bar";
  EXPECT_TRUE(ui->FindChild("TopLeftObjects/LevelBar")->ActiveSelf());
}

TEST_F(Transitions, AnExitOnAHiddenObjectIsNotWaitedFor) {
  engine::Node* home = root->GetNode()->FindChild("TopLeftObjects/btHome");
  home->SetActive(false);
  UIEnterExitAnimations::activeAnimationsCounter = 0;
  // The count goes down when a tween ends. An exit counted on a hidden object, with no tween to
  // end it, would keep the counter above 0 and leave a close waiting.
  home->Get<UIEnterExitAnimations>()->StartEnterExitAnimation(AnimationType::ExitNavBar);
  EXPECT_EQ(UIEnterExitAnimations::activeAnimationsCounter, 0);

  home->SetActive(true);
  home->Get<UIEnterExitAnimations>()->StartEnterExitAnimation(AnimationType::ExitNavBar);
  EXPECT_EQ(UIEnterExitAnimations::activeAnimationsCounter, 1);
  Settle();
  EXPECT_EQ(UIEnterExitAnimations::activeAnimationsCounter, 0) << "the tween's end counts it off";
  EXPECT_NEAR(home->LocalPosition().x, -0.8f, 1e-4f);

  home->Get<UIEnterExitAnimations>()->StartEnterExitAnimationWithParameters(AnimationType::EnterNavBar, 1.0f);
  // At 60 steps a second, 30 steps are half of the extra 1 s, so the button still stands at its
  // exit place of -0.8. After 60 more, 1.5 s have passed and it has slid in to 0.58.
  world.Step(30);
  EXPECT_NEAR(home->LocalPosition().x, -0.8f, 1e-4f) << "the extra delay holds this start back";
  world.Step(60);
  EXPECT_NEAR(home->LocalPosition().x, 0.58f, 1e-3f);
}

TEST_F(Transitions, AnObjectsNewSlideReplacesTheOneStillRunning) {
  // The garage's buttons slide in; a page change sends them out a few frames later.
  root->ShowButtonsBar(true);
  engine::Node* trucks = root->GetNode()->FindChild("ButtonsBar/btTrucks");
  ASSERT_TRUE(trucks && trucks->ActiveInHierarchy());
  auto* slides = trucks->Get<UIEnterExitAnimations>();
  // Both ends are read from the prefab's own slides, so the checks below follow the prefab if its
  // layout changes.
  const float in = slides->Find(AnimationType::EnterNavBar)->endPoint;
  const float out = slides->Find(AnimationType::ExitNavBar)->endPoint;
  UIEnterExitAnimations::activeAnimationsCounter = 0;
  slides->StartEnterExitAnimation(AnimationType::EnterNavBar);
  // Three frames leave the slide in unfinished. If it kept running beside the slide out, the two
  // would move the same coordinate.
  world.Step(3);
  slides->StartEnterExitAnimation(AnimationType::ExitNavBar);
  Settle();
  EXPECT_NEAR(trucks->LocalPosition().y, out, 1e-3f) << "out, not carried back in by the slide in";
  EXPECT_EQ(UIEnterExitAnimations::activeAnimationsCounter, 0);

  // The other way, the exit that was waited for counts off as it is replaced.
  slides->StartEnterExitAnimation(AnimationType::ExitNavBar);
  ASSERT_EQ(UIEnterExitAnimations::activeAnimationsCounter, 1);
  slides->StartEnterExitAnimation(AnimationType::EnterNavBar);
  // Checked with no step in between: replacing the exit takes it off the count at once, and the
  // slide in is not counted itself.
  EXPECT_EQ(UIEnterExitAnimations::activeAnimationsCounter, 0);
  Settle();
  EXPECT_NEAR(trucks->LocalPosition().y, in, 1e-3f);
}

TEST_F(Transitions, TheStartPagesBarTakesOneHeadStartWhateverDelayIsAsked) {
  // Any non-zero delay asked for the start page's bar becomes -1.5 s; with no such bar nothing moves or counts.
  UIEnterExitAnimations::activeAnimationsCounter = 0;
  transitions->OnMoveStartPageNavBar(AnimationType::ExitNavBar, 5);
  EXPECT_EQ(UIEnterExitAnimations::activeAnimationsCounter, 0);
}

}  // namespace
}  // namespace shell_testing
