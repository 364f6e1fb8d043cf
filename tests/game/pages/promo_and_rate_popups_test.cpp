/*
 * Checks when the platforms promotion appears and what the rate popup stores. For the promotion,
 * ShownAt plays a number of rounds and collects those at which the shown counter rose, under
 * several configurations and across a restart. For the rate popup, its buttons and the back key
 * are tried in turn and the stored preference is read after each.
 */
#include "engine/io/preferences.h"
#include "engine/scene/node.h"
#include "game/config/profile/profile_game.h"
#include "game/core/app/app_services.h"
#include "game/pages/popups/ui_platforms_popup.h"
#include "game/pages/popups/ui_rate_popup.h"
#include "game/ui/input/ui_button.h"

#include <gtest/gtest.h>

#include <vector>

namespace pages_testing {
namespace {

// The popup is added to an inactive node, which is switched on last. A new game needs a new popup,
// so the restart test calls this again after Start.
UIPlatformsPopup* MakePromo(torvane::testing::ProfileGame& game) {
  engine::Node* node = game.world->CreateNode("PlatformsPopup");
  node->SetActive(false);
  auto* popup = node->Add<UIPlatformsPopup>();
  node->SetActive(true);
  return popup;
}

/// The plays, out of 1 to `plays`, at which the check shows the promotion.
std::vector<int> ShownAt(UIPlatformsPopup& popup, int plays) {
  std::vector<int> shown;
  for (int play = 1; play <= plays; ++play) {
    const int before = popup.shownCounter;
    // Asked before the check, because the check moves the counters on which the answer depends.
    const bool announced = popup.WillShow();
    popup.ShowPopupCheck();
    EXPECT_EQ(announced, popup.shownCounter > before) << "WillShow agrees with the check at play " << play;
    if (popup.shownCounter > before) shown.push_back(play);
  }
  return shown;
}

TEST(PlatformsPopup, PacesItsShowsByTheConfigurationAndKeepsTheCountersAcrossAKill) {
  struct Case {
    const char* storeEntry;
    std::vector<int> shown;
  };
  // With a frequency of 5 the shows fall on plays 1, 6 and 11. Play 16 would be the next, so
  // running 16 plays also proves the limit of 3; a limit of 1 leaves only play 1.
  for (const Case& each : {Case{R"(<popup_store frequency="5" max_for_session="3"/>)", {1, 6, 11}},
                           Case{R"(<popup_store frequency="5" max_for_session="1"/>)", {1}}}) {
    torvane::testing::ProfileGame game(torvane::testing::TunedConfiguration(
        {{R"(<popup_store frequency="4" max_for_session="1"/>)", each.storeEntry}}));
    game.Start();
    UIPlatformsPopup* popup = MakePromo(game);
    EXPECT_EQ(ShownAt(*popup, 16), each.shown) << each.storeEntry;
  }

  torvane::testing::ProfileGame game(
      torvane::testing::TunedConfiguration({{R"(<popup_store frequency="4" max_for_session="1"/>)",
                                             R"(<popup_store frequency="5" max_for_session="3"/>)"}}));
  game.Start();
  UIPlatformsPopup* popup = MakePromo(game);
  EXPECT_EQ(ShownAt(*popup, 3), std::vector<int>{1});
  // The counters are saved explicitly here, before the kill.
  popup->SaveData();
  game.Kill();
  game.Start();
  popup = MakePromo(game);
  EXPECT_EQ(popup->playsCounter, 3);
  // The show at play 1 set the next one for 1 + 5 = 6.
  EXPECT_EQ(popup->playsThreshold, 6);
  EXPECT_EQ(popup->shownCounter, 1);
  // ShownAt numbers its plays from 1 again, so its play 3 is the saved 3 plus 3, the sixth in all.
  EXPECT_EQ(ShownAt(*popup, 3), std::vector<int>{3}) << "the count goes on from the saved plays: 4, 5, then 6";
}

TEST(RatePopup, OkRemembersTheChoiceAndHidesWhileCancelAndBackOnlyHide) {
  torvane::testing::ProfileGame game;
  game.Start();
  engine::Preferences* preferences = GetAppServices().preferences;
  ASSERT_NE(preferences, nullptr);
  engine::Node* node = game.world->CreateNode("RatePopup");
  engine::Node* content = game.world->CreateNode("content", node);
  UIButton* cancel = game.world->CreateNode("CancelButton", content)->Add<UIButton>();
  auto* popup = node->Add<UIRatePopup>();
  // Wires the button to the popup's cancel handler, the route by which the back key hides the
  // popup.
  cancel->onReleaseEvent.AddTarget(node, engine::Name("Signal_OnCancelRelease"));

  popup->OnBackButtonAction();
  EXPECT_FALSE(node->ActiveSelf()) << "the back key hides it through its cancel button";
  // The default of 0 is also what an unstored key reads as.
  EXPECT_EQ(preferences->GetInt(UIRatePopup::kRatedKey, 0), 0);

  node->SetActive(true);
  popup->Signal_OnCancelRelease(nullptr);
  EXPECT_FALSE(node->ActiveSelf());
  EXPECT_EQ(preferences->GetInt(UIRatePopup::kRatedKey, 0), 0) << "Cancel stores nothing";

  // Each way out hides the node, so it is shown again before the next is tried.
  node->SetActive(true);
  popup->Signal_OnOkRelease(nullptr);
  EXPECT_FALSE(node->ActiveSelf());
  EXPECT_EQ(preferences->GetInt(UIRatePopup::kRatedKey, 0), 1);
}

}  // namespace
}  // namespace pages_testing
