/*
 * Feeds plain numbers to static functions of the HUD's pages and popups and compares the text,
 * fraction, price or choice that comes back. No world, scene or content is built, so the tests
 * share no state and can run in any order. The inputs sit mostly on or just beside a limit, where
 * a changed comparison or rounding would show first.
 */
#include "game/hud/hud_text.h"
#include "game/hud/ingame/ui_ingame_page.h"
#include "game/hud/ranks/ui_reach_rank_popup.h"
#include "game/hud/reward/ui_new_missions_panel.h"
#include "game/hud/reward/ui_reward_page.h"
#include "game/hud/save_me/ui_save_me_popup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(HudClock, ShowsTheWholeSecondsLeftAndTurnsRedBelowFive) {
  struct Case {
    float secondsLeft;
    const char* text;
    bool red;
  };
  // More than a minute left is neither cut to the seconds of the minute nor red.
  const Case cases[] = {
      {64.9f, "64''", false}, {65.4f, "65''", false}, {125.2f, "125''", false}, {5.0f, "05''", false},
      {5.9f, "05''", false},  {4.9f, "04''", true},   {0.2f, "00''", true},     {-1.5f, "00''", true},
  };
  // Seconds are cut, not rounded (64.9 reads 64), padded to two digits and held at 00 below zero.
  // Red starts strictly under 5, so 5.0 stays plain while 4.9 is red.
  for (const Case& c : cases) {
    EXPECT_EQ(UIIngamePage::ClockText(c.secondsLeft), c.text) << c.secondsLeft;
    EXPECT_EQ(UIIngamePage::ClockIsRed(c.secondsLeft), c.red) << c.secondsLeft;
  }
}

TEST(HudCheckpointBar, FillsTowardTheNextCheckpointAndWrapsPastTheSpacing) {
  // The fill is one minus distance over spacing: 225 of 900 left gives 0.75. Exactly one spacing
  // left must give 0, not wrap round to full.
  EXPECT_FLOAT_EQ(UIIngamePage::CheckpointFill(900, 900, true), 0);
  EXPECT_FLOAT_EQ(UIIngamePage::CheckpointFill(225, 900, true), 0.75f);
  EXPECT_FLOAT_EQ(UIIngamePage::CheckpointFill(0, 900, true), 1);
  // More than one spacing ahead wraps once the clock runs; before, the bar stays empty.
  EXPECT_FLOAT_EQ(UIIngamePage::CheckpointFill(1125, 900, true), 0.75f);
  // Unwrapped, 1 - 1125 / 900 would be -0.25, so the result is held at 0.
  EXPECT_FLOAT_EQ(UIIngamePage::CheckpointFill(1125, 900, false), 0);
}

TEST(SaveMeOffer, HelpsNearACheckpointThenOffersTheThirdBoltThenTime) {
  using Type = UISaveMePopup::SaveMeButtonType;
  constexpr float kMetresPerUnit = 2.0f / 3;
  // 44 units come to about 29.3, under the limit of 30; 45 units come to 30 and no longer count as
  // near. Distance is decided first, since the same last argument of 2 gives ThirdBolt once out of
  // range.
  EXPECT_EQ(UISaveMePopup::ChooseType(44 * kMetresPerUnit, 30, 2), Type::HelpingHand);
  EXPECT_EQ(UISaveMePopup::ChooseType(45 * kMetresPerUnit, 30, 2), Type::ThirdBolt);
  EXPECT_EQ(UISaveMePopup::ChooseType(45 * kMetresPerUnit, 30, 1), Type::Time);
}

TEST(SaveMeOffer, ADeclineTakesAQuarterOffWhileAQuarterIsLeftElseEndsTheRun) {
  const float duration = 10;
  // A quarter of 10 is 2.5, so 3 leaves 0.5.
  const std::optional<float> fromThirty = UISaveMePopup::AfterDecline(3, duration);
  ASSERT_TRUE(fromThirty.has_value());
  EXPECT_NEAR(*fromThirty, 0.5f, 1e-5f);
  const std::optional<float> fromQuarter = UISaveMePopup::AfterDecline(2.5f, duration);
  ASSERT_TRUE(fromQuarter.has_value());
  // Exactly a quarter left still yields a value, zero, which callers must tell apart from the
  // empty result that ends the run.
  EXPECT_NEAR(*fromQuarter, 0, 1e-5f);
  EXPECT_FALSE(UISaveMePopup::AfterDecline(2, duration).has_value());
}

TEST(SaveMeOffer, DiamondPricesFollowTheListAndTheLastRepeats) {
  const std::vector<float> costs{5, 10};
  EXPECT_EQ(UISaveMePopup::DiamondPrice(costs, 0), 5);
  EXPECT_EQ(UISaveMePopup::DiamondPrice(costs, 1), 10);
  // An index past the end takes the last price, while an empty list gives 0 whatever the index.
  EXPECT_EQ(UISaveMePopup::DiamondPrice(costs, 2), 10);
  EXPECT_EQ(UISaveMePopup::DiamondPrice({}, 3), 0);
}

TEST(RewardPage, OffersTheExplanationFirstThenTheSkipEveryFewRuns) {
  // The result is 1 for the explanation, 2 for the skip and 0 for neither. With a period of 5, a
  // count of 5 brings the skip but 6 does not.
  EXPECT_EQ(UIRewardPage::SkipOfferStep(0, 0, 5), 1);
  EXPECT_EQ(UIRewardPage::SkipOfferStep(1, 0, 5), 0);
  EXPECT_EQ(UIRewardPage::SkipOfferStep(5, 0, 5), 2);
  EXPECT_EQ(UIRewardPage::SkipOfferStep(6, 0, 5), 0);
}

TEST(MissionPanel, ProgressRoundsToTheNearestAndShowsTheGoalOnceDone) {
  EXPECT_EQ(UINewMissionsPanel::ProgressPrefix(7.6f, 10, false), "[ 8 / ");
  EXPECT_EQ(UINewMissionsPanel::ProgressPrefix(7.4f, 10, false), "[ 7 / ");
  // Once done, the goal replaces the count, so 3 of 10 still reads 10.
  EXPECT_EQ(UINewMissionsPanel::ProgressPrefix(3, 10, true), "[ 10 / ");
}

TEST(HudText, GroupsThousandsAndCentresTheReachRankText) {
  EXPECT_EQ(hud::FormatNumber(0, ","), "0");
  EXPECT_EQ(hud::FormatNumber(999, ","), "999");
  EXPECT_EQ(hud::FormatNumber(1234567, ","), "1,234,567");
  // The minus sign is not counted as a digit when grouping by threes from the right.
  EXPECT_EQ(hud::FormatNumber(-12000, "."), "-12.000");
  EXPECT_FLOAT_EQ(UIReachRankPopup::TextX(12), 1.0f);
}

}  // namespace
