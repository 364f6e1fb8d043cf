#include "engine/io/xml.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/prefab.h"
#include "game/hud/ranks/ui_rank_feedback_popup.h"
#include "game/hud/ranks/ui_rank_scroller.h"
#include "game/pages/garage/ui_garage_page.h"
#include "game/progression/bonuses/torvane_consumable_bonus_manager.h"
#include "game/progression/progression_game.h"
#include "game/progression/rank/torvane_rank_manager.h"
#include "game/progression/ui/ui_level_bar.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_page.h"
#include "game/ui/manager/ui_popup.h"
#include "game/ui/scroller/ui_scroller.h"
#include "game/ui/shell/torvane_back_button_manager.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_root.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Vec2;

/// The save game with a UI manager at the origin (100 design pixels a unit, so the 960 x 640 screen spans 9.6 x 6.4
/// units around it), pages and popups made on demand under it.
class RankTrack : public ::testing::Test {
 protected:
  RankTrack() {
    UIManager::ResetInstance();
    game.StartAll();
    engine::Node* node = game.world->CreateNode("UIManager");
    node->SetActive(false);
    manager = node->Add<UIManager>();
    manager->pixelsPerUnit = 100;
    node->SetActive(true);
    game.Step(1);
  }
  ~RankTrack() override {
    UIRoot::ResetInstance();
    TorvaneUITransitionManager::ResetInstance();
    TorvaneBackButtonManager::ResetInstance();
    UIManager::ResetInstance();
  }

  engine::Node* Under(const std::string& name, engine::Node* parent = nullptr) {
    return game.world->CreateNode(name, parent ? parent : manager->GetNode());
  }
  UIPopup* AddPopup(const std::string& name) {
    engine::Node* node = Under(name);
    node->SetActive(false);
    auto* popup = node->Add<UIPopup>();
    // A popup registers with the manager once it has first been active.
    node->SetActive(true);
    node->SetActive(false);
    return popup;
  }
  /// A rank track with a one-level-wide cell per level from x 0, whose marker is a bare `UIRankPlayer`.
  UIRankScroller* AddTrack(engine::Node* parent) {
    engine::Node* node = Under("RankPanel", parent);
    auto* track = node->Add<UIRankScroller>();
    auto* list = Under("List", node)->Add<UIScroller>();
    list->ScrollArea(UIRect::FromPositionAndSize(-2, -0.5f, 12, 1));
    track->scroller = list;
    auto marker =
        engine::XmlDocument::Parse(R"(<prefab><node name="Marker"><UIRankPlayer/></node></prefab>)", "marker.xml");
    track->playerElementRef = std::make_shared<engine::Prefab>(std::move(marker.Value()));
    return track;
  }
  UIButton* Pointer() {
    if (!pointer) pointer = Under("TapButton")->Add<UIButton>();
    return pointer;
  }

  torvane::testing::ProgressionGame game;
  UIManager* manager = nullptr;
  UIButton* pointer = nullptr;
};

// The shipped track and cells: each level's bar reaches the next one's, whether the track stands at its design size
// or is shrunk to fit a 4:3 screen, and it overlaps it by no more than a sliver.
/// What the track requires of its scene: the UI manager, the rank and the level-up bonuses.
void GiveTheTrackWhatItRequires(engine::testing::TestWorld& world) {
  world->CreateNode("UIManager")->Add<UIManager>();
  engine::Node* progression = world->CreateNode("Progression");
  progression->Add<TorvaneRankManager>();
  progression->Add<TorvaneConsumableBonusManager>();
}

TEST(RankTrackCells, EachLevelsBarMeetsTheNextAtAnyScaleOfTheTrack) {
  const char* content = std::getenv("TORVANE_CONTENT");
  ASSERT_NE(content, nullptr) << "TORVANE_CONTENT names the baked content";
  engine::testing::TestWorld world(content);
  GiveTheTrackWhatItRequires(world);
  auto prefab = world->Assets().Load<engine::Prefab>("prefabs/ui/hud/rank_track.xml");
  ASSERT_NE(prefab, nullptr);
  engine::Node* node = world->Instantiate(*prefab);
  auto* track = node->Get<UIRankScroller>();
  ASSERT_NE(track, nullptr);
  for (float scale : {1.0f, 0.889f}) {
    node->SetLocalScale(engine::Vec3(scale, scale, 1));
    track->InitRankScroller(false);
    world.Step();
    std::vector<engine::Bounds> bars;
    for (engine::Node* cell : track->Scroller()->OffsetNode()->Children()) {
      engine::Node* bar = cell->Get<UIRankElement>() ? cell->FindChild("grid/horizontal_bar") : nullptr;
      if (bar) bars.push_back(bar->Get<engine::SpriteRenderer>()->WorldBounds());
    }
    ASSERT_GT(bars.size(), 10u) << scale;
    std::sort(bars.begin(), bars.end(),
              [](const engine::Bounds& a, const engine::Bounds& b) { return a.min.x < b.min.x; });
    for (size_t i = 1; i < bars.size(); ++i) {
      const float gap = bars[i].min.x - bars[i - 1].max.x;
      EXPECT_LE(gap, 1e-4f) << "between bars " << i - 1 << " and " << i << " at scale " << scale;
      EXPECT_GT(gap, -0.03f * bars[i].Size().x) << "bars " << i - 1 << " and " << i << " at scale " << scale;
    }
  }
  EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

TEST_F(RankTrack, InItsPopupATapClosesButADragOnTheTrackOrAReleaseOffItDuringAFastSlideDoesNot) {
  struct Case {
    const char* what;
    Vec2 press, release;
    float slide;
    bool closes;
  };
  // The track lies across the screen's middle: y 320 is on it, y 600 above it.
  for (const Case& each : {Case{"a tap on the track", {480, 320}, {480, 320}, 0, true},
                           Case{"a drag along the track", {480, 320}, {560, 320}, 0, false},
                           Case{"a release off the track", {480, 600}, {480, 600}, 0, true},
                           Case{"a release off the track while it slides", {480, 600}, {480, 600}, 8, false}}) {
    AddPopup("Below");
    UIPopup* popup = AddPopup("RankBarPopup");
    UIRankScroller* track = AddTrack(popup->GetNode());
    manager->PushPopup("Below");
    manager->PushPopup("RankBarPopup");
    track->InitRankScroller(true);
    game.Step(1);

    Pointer()->mouseOrTouchPosition = each.press;
    track->Signal_OnTapPress(pointer);
    track->Scroller()->OffsetVelocity(Vec2(each.slide, 0));
    pointer->mouseOrTouchPosition = each.release;
    track->Signal_OnTapScrollBar(pointer);
    EXPECT_EQ(manager->FrontPopupName(), each.closes ? "Below" : "RankBarPopup") << each.what;

    while (manager->PopPopup()) {
    }
    game.world->DestroyNow(popup->GetNode());
    game.world->DestroyNow(game.world->FindPath("UIManager/Below"));
  }
}

TEST_F(RankTrack, OnTheRewardPageTheMarkerRidesTheLevelBarsFillWhileItFillsAndWhereItStops) {
  // The UI root with what it requires: the back-key manager before it and the transition manager beside it.
  game.world->CreateNode("TorvaneBackButtonManager")->Add<TorvaneBackButtonManager>();
  engine::Node* ui = Under("UI");
  auto* bar = Under("LevelBar", Under("TopLeftObjects", ui))->Add<UILevelBar>();
  ui->SetActive(false);  // the two find each other when they are made
  ui->Add<UIRoot>();
  ui->Add<TorvaneUITransitionManager>();
  ui->SetActive(true);
  UIRankScroller* track = AddTrack(nullptr);
  track->InitRankScroller(false);
  engine::Node* marker = game.world->Find("Marker");
  ASSERT_NE(marker, nullptr);
  ASSERT_EQ(track->StartLevel(), 1) << "a new player stands at level 1 exactly";

  struct Case {
    bool filling;
    float fill;  // of the bar's width
    float markerX;
  };
  bar->totalBarWidth = 2;
  // At rest the bar shows the profile, which the reward page has credited already: the marker stands at the
  // profile's rank (level 1 exactly for this player), whatever fill the bar's animation last held.
  for (const Case& each : {Case{true, 0.25f, 0.25f}, Case{true, 0.75f, 0.75f}, Case{false, 0.75f, 0.0f}}) {
    bar->startedAnimation = each.filling;
    bar->animatedExperienceValue = each.fill * bar->totalBarWidth;
    game.Step(1);
    EXPECT_NEAR(marker->LocalPosition().x, each.markerX, 1e-4f) << each.filling << " " << each.fill;
  }
}

TEST_F(RankTrack, TheLevelUpPopupHandsOverToTheGaragesLotNewsOnlyOnTheGarage) {
  AddPopup("Below");
  AddPopup("SingleButtonFeedbackPopup");
  UIPopup* rankUp = AddPopup("RankFeedbackPopup");
  auto* popup = rankUp->GetNode()->Add<UIRankFeedbackPopup>();
  engine::Node* garageNode = Under("GaragePage");
  garageNode->SetActive(false);
  garageNode->Add<UIPage>();
  auto* garage = garageNode->Add<UIGaragePage>();
  garageNode->SetActive(true);
  Under("RewardPage")->Add<UIPage>();

  struct Case {
    const char* page;
    bool lotNews;
    const char* front;
  };
  for (const Case& each : {Case{"GaragePage", true, "SingleButtonFeedbackPopup"}, Case{"GaragePage", false, "Below"},
                           Case{"RewardPage", true, "Below"}}) {
    manager->GoToPage(each.page);
    garage->ShowParkingLotPopup(each.lotNews);
    manager->PushPopup("Below");
    manager->PushPopup("RankFeedbackPopup");
    popup->Signal_OnShow(rankUp);
    popup->Signal_OnCollectRelease(nullptr);
    game.Step(60);
    EXPECT_EQ(manager->FrontPopupName(), each.front) << each.page << " " << each.lotNews;
    EXPECT_FALSE(manager->IsPopupInStack("RankFeedbackPopup")) << each.page << " " << each.lotNews;
    if (std::string(each.page) == "GaragePage") {
      EXPECT_FALSE(garage->ShowParkingLotPopup()) << "the news is told once";
    }
    while (manager->PopPopup()) {
    }
  }
}

}  // namespace

namespace {

// The shipped track: the stand-in friends sit just past the player's level, and those closer than 0.3 to the one
// before are drawn over it, as real friends are.
TEST(RankTrackCells, StandInFriendsStandPastTheLevelAndStackWhenClose) {
  const char* content = std::getenv("TORVANE_CONTENT");
  ASSERT_NE(content, nullptr) << "TORVANE_CONTENT names the baked content";
  engine::testing::TestWorld world(content);
  GiveTheTrackWhatItRequires(world);
  auto prefab = world->Assets().Load<engine::Prefab>("prefabs/ui/hud/rank_track.xml");
  ASSERT_NE(prefab, nullptr);
  engine::Node* node = world->Instantiate(*prefab);
  auto* track = node->Get<UIRankScroller>();
  track->InitRankScroller(true);
  world.Step();
  const auto children = track->Scroller()->OffsetNode()->Children();
  const std::vector<engine::Node*> before(children.begin(), children.end());
  track->AddFakeFriendsListElements();
  world.Step();

  struct Expected {
    float rank;
    int extraOrder;
  };
  const float level = static_cast<float>(track->StartLevel());
  const std::vector<Expected> expected{{level + 1, 0}, {level + 1.13f, 2}, {level + 1.5f, 0}, {level + 1.65f, 2}};
  std::vector<engine::Node*> friends;
  for (engine::Node* cell : track->Scroller()->OffsetNode()->Children()) {
    if (std::find(before.begin(), before.end(), cell) == before.end() && cell->Get<UIRankPlayer>()) {
      friends.push_back(cell);
    }
  }
  ASSERT_EQ(friends.size(), expected.size());
  auto order = [](engine::Node* cell) {
    return cell->FindChild("Badge/Back")->Get<engine::SpriteRenderer>()->sortingOrder;
  };
  const int badge = order(friends[0]);  // the first is never stacked: the picture's own order
  for (size_t i = 0; i < friends.size(); ++i) {
    EXPECT_NEAR(friends[i]->LocalPosition().x, track->RankX(expected[i].rank), 1e-4f) << i;
    EXPECT_EQ(order(friends[i]), badge + expected[i].extraOrder) << i;
  }
  EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

TEST_F(RankTrack, HidingTheRankClosesItsPopupAsATapWould) {
  AddPopup("Below");
  UIPopup* popup = AddPopup("RankBarPopup");
  UIRankScroller* track = AddTrack(popup->GetNode());
  manager->PushPopup("Below");
  manager->PushPopup("RankBarPopup");
  track->InitRankScroller(true);
  game.Step(1);
  Pointer()->mouseOrTouchPosition = Vec2(480, 320);
  track->Signal_OnTapPress(pointer);
  track->HideRank();
  EXPECT_EQ(manager->FrontPopupName(), "Below");
}

}  // namespace
