#include "engine/scene/node.h"
#include "game/hud/chase/torvane_fb_friends_spawner.h"
#include "game/hud/chase/torvane_ingame_hi_score_check.h"
#include "game/hud/chase/ui_ingame_ranks.h"
#include "game/online/pl_social_api_manager.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/scoring/ui_shared_data.h"
#include "game/ui/text/ui_text_field.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Row = TorvaneIngameHiScoreCheck::ScoreRow;

/// The HUD's rank widget with its two slots, as the chase fills them.
struct RankWidget {
  explicit RankWidget(engine::World& world) {
    engine::Node* node = world.CreateNode("Ranks");
    for (const char* slot : {"focus_rank", "new_rank"}) {
      engine::Node* object = world.CreateNode(slot, node);
      for (const char* field : {"tfRank", "tfName", "tfMeters"}) world.CreateNode(field, object)->Add<UITextField>();
    }
    ranks = node->Add<UIIngameRanks>();
  }
  engine::Node* Slot(const char* name) const { return ranks->GetNode()->FindChild(name); }
  std::string Text(const char* slot, const char* field) const {
    return Slot(slot)->FindChild(field)->Get<UITextField>()->text;
  }
  UIIngameRanks* ranks = nullptr;
};

Row MakeRow(const char* id, const char* name, int64_t score, int64_t rank) {
  Row row;
  row.id = id;
  row.name = name;
  row.score = score;
  row.rank = rank;
  return row;
}

// The run has not moved, so the shown distance is 0: scores just under it are passed at once, one per frame.
TEST(Chase, PassesOneScorePerFrameAndEndsOnThePlayersOwnRowAtTheTop) {
  engine::testing::TestWorld world;
  world->CreateNode("UI")->Add<UISharedData>();
  PlSocialApiManager* api = world->CreateNode("Social")->Add<PlSocialApiManager>();
  TorvaneIngameHiScoreCheck* chase = world->CreateNode("Chase")->Add<TorvaneIngameHiScoreCheck>();
  RankWidget widget(*world);
  world.Step();
  api->SetUserLoginData(PlSocialApiUtils::LoginData("me-7", "Dana", "token", 0, PlSocialApiUtils::LoginType::Guest));
  chase->SetUIReferences(nullptr, widget.ranks);

  // Equal to the distance does not count as passed.
  chase->SetScores({MakeRow("a", "Ann", -1, 2), MakeRow("b", "Bob", 0, 1), MakeRow("c", "Cy", -2, 3)});
  chase->OnGameplayStarted();
  world.Step();
  ASSERT_TRUE(chase->IsInGameplay());
  EXPECT_TRUE(widget.Slot("focus_rank")->ActiveSelf());
  EXPECT_FALSE(widget.Slot("new_rank")->ActiveSelf());
  // Rank 3 was passed on the first frame; the widget chases the next, rank 2, then rank 1 by the next frame.
  world.Step(3);
  EXPECT_EQ(chase->NextOpponentsName(), "Bob");
  EXPECT_EQ(widget.Text("focus_rank", "tfRank"), "1");
  EXPECT_EQ(chase->MetersToBeatNextOpponent(), 0);
  EXPECT_FALSE(chase->HasReachedTopOfTheLeaderboard());

  // Past the best: the player's own row under the log-in's name, at rank 1, without metres.
  chase->SetScores({MakeRow("c", "Cy", -2, 3), MakeRow("b", "Bob", -1, 1)});
  chase->OnGameplayStarted();
  world.Step(4);
  EXPECT_TRUE(chase->HasReachedTopOfTheLeaderboard());
  EXPECT_EQ(widget.Text("focus_rank", "tfRank"), "1");
  EXPECT_EQ(widget.Text("focus_rank", "tfName"), "Dana");
  EXPECT_FALSE(widget.Slot("focus_rank")->FindChild("tfMeters")->ActiveSelf());
  EXPECT_FALSE(widget.Slot("new_rank")->ActiveSelf());

  chase->OnGameplayRestart();
  EXPECT_FALSE(chase->IsInGameplay());
  EXPECT_FALSE(widget.Slot("focus_rank")->ActiveSelf());
  EXPECT_TRUE(world.errors.empty());
}

// A rival's name is cut by letters, never inside one, and only when more than one letter too long.
TEST(Chase, ARivalsLongNameIsCutAfterSeventeenLettersWithDots) {
  engine::testing::TestWorld world;
  RankWidget widget(*world);
  world.Step();
  struct Case {
    const char* name;
    const char* shown;
  };
  for (const Case& each :
       {Case{"Renée Ørsted-Løkke", "Renée Ørsted-Løkke"}, Case{"Łukasz Żółkiewski-Ćwik", "Łukasz Żółkiewski..."}}) {
    widget.ranks->SetRank(UIIngameRanks::Position::Focus, 4, each.name, 120, nullptr);
    EXPECT_EQ(widget.Text("focus_rank", "tfName"), each.shown) << each.name;
  }
}

// The road markers order the services' own rows by rank, the nearest score (highest rank number) first; an empty
// row goes last.
TEST(Chase, TheRoadMarkersSortTheLeaderboardRowsInPlaceByRank) {
  engine::testing::TestWorld world;
  world->CreateNode("UI")->Add<UISharedData>();
  engine::Node* managers = world->CreateNode("GameplayManagers");
  managers->Add<TorvaneGameplay>();
  auto* markers = managers->Add<TorvaneFBFriendsSpawner>();
  world.Step();
  using PlSocialApiUtils::ScoreData;
  const auto row = [](int64_t score, int64_t rank) {
    return std::make_shared<ScoreData>("id", "name", "IT", score, rank, PlSocialApiUtils::LoginType::Guest, "", 1);
  };
  std::vector<PlSocialApiUtils::ScoreDataPtr> rows{row(500, 2), nullptr, row(100, 4), row(300, 3)};
  markers->Initialize(rows);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0]->Rank(), 4);
  EXPECT_EQ(rows[1]->Rank(), 3);
  EXPECT_EQ(rows[2]->Rank(), 2);
  EXPECT_EQ(rows[3], nullptr);
  EXPECT_TRUE(world.errors.empty());
}

}  // namespace
