#include "shell_fixture.h"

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
    offer = AddPopup("VideoFeedbackPopup");
    manager->GoToPage("GaragePage");
    root->lastPageShown = "StartPage";
    root->ShowTopLeftObjects(true, true);
    Settle();
  }
  void PressHome() {
    engine::Node* home = root->GetNode()->FindChild("TopLeftObjects/btHome");
    home->Get<UIHomeButton>()->Signal_OnHomeRelease(home->Get<UIButton>());
    Settle();
  }
  UIPopup* shop = nullptr;
  UIPopup* offer = nullptr;
};

TEST_F(HomeButton, WaitsForTheAnswerOfAPopupOverTheShopOrTheWheelOrOfTheBuyQuestion) {
  UIPopup* wheel = AddPopup("WheelPopup");
  UIPopup* noMoreSpins = AddPopup("NoMoreSpinsPopup");
  UIPopup* buyQuestion = AddPopup("BuyConfirmPopup");
  struct Case {
    UIPopup* beneath;
    UIPopup* front;
  };
  for (const Case& each : {Case{shop, offer}, Case{wheel, noMoreSpins}, Case{nullptr, buyQuestion}}) {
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

TEST_F(HomeButton, LeavesThePageWithNoPopupOrOverASinglePopup) {
  PressHome();
  EXPECT_EQ(manager->ActivePageName(), "StartPage");

  manager->GoToPage("GaragePage");
  root->lastPageShown = "StartPage";
  Settle();
  manager->PushPopup(AddPopup("SkipMissionPopup"), true);
  PressHome();
  EXPECT_EQ(manager->ActivePageName(), "StartPage");
}

}  // namespace
}  // namespace shell_testing
