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

TEST_F(HomeButton, WaitsForThePopupOverTheShopInsteadOfLeavingTheShopBehind) {
  manager->PushPopup(shop, true);
  manager->PushPopup(offer, false);
  PressHome();
  EXPECT_EQ(manager->ActivePageName(), "GaragePage");
  EXPECT_EQ(manager->FrontPopupName(), "VideoFeedbackPopup");
  EXPECT_TRUE(manager->IsPopupInStack("CurrencyPopup"));
}

TEST_F(HomeButton, OverAnyOtherPopupStillLeavesThePage) {
  manager->PushPopup(offer, true);
  PressHome();
  EXPECT_EQ(manager->ActivePageName(), "StartPage");
}

}  // namespace
}  // namespace shell_testing
