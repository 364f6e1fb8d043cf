/*
 * Checks the buttons bar and the colouring of button labels. The bar tests fetch the real bar from
 * the UI root, call its handlers directly and read the result from the nodes, the active page and
 * the transition manager. The wheel badge takes its number from the shared player profile, which
 * is reset around each test. The colour test builds its own button with a label and a stroke and
 * needs no bar.
 */
#include "shell_fixture.h"

#include "game/config/profile/player_persistent_data.h"
#include "game/ui/shell/ui_button_decorations.h"
#include "game/ui/shell/ui_buttons_bar.h"
#include "game/ui/text/ui_text_field.h"

namespace shell_testing {
namespace {

class Bar : public ShellTest {
 protected:
  void SetUp() override {
    PlayerPersistentData::ResetForTests();
    MakeShell();
    bar = root->UIButtonsBar->Get<UIButtonsBar>();
  }
  // The profile is reached through a shared instance, so spins set by one test would otherwise
  // still be there for the next.
  void TearDown() override { PlayerPersistentData::ResetForTests(); }
  engine::Node* Button(const char* name) const { return root->UIButtonsBar->FindChild(name); }
  UIButtonsBar* bar = nullptr;
};

TEST_F(Bar, TheWheelBadgeShowsOnlyWithExtraSpins) {
  root->ShowButtonsBar(true);
  engine::Node* badge = Button("SpinWheelButton/Remaining");
  PlayerPersistentData::Instance()->SetExtraSpin(0);
  bar->UpdateSpinWheelButton();
  EXPECT_FALSE(badge->ActiveSelf());
  PlayerPersistentData::Instance()->SetExtraSpin(3);
  // The badge is checked after this call, which follows the change to the profile: 0 spins hide
  // it, 3 show it with the text "3".
  bar->UpdateSpinWheelButton();
  EXPECT_TRUE(badge->ActiveSelf());
  EXPECT_EQ(badge->FindChild("tfRemaining")->Get<UITextField>()->text, "3");
}

TEST_F(Bar, TheGarageButtonOnTheGarageGoesNowhereButPutsTheButtonsBack) {
  AddPage("GaragePage");
  manager->GoToPage("GaragePage");
  root->ShowButtonsBar(true);
  engine::Node* garage = Button("btTiers");
  const float restY = garage->LocalPosition().y;
  // Leaves the button as if held: 1.1 times its size and 0.3 above its rest. This gives the
  // handler something to undo, and restY had to be read before the move.
  garage->SetLocalScale(Vec3(1.1f));
  garage->SetLocalPosition(Vec3(garage->LocalPosition().x, restY + 0.3f, 0));
  garage->SetName("btGarage");  // the bar tells its buttons apart by name
  bar->Signal_OnChangePage(garage->Get<UIButton>());
  EXPECT_FALSE(transitions->isInTransition) << "already on the garage";
  EXPECT_EQ(garage->LocalScale(), Vec3(1));
  EXPECT_FLOAT_EQ(garage->LocalPosition().y, restY);
  EXPECT_EQ(root->lastPageShown, "GaragePage");
}

TEST_F(Bar, PressesWaitWhileAPageChangeRuns) {
  AddPage("GaragePage");
  AddPage("RankingsPage");
  manager->GoToPage("GaragePage");
  root->ShowButtonsBar(true);
  transitions->OnPageExiting("GaragePage", "StartPage");
  bar->Signal_OnChangePage(Button("btRankings")->Get<UIButton>());
  // Gives a change time to run to its end, so a press that was merely put off would show here as
  // RankingsPage.
  Settle();
  EXPECT_EQ(manager->ActivePageName(), "GaragePage") << "a press during a transition is dropped";
}

TEST_F(Bar, ButtonLabelsFollowTheStateButStrokesKeepTheirColourAndADisabledReleasePaintsDisabled) {
  const engine::Color normal(1, 1, 1, 1), pressed(1, 0.8f, 0, 1), hover(0, 1, 0, 1), off(0.5f, 0.5f, 0.5f, 1);
  const engine::Color ink(0.06f, 0.1f, 0.24f, 1);
  UIButton* button = AddButton("Buy", ui_testing::Vec2(480, 320));
  engine::Node* label = world->CreateNode("Label", button->GetNode());
  label->Add<UITextField>();
  engine::Node* stroke = world->CreateNode("Label_stroke", button->GetNode());
  stroke->Add<UITextField>()->color = ink;
  engine::Node* node = button->GetNode();
  // The node is off while the component is added and filled, so it goes active with all four
  // colours already set.
  node->SetActive(false);
  auto* colours = node->Add<UIButtonsColorModified>();
  colours->normal = normal;
  colours->onPressed = pressed;
  colours->onHover = hover;
  colours->disabled = off;
  node->SetActive(true);

  colours->UIButtonTextColor_OnPressed(button);
  EXPECT_EQ(label->Get<UITextField>()->color, pressed);
  EXPECT_EQ(stroke->Get<UITextField>()->color, ink) << "a stroke keeps its own colour";
  // A release paints the hover colour, not the normal one; once the button's state is Disabled,
  // the same call paints the disabled colour instead.
  colours->UIButtonTextColor_OnRelease(button);
  EXPECT_EQ(label->Get<UITextField>()->color, hover);

  button->State(UIButton::StateType::Disabled);  // a handler disabled it during the press
  colours->UIButtonTextColor_OnRelease(button);
  EXPECT_EQ(label->Get<UITextField>()->color, off);
  EXPECT_EQ(stroke->Get<UITextField>()->color, ink);
}

}  // namespace
}  // namespace shell_testing
