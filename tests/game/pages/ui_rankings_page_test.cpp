/*
 * Drives the rankings page through its public signal handlers, with the save game and UI manager
 * in place but no list. The fixture keeps the page node inactive until its children and component
 * exist, then switches it on. The empty-board note is the probe: a test hides it by hand, and its
 * return shows that the page handled an answer. The chosen location is a static of the page class,
 * so the test that changes it sets it back.
 */
#include "game/pages/rankings/ui_rankings_page.h"
#include "engine/scene/node.h"
#include "game/config/profile/profile_game.h"
#include "game/ui/manager/ui_manager.h"

#include <gtest/gtest.h>

namespace pagesb_testing {
namespace {

TEST(RankingsNames, AreCutOnlyPastTwentyFiveCharacters) {
  const std::string exactly25(25, 'a');
  EXPECT_EQ(UIRankingsPage::TrimName(exactly25), exactly25);
  // A cut name keeps 24 characters, not 25: 26 letters become 24 plus three dots, 27 in all.
  EXPECT_EQ(UIRankingsPage::TrimName(std::string(26, 'b')), std::string(24, 'b') + "...");
  EXPECT_EQ(UIRankingsPage::TrimName(""), "");
}

/// The save game with a leaderboards page that has its empty-board note but no list, and the UI manager it requires.
class RankingsPage : public ::testing::Test {
 protected:
  void SetUp() override {
    game.Start();
    game.world->CreateNode("UIManager")->Add<UIManager>();
    engine::Node* node = game.world->CreateNode("RankingsPage");
    node->SetActive(false);
    empty = game.world->CreateNode("tfEmpty", game.world->CreateNode("Scroller", node));
    empty->SetActive(false);
    page = node->Add<UIRankingsPage>();
    node->SetActive(true);
  }
  torvane::testing::ProfileGame game;
  UIRankingsPage* page = nullptr;
  engine::Node* empty = nullptr;
};

TEST_F(RankingsPage, OpensOnTheChosenLocationAndIgnoresAnswersToOldRequestsOrAfterLeaving) {
  UIRankingsPage::RankingsPageWorldId = 2;
  page->Signal_OnEnter(nullptr);
  EXPECT_EQ(page->CurrentLocation(), 2);
  EXPECT_TRUE(empty->ActiveSelf()) << "a new player has no distance on the board";

  // Hidden by hand, so that the note can only come back through the page's handling of the new
  // location.
  empty->SetActive(false);
  page->OnLocationReleased(4);
  EXPECT_EQ(page->CurrentLocation(), 3) << "the buttons count from 1";
  EXPECT_TRUE(empty->ActiveSelf());

  empty->SetActive(false);
  page->Signal_OnExit(nullptr);
  page->OnRankingsAvailable({});
  EXPECT_FALSE(empty->ActiveSelf()) << "an answer after the page was left changes nothing";
  // The static outlives the fixture; left at 2, it would carry into later tests.
  UIRankingsPage::RankingsPageWorldId = 0;
}

TEST_F(RankingsPage, KeepsItsTabsWhenLeftAndEnteredAgain) {
  page->Signal_OnEnter(nullptr);
  EXPECT_EQ(page->CurrentScoreType(), UIRankingsPage::ScoreType::Weekly);
  EXPECT_EQ(page->CurrentScoreFilter(), UIRankingsPage::ScoreFilter::Friends);
  // Both tabs move off their defaults, so a reset on entering would show up as Weekly or Friends
  // below.
  page->Signal_OnCountryRankRelease(nullptr);
  page->Signal_OnAllTimeRankRelease(nullptr);
  page->Signal_OnExit(nullptr);
  page->Signal_OnEnter(nullptr);
  EXPECT_EQ(page->CurrentScoreType(), UIRankingsPage::ScoreType::Latest);
  EXPECT_EQ(page->CurrentScoreFilter(), UIRankingsPage::ScoreFilter::Country);
}

}  // namespace
}  // namespace pagesb_testing
