/*
 * Covers how shared managers are found, replaced and kept alive, plus a few text and unit helpers.
 * Small local components stand in for game managers to separate two ways of lookup: an instance
 * registered at creation, and a search among active objects. Singletons keep static instances, so
 * the tests that use them call ResetInstance to keep one world's objects out of the next. The
 * ManagersRoot test then moves a persistent object under a level and out again.
 */
#include "engine/scene/node.h"
#include "game/core/core_utils.h"
#include "game/core/manager.h"
#include "game/core/managers_root.h"
#include "game/core/singleton_parent.h"
#include "game/progression/rank/torvane_rank_manager.h"
#include "game/track/level/level_root.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/torvane_back_button_manager.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_root.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace {

using engine::testing::TestWorld;

class Registered : public Manager<Registered> {
  TORVANE_COMPONENT(Registered, Manager<Registered>)

 public:
  // Gives the tests a public way to the inherited Get, in the shape the game's own managers use.
  static Registered* Instance() { return Get(); }
};
TORVANE_REGISTER(Registered);

/// A manager whose own creation step does not register it: it is found by search.
class Searched : public Manager<Searched> {
  TORVANE_COMPONENT(Searched, Manager<Searched>)

 public:
  void OnCreate() {}
};
TORVANE_REGISTER(Searched);

class Backend : public SingletonParent<Backend> {
  TORVANE_COMPONENT(Backend, SingletonParent<Backend>)
};
TORVANE_REGISTER(Backend);

TEST(Managers, ADestroyedManagerIsReplacedByAnotherActiveOneFoundBySearch) {
  TestWorld world;
  Registered* first = world->CreateNode("first")->Add<Registered>();
  engine::Node* second = world->CreateNode("second");
  // Being inactive, the second manager is passed over by the search. Once the first is destroyed
  // the lookup therefore gives null, until activation makes this one eligible.
  second->SetActive(false);
  second->Add<Registered>();
  EXPECT_EQ(Registered::Instance(), first);
  world->DestroyNow(first->GetNode());
  EXPECT_EQ(Registered::Instance(), nullptr) << "the other one is inactive";
  second->SetActive(true);
  EXPECT_EQ(Registered::Instance(), second->Get<Registered>());
  Searched* searched = world->CreateNode("searched")->Add<Searched>();
  EXPECT_EQ(Searched::Get(), searched);
}

// The rank and transition managers never register: a request finds them only while their object is active.
TEST(Managers, TheRankAndTransitionManagersAreFoundBySearchOnly) {
  TestWorld world;
  TorvaneRankManager* ranks = world->CreateNode("Ranks")->Add<TorvaneRankManager>();
  // The transition manager with what it requires: the UI manager, and the UI root beside it (after the back key's).
  world->CreateNode("UIManager")->Add<UIManager>();
  world->CreateNode("TorvaneBackButtonManager")->Add<TorvaneBackButtonManager>();
  engine::Node* ui = world->CreateNode("UI");
  // The UI stays inactive until both components are on it, so neither starts before the other is
  // there.
  ui->SetActive(false);
  ui->Add<UIRoot>();
  TorvaneUITransitionManager* transitions = ui->Add<TorvaneUITransitionManager>();
  ui->SetActive(true);
  EXPECT_EQ(TorvaneRankManager::Instance(), ranks);
  EXPECT_EQ(TorvaneUITransitionManager::Instance(), transitions);
  // Deactivation takes effect on the very next request, so callers must be ready for null and
  // should not assume that an instance found once stays available.
  ranks->GetNode()->SetActive(false);
  transitions->GetNode()->SetActive(false);
  EXPECT_EQ(TorvaneRankManager::Instance(), nullptr);
  EXPECT_EQ(TorvaneUITransitionManager::Instance(), nullptr);
  UIRoot::ResetInstance();
  TorvaneBackButtonManager::ResetInstance();
  UIManager::ResetInstance();
}

TEST(Singletons, TheFirstInstanceSurvivesAndLaterOnesDestroyTheirObjects) {
  Backend::ResetInstance();
  TestWorld world;
  Backend* first = world->CreateNode("first")->Add<Backend>();
  // The Ref turns false once its node is destroyed, where a raw pointer would dangle. The check
  // comes after a step, which gives the destruction time to take place.
  engine::Ref<engine::Node> second = world->CreateNode("second");
  second->Add<Backend>();
  world.Step();
  EXPECT_FALSE(second);
  EXPECT_EQ(Backend::s_Instance(), first);
  EXPECT_TRUE(first->GetNode()->Persistent());
  Backend::ResetInstance();
}

TEST(ManagersRootComponent, MarksItselfAndItsChildrenPersistentAndMovesUnderTheLevelRoot) {
  TestWorld world;
  engine::Node* managers = world->CreateNode("Managers");
  engine::Node* clock = world->CreateNode("Clock", managers);
  managers->Add<ManagersRoot>();
  EXPECT_TRUE(managers->Persistent());
  EXPECT_TRUE(clock->Persistent());
  // Called by hand, as no scene is loaded here. Without a LevelRoot the managers stay at the top;
  // the next call finds one by its component, whatever its node is named.
  managers->Get<ManagersRoot>()->OnSceneLoaded();
  EXPECT_EQ(managers->Parent(), nullptr) << "no level root yet";
  engine::Node* level = world->CreateNode("Root_eu");
  level->Add<LevelRoot>();
  managers->Get<ManagersRoot>()->OnSceneLoaded();
  EXPECT_EQ(managers->Parent(), level);
  // The message detaches the managers from the level, so that they do not remain children of a
  // level about to be replaced.
  managers->Send("OnLoadNewLevel");
  EXPECT_EQ(managers->Parent(), nullptr);
}

TEST(StringUtilsFormatting, TimesAndGroupedNumbers) {
  using KVX::Core::StringUtils;
  // The argument is in seconds despite the name: 65.25 is 1 minute, 5 seconds and 25 hundredths,
  // the last part shown on request. Negative times read as zero, and minutes run past 59 instead
  // of turning into hours.
  EXPECT_EQ(StringUtils::MillisecondsToTime(65.25f, true), "01:05:25");
  EXPECT_EQ(StringUtils::MillisecondsToTime(-3, false), "00:00");
  EXPECT_EQ(StringUtils::MillisecondsToTime(4500, false), "75:00");
  // 3725 seconds are 3600 + 2 * 60 + 5, hence 01:02:05.
  EXPECT_EQ(StringUtils::MillisecondsToHours(3725, true), "01:02:05");
  EXPECT_EQ(StringUtils::FormatGroupSeparator(1234567, "."), "1.234.567");
  EXPECT_EQ(StringUtils::FormatGroupSeparator(999, "."), "999");
  // The minus sign must not count as a digit when groups of three are formed from the right.
  EXPECT_EQ(StringUtils::FormatGroupSeparator(-1234, ","), "-1,234");
  // The factor is about 2/3, so 1500 units read as 1000 metres.
  EXPECT_NEAR(1500 * TorvaneUtils::ToTorvaneMeters, 1000, 1e-3);
}

}  // namespace
