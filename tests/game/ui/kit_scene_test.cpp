#include "game/core/native/local_alert_dialog.h"
#include "game/core/native/native_dispatcher.h"
#include "offscreen_ui_scene.h"

#include <algorithm>
#include <optional>

namespace ui_testing {

namespace {

/// The kit scene drawn off-screen by the software renderer, driven by injected touches.
class KitScene : public OffscreenUIScene {
 protected:
  void SetUp() override { Open("ui/kit_scene.xml"); }

  std::optional<UIManager::ReachableButton> Reachable(std::string_view name) {
    for (auto& each : manager->ReachableButtons()) {
      if (each.path.ends_with(name)) return each;
    }
    return std::nullopt;
  }
  std::vector<std::string> ReachableNames() {
    std::vector<std::string> names;
    for (auto& each : manager->ReachableButtons()) names.push_back(each.path.substr(each.path.rfind('/') + 1));
    return names;
  }

  /// A tap at the centre of the reachable button whose path ends in `name`, as the driver's tap does.
  void TapButton(std::string_view name) {
    auto target = Reachable(name);
    ASSERT_TRUE(target) << "no reachable " << name;
    const engine::Vec4 r = target->pixelRect;
    Tap(input->FromTopLeft(Vec2(r.x + r.z / 2, r.y + r.w / 2)));
  }
};

TEST_F(KitScene, TouchesOpenAndCloseTheStackedPopupsAndOnlyTheFrontOnesButtonsAreReachable) {
  EXPECT_TRUE(world.errors.empty()) << world.errors.front();
  EXPECT_EQ(manager->ActivePageName(), "StartPage");
  EXPECT_EQ(ReachableNames(), (std::vector<std::string>{"Settings", "Plus", "Shop", "Play"}));
  EXPECT_EQ(Reachable("Play")->label, "PLAY");
  Shot("kit_start_960x640.png");

  TapButton("Settings");
  EXPECT_EQ(manager->FrontPopupName(), "OptionsPopup");
  EXPECT_EQ(ReachableNames(), (std::vector<std::string>{"Plus", "Blocker", "Close", "Reset"}))
      << "the blocker covers the page but the coin counter ranks above it";
  TapButton("Reset");
  EXPECT_EQ(manager->FrontPopupName(), "ConfirmPopup");
  EXPECT_EQ(manager->PopupsInStack(), 2);
  EXPECT_EQ(ReachableNames(), (std::vector<std::string>{"Plus", "Blocker", "Close", "No", "Yes"}));
  Shot("kit_popups_960x640.png");
  TapButton("No");
  EXPECT_EQ(manager->FrontPopupName(), "OptionsPopup");
  TapButton("Close");
  EXPECT_EQ(manager->PopupsInStack(), 0);
  TapButton("Play");
  EXPECT_EQ(manager->ActivePageName(), "GaragePage");
  EXPECT_EQ(ReachableNames(), std::vector<std::string>{"Back"});
  EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

// The stand-in for the native alert: drawn over an open popup, answered by a real touch, heard a frame later.
TEST_F(KitScene, TheLocalAlertShowsOverEveryPopupAndATouchedChoiceReachesTheDispatcherInALaterFrame) {
  TapButton("Settings");
  LocalAlertDialog::Present({.title = "Quit?", .message = "Leave the game?", .button = "Yes", .otherButtons = {"No"}});
  LocalAlertDialog* alert = LocalAlertDialog::Instance();
  ASSERT_NE(alert->View(), nullptr);
  world.Step();
  EXPECT_EQ(manager->FrontPopupName(), "AlertDialog");
  EXPECT_EQ(ReachableNames(), (std::vector<std::string>{"Blocker", "Yes", "No"})) << "nothing under it is reachable";
  EXPECT_EQ(Reachable("No")->label, "No");
  Shot("kit_alert_960x640.png");

  std::vector<std::string> answers;
  NativeDispatcher::Instance()->RegisterEvent(
      LocalAlertDialog::kEvent, [&](const std::optional<std::string>& text) { answers.push_back(text.value_or("?")); });
  const engine::Vec4 r = Reachable("No")->pixelRect;
  const Vec2 centre = input->FromTopLeft(Vec2(r.x + r.z / 2, r.y + r.w / 2));
  input->PressTouch(0, centre);
  world.Step();
  input->ReleaseTouch(0, centre);
  world.Step();
  EXPECT_TRUE(answers.empty()) << "the answer leaves a frame after the choice";
  EXPECT_FALSE(alert->Shown().has_value());
  EXPECT_EQ(manager->FrontPopupName(), "OptionsPopup") << "the popup beneath is back in front";
  world.Step();
  EXPECT_EQ(answers, std::vector<std::string>{"No"});
  EXPECT_EQ(alert->View(), nullptr);
  EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

TEST_F(KitScene, OnAWideTallScreenTheCornersKeepTheirDesignDistanceToTheEdges) {
  const auto playAt960 = Reachable("Play");
  ASSERT_TRUE(playAt960);
  // At 960 x 640 the Play button's centre stands 144 design pixels from the right edge and 68 from the bottom.
  EXPECT_NEAR(960 - (playAt960->pixelRect.x + playAt960->pixelRect.z / 2), 144, 1);
  Resize(1920, 1080);
  const auto play = Reachable("Play");
  ASSERT_TRUE(play);
  // 1080 pixels show the 640 design pixels: 1.6875 screen pixels to a design pixel, the height factor staying 1.
  const float scale = 1080.0f / 640.0f;
  EXPECT_NEAR(1920 - (play->pixelRect.x + play->pixelRect.z / 2), 144 * scale, 2);
  EXPECT_NEAR(1080 - (play->pixelRect.y + play->pixelRect.w / 2), 68 * scale, 2);
  EXPECT_NEAR(play->pixelRect.z, 240 * scale, 2);
  const auto coins = manager->GetNode()->FindChild("StartPage/TopLeft");
  EXPECT_NEAR(coins->Position().x, -3.2f * 16 / 9, 0.01f) << "the top-left corner follows the wider screen";
  EXPECT_NEAR(coins->Position().y, 3.2f, 0.01f);
  Shot("kit_start_1920x1080.png");
  TapButton("Settings");
  TapButton("Reset");
  Shot("kit_popups_1920x1080.png");

  // Back to the design size: the layout is undone and done again, not piled up.
  Resize(960, 640);
  EXPECT_NEAR(coins->Position().x, -4.8f, 1e-4f);
}

}  // namespace
}  // namespace ui_testing
