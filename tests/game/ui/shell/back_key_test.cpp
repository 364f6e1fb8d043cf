/*
 * Checks what the shell does with the back key and with losing and regaining focus. The tests set
 * the fixture's key input and the focus flag, then step the world so that the shell can react.
 * Where a press lands is read from small counting components on a popup or on the home button;
 * other results come from the manager's popup stack, active page and disableInputs. Some tests
 * start and end a page change by hand with OnPageExiting and OnPageChanged, which lets them act in
 * between.
 */
#include "shell_fixture.h"

#include "engine/input/key.h"

namespace shell_testing {
namespace {

/// Hears the back key's message on a popup or page.
class BackKeyEar final : public engine::Component {
  TORVANE_COMPONENT(BackKeyEar, engine::Component)

 public:
  static void Describe(engine::TypeInfo<BackKeyEar>& type) {
    type.Handler("OnBackButtonAction", &BackKeyEar::OnBackButtonAction);
  }
  void OnBackButtonAction() { ++heard; }
  int heard = 0;
};

class BackKey : public ShellTest {
 protected:
  void SetUp() override {
    MakeShell();
    AddPage("IngamePage");
    AddPage("GaragePage");
  }
  // Setting the flag is followed by a step, which gives the shell a frame to notice the change, so
  // a caller can check the result at once.
  void LoseFocus() {
    AndroidUtils::SetFocus(false);
    world.Step();
  }
  void RegainFocus() {
    AndroidUtils::SetFocus(true);
    world.Step();
  }
  // Down and up each get a frame of their own, so the shell sees a complete press, and the key is
  // up again for the next call.
  void PressBack() {
    input->PressKey(engine::Key::Back);
    world.Step();
    input->ReleaseKey(engine::Key::Back);
    world.Step();
  }
  BackKeyEar* Ear(UIPopup* popup) { return popup->GetNode()->Add<BackKeyEar>(); }
};

TEST_F(BackKey, LosingFocusInARunPausesItOnceAndAgainOnlyBringsThePauseToTheFront) {
  AddPopup("PausePopup", true);
  UIPopup* help = AddPopup("HelpPopup");
  manager->GoToPage("IngamePage");
  LoseFocus();
  EXPECT_EQ(manager->FrontPopupName(), "PausePopup");
  EXPECT_TRUE(GamePaused());
  EXPECT_TRUE(manager->disableInputs) << "no touch counts while the game is away";
  RegainFocus();
  EXPECT_FALSE(manager->disableInputs);

  manager->PushPopup(help, true);
  // The stack already holds the pause from the first loss and help above it, so it counts 2;
  // pushing the pause a second time would make 3.
  LoseFocus();
  EXPECT_EQ(manager->FrontPopupName(), "PausePopup");
  EXPECT_EQ(manager->PopupsInStack(), 2) << "brought to the front, not pushed again";
}

TEST_F(BackKey, LosingFocusOverTheSaveMeOfferLeavesTheOfferAlone) {
  AddPopup("PausePopup", true);
  AddPopup("SaveMePopup");
  manager->GoToPage("IngamePage");
  manager->PushPopup("SaveMePopup", true);
  LoseFocus();
  EXPECT_EQ(manager->FrontPopupName(), "SaveMePopup");
  EXPECT_FALSE(manager->IsPopupInStack("PausePopup"));
}

TEST_F(BackKey, GoesToTheFrontPopupUnlessThatPopupLeavesItToTheHomeButton) {
  struct Case {
    const char* popup;
    bool popupHears;
  };
  for (const Case& each : {Case{"PausePopup", true}, Case{"SkipMissionPopup", true}, Case{"OptionsPopup", false},
                           Case{"CurrencyPopup", false}, Case{"LoadingPopup", false}, Case{"WheelPopup", false},
                           Case{"FBFriendsPopup", false}, Case{"TutorialPopup", false}}) {
    UIPopup* popup = AddPopup(each.popup);
    BackKeyEar* ear = Ear(popup);
    manager->GoToPage("GaragePage");
    root->ShowTopLeftObjects(true, true);
    // The home button gets an ear as well, so a case checks both places: one count must be 1 and
    // the other 0, and a press that reached both or neither fails.
    BackKeyEar* home = root->GetNode()->FindChild("TopLeftObjects/btHome")->Add<BackKeyEar>();
    manager->PushPopup(popup, true);
    PressBack();
    EXPECT_EQ(ear->heard, each.popupHears ? 1 : 0) << each.popup;
    EXPECT_EQ(home->heard, each.popupHears ? 0 : 1) << each.popup;
    manager->ClearPopups();
    // The home button outlives the round, so its ear goes before the next round adds a new one
    // that starts from 0.
    home->GetNode()->RemoveNow(home);
    Settle();
  }
}

TEST_F(BackKey, ThePopupsThatOnlyTheHomeButtonClosesCanBeLeftOnEveryPageWhateverTheBarsShow) {
  // The shop once opened over the rankings with the title page's bars, no home button and a back key that went to
  // the page: there was no way out. Over each page, the home button stands over these popups once they have come
  // in, and the back key closes them even with the home button taken away.
  engine::Node* home = root->GetNode()->FindChild("TopLeftObjects/btHome");
  for (const char* page : {"StartPage", "RankingsPage", "TrucksPage", "InAppPage", "RewardPage"}) AddPage(page);
  for (const char* popup : {"WheelPopup", "OptionsPopup", "CurrencyPopup", "FBFriendsPopup"}) AddPopup(popup);
  for (const char* page : {"StartPage", "GaragePage", "RankingsPage", "TrucksPage", "InAppPage", "RewardPage"}) {
    for (const char* popup : {"WheelPopup", "OptionsPopup", "CurrencyPopup", "FBFriendsPopup"}) {
      const std::string where = std::string(popup) + " over " + page;
      manager->GoToPage(page);
      root->lastPageShown = "StartPage";
      root->lastPageBeforePopup = page;
      root->ShowTopLeftObjects(false, true);
      // Exit, push and change follow the order of a page change, with the popup's name given where
      // a page's name would go.
      transitions->OnPageExiting(page, popup);
      manager->PushPopup(popup, true);
      transitions->OnPageChanged(popup, page);
      Settle();
      EXPECT_TRUE(home->ActiveInHierarchy()) << where;
      EXPECT_EQ(home->Get<UIEnterExitAnimations>()->LastPlaced(), AnimationType::EnterNavBar) << where;
      root->ShowTopLeftObjects(false, true);
      PressBack();
      Settle();
      EXPECT_FALSE(manager->IsPopupInStack(popup)) << where;
      EXPECT_EQ(manager->ActivePageName(), page) << where;
      manager->ClearPopups();
      Settle();
    }
  }
}

TEST_F(BackKey, FocusComingBackMidWayThroughAPageChangeOrACloseKeepsInputBlockedUntilItEnds) {
  manager->GoToPage("GaragePage");
  // OnPageChanged has not been called yet, so the change is still running when focus goes and
  // comes back. Regaining focus must not lift a block that the transition still needs.
  transitions->OnPageExiting("GaragePage", "StartPage");
  LoseFocus();
  RegainFocus();
  EXPECT_TRUE(manager->disableInputs) << "a press now would act on the page that is leaving";
  transitions->OnPageChanged("StartPage", "GaragePage");
  EXPECT_FALSE(manager->disableInputs);

  manager->PushPopup(AddPopup("HelpPopup"), true);
  Settle();
  transitions->ClosePopup();
  LoseFocus();
  RegainFocus();
  EXPECT_TRUE(manager->disableInputs) << "the popup is still on its way out";
  Settle();
  EXPECT_FALSE(manager->disableInputs);
  EXPECT_EQ(manager->PopupsInStack(), 0);
}

TEST_F(BackKey, IsIgnoredWhileInputIsBlocked) {
  UIPopup* pause = AddPopup("PausePopup", true);
  BackKeyEar* ear = Ear(pause);
  manager->PushPopup(pause, true);
  // The PausePopup case above shows that this popup hears an unblocked press, so a count of 0 here
  // comes from the block.
  manager->disableInputs = true;
  PressBack();
  EXPECT_EQ(ear->heard, 0);
}

}  // namespace
}  // namespace shell_testing
