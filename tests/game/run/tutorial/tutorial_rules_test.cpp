#include "game/run/tutorial/torvane_tutorial_manager.h"

#include <gtest/gtest.h>

namespace {

using Actions = TorvaneTutorialManager::TutorialActions;

// The slipstream popup, once it may be dismissed: at the road's edge only the tap and the arrow that lead back onto
// the road; inside it either side.
TEST(TutorialRules, TheSlipstreamPopupOffersOnlyTheWayBackOntoTheRoadFromAnEdgeLane) {
  struct Case {
    int lane;
    Actions action;
    bool left;
    bool right;
  };
  for (const Case& c : {Case{0, Actions::TapRight, false, true}, Case{1, Actions::TapEverywhere, true, true},
                        Case{2, Actions::TapEverywhere, true, true}, Case{3, Actions::TapEverywhere, true, true},
                        Case{4, Actions::TapLeft, true, false}}) {
    const TorvaneTutorialManager::LaneTap tap = TorvaneTutorialManager::SlipstreamTap(c.lane);
    EXPECT_EQ(tap.action, c.action) << "lane " << c.lane;
    EXPECT_EQ(tap.leftArrow, c.left) << "lane " << c.lane;
    EXPECT_EQ(tap.rightArrow, c.right) << "lane " << c.lane;
  }
}

}  // namespace
