/*
 * Checks where the home button leads and what it closes, with pages, popups and the currency shop
 * in different states. The fixture stands on the garage with the title page as the last page
 * shown, then calls the button's release handler directly. StartHome returns while the exit is
 * still running, so a test can push a popup or ask for the shop in the middle; PressHome also
 * waits for the end. Results are read from the active page and from the order and size of the
 * popup stack.
 */
#include "shell_fixture.h"

#include "game/pages/currency/ui_currency_bar_item.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/shell/ui_home_button.h"

namespace shell_testing {
namespace {

class HomeButton : public ShellTest {
 protected:
  void SetUp() override {
    MakeShell();
    AddPage("StartPage");
    AddPage("GaragePage");
    shop = AddPopup("CurrencyPopup");
    video = AddPopup("VideoPlaceholderPopup");
    manager->GoToPage("GaragePage");
    // The way home ends on the page named here: from the garage, PressHome leads to StartPage.
    // Tests that go to a page again set it again afterwards.
    root->lastPageShown = "StartPage";
    root->ShowTopLeftObjects(true, true);
    Settle();
  }
  /// Releases the home button and leaves its way home running.
  void StartHome() {
    engine::Node* home = root->GetNode()->FindChild("TopLeftObjects/btHome");
    home->Get<UIHomeButton>()->Signal_OnHomeRelease(home->Get<UIButton>());
  }
  void PressHome() {
    StartHome();
    Settle();
  }
  UIPopup* shop = nullptr;
  UIPopup* video = nullptr;
};

TEST_F(HomeButton, WaitsForTheAnswerOfAnyPopupInFrontThatItDoesNotClose) {
  UIPopup* wheel = AddPopup("WheelPopup");
  UIPopup* noMoreSpins = AddPopup("NoMoreSpinsPopup");
  UIPopup* buyQuestion = AddPopup("BuyConfirmPopup");
  // The garage's advice to reach a level: the title page came and the advice stayed open over it.
  UIPopup* reachRank = AddPopup("ReachRankPopup");
  UIPopup* dailyBonus = AddPopup("DailyBonusPopup");
  // An invite's thanks over the friends: leaving the page from it left the friends open without a home button.
  UIPopup* friends = AddPopup("FBFriendsPopup");
  UIPopup* thanks = AddPopup("FBFeedbackPopup");
  struct Case {
    UIPopup* beneath;
    UIPopup* front;
  };
  for (const Case& each : {Case{shop, video}, Case{wheel, noMoreSpins}, Case{friends, thanks},
                           Case{nullptr, buyQuestion}, Case{nullptr, reachRank}, Case{nullptr, dailyBonus}}) {
    // The popup beneath goes in first so that the other ends up in front. With shop and video the
    // stack must still count 2 after the press: neither was closed, and the page stayed.
    if (each.beneath) manager->PushPopup(each.beneath, true);
    manager->PushPopup(each.front, false);
    PressHome();
    const std::string name = each.front->GetNode()->GetName();
    EXPECT_EQ(manager->ActivePageName(), "GaragePage") << name;
    EXPECT_EQ(manager->FrontPopupName(), name);
    EXPECT_EQ(manager->PopupsInStack(), each.beneath ? 2 : 1) << name;
    manager->ClearPopups();
    Settle();
  }
}

TEST_F(HomeButton, ClosesItsPopupFromUnderOneThatCameUpDuringItsExit) {
  UIPopup* wheel = AddPopup("WheelPopup");
  UIPopup* friends = AddPopup("FBFriendsPopup");
  struct Case {
    UIPopup* closed;
    UIPopup* arrival;
  };
  for (const Case& each : {Case{wheel, AddPopup("NoMoreSpinsPopup")}, Case{friends, AddPopup("FBGiftReceivedPopup")}}) {
    const std::string name = each.closed->GetNode()->GetName();
    // The page and the way back are set afresh for each round, so the second does not depend on
    // where the first ended.
    manager->GoToPage("GaragePage");
    root->lastPageShown = "StartPage";
    manager->PushPopup(each.closed, true);
    Settle();
    StartHome();
    ASSERT_TRUE(transitions->isInTransition) << name << ": the way home is under way";
    manager->PushPopup(each.arrival, false);
    Settle();
    // The popup to close is no longer in front when its exit ends, so the close must take out that
    // popup and not whatever is on top. Of the two in the stack, just the arrival remains.
    EXPECT_FALSE(manager->IsPopupInStack(each.closed)) << name;
    EXPECT_EQ(manager->FrontPopup(), each.arrival) << name;
    EXPECT_EQ(manager->PopupsInStack(), 1) << name;
    EXPECT_FALSE(transitions->isInTransition) << name;
    manager->ClearPopups();
    Settle();
  }
}

TEST_F(HomeButton, TheShopAskedForOnTheWayHomeOpensWhereItLeadsWithTheHomeButtonIn) {
  // The main scene gives the bar its shop routine.
  root->GetNode()->FindChild("CurrencyBar")->Add<UICurrencyBarItem>();
  UIPopup* wheel = AddPopup("WheelPopup");
  manager->GoToPage("StartPage");
  root->lastPageShown = "StartPage";
  manager->PushPopup(wheel, true);
  Settle();
  StartHome();
  ASSERT_TRUE(transitions->isInTransition);
  root->OpenCurrencyPopup(torvane::ShopPopupTypes::Diamonds);
  world.Step(2);
  EXPECT_FALSE(manager->IsPopupInStack(shop)) << "not over the wheel while it leaves";
  Settle();
  // One Settle covers one close or page change. The shop does not open while the wheel leaves, so
  // a second one gives its own way in time to finish.
  Settle();
  EXPECT_FALSE(manager->IsPopupInStack(wheel));
  EXPECT_EQ(manager->FrontPopup(), shop);
  engine::Node* home = root->GetNode()->FindChild("TopLeftObjects/btHome");
  EXPECT_TRUE(home->ActiveInHierarchy());
  EXPECT_NEAR(home->LocalPosition().x, 0.58f, 0.01f) << "slid in, where a press reaches it";
}

TEST_F(HomeButton, AShopAskedForOverAPopupOpensBeneathOneThatCameUpDuringItsWayIn) {
  auto* bar = root->GetNode()->FindChild("CurrencyBar")->Add<UICurrencyBarItem>();
  UIPopup* friends = AddPopup("FBFriendsPopup");
  // A menu popup leaves as a page does.
  auto* exit = friends->GetNode()->FindChild("content")->Get<UIEnterExitAnimations>();
  // Copies the ExitPopup slide and turns the copy into an ExitPage one, with the same end of -7
  // and the same 0.3 s. Leaving as a page then takes time too, and the test can step into the
  // middle of it.
  exit->animations.push_back(exit->animations.back());
  exit->animations.back().type = AnimationType::ExitPage;
  UIPopup* gift = AddPopup("FBGiftReceivedPopup");
  manager->PushPopup(friends, true);
  Settle();
  bar->Signal_OnCoinsReleased(nullptr);
  world.Step(2);
  ASSERT_TRUE(transitions->isInTransition) << "the friends popup is on its way out";
  // The gift opens while the shop is still waiting for the friends to leave. The shop must then go
  // in below it, so that closing the gift uncovers the shop.
  transitions->OpenPopup("FBGiftReceivedPopup");
  Settle();
  EXPECT_EQ(manager->FrontPopup(), gift) << "the gift is answered first";
  EXPECT_TRUE(manager->IsPopupInStack(shop));
  transitions->ClosePopup();
  Settle();
  EXPECT_EQ(manager->FrontPopup(), shop);
  EXPECT_TRUE(root->GetNode()->FindChild("TopLeftObjects/btHome")->ActiveInHierarchy());
}

TEST_F(HomeButton, LeavesThePageWithNoPopupOrOverASinglePopup) {
  PressHome();
  EXPECT_EQ(manager->ActivePageName(), "StartPage");

  manager->GoToPage("GaragePage");
  root->lastPageShown = "StartPage";
  Settle();
  // Unlike the lone popups in the waiting test above, this one does not hold the player on the
  // page: the title page comes, and the popup is in the stack once, not pushed a second time on
  // arrival.
  manager->PushPopup(AddPopup("SkipMissionPopup"), true);
  PressHome();
  EXPECT_EQ(manager->ActivePageName(), "StartPage");
  EXPECT_EQ(manager->FrontPopupName(), "SkipMissionPopup") << "the offer follows the way home";
  EXPECT_EQ(manager->PopupsInStack(), 1) << "once: one answer closes it";
}

}  // namespace
}  // namespace shell_testing
