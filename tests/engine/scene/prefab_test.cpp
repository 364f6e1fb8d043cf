/*
 * Builds scenes and single prefab instances in a test world, then looks nodes and gauges up by
 * path to see which objects their references ended on. Besides the resulting tree, the tests read
 * the journal of creation steps, the errors the world gathered and whether a prefab still holds
 * its parsed document. Path lookups rest on the load or instantiation before them, so an ASSERT
 * ends the test if that failed.
 */
#include "engine/scene/prefab.h"
#include "engine/assets/asset.h"
#include "loader_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class Prefabs : public ::testing::Test {
 protected:
  // The world member is already built when this runs, so lines noted during its construction are
  // dropped as well as those of an earlier test.
  void SetUp() override { Journal().clear(); }
  Node* Node_(std::string_view path) { return At(*world, path); }
  Gauge* G(std::string_view path, size_t index = 0) { return GaugeAt(*world, path, index); }
  TestWorld world{LoaderContent()};
};

TEST_F(Prefabs, AnInstanceResolvesItsOwnPathsAgainstItsOwnObjects) {
  ASSERT_TRUE(world->LoadSceneNow("loader_prefabs")) << ::testing::PrintToString(world.errors);
  Node* plain = Node_("Menu/Plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->Tag(), Name("Menu"));
  EXPECT_EQ(G("Menu/Plain")->label, "panel");
  EXPECT_EQ(G("Menu/Plain")->target, Node_("Menu/Plain/Title"));
  EXPECT_EQ(G("Menu/Plain/Title")->target, plain) << "/Panel names the prefab's root, renamed or not";
  EXPECT_EQ(G("Menu/Plain/Title")->partner, G("Menu/Plain/Back")) << "#back is the prefab's own id";
  EXPECT_EQ(plain->SceneName(), "loader_prefabs");
}

TEST_F(Prefabs, OverridesChangeAddToAndReachIntoAnInstance) {
  ASSERT_TRUE(world->LoadSceneNow("loader_prefabs")) << ::testing::PrintToString(world.errors);
  Node* changed = Node_("Menu/Changed");
  ASSERT_NE(changed, nullptr);
  EXPECT_FALSE(changed->ActiveSelf());
  EXPECT_EQ(changed->LocalPosition(), Vec3(0, 5, 0));
  std::vector<Gauge*> gauges;
  changed->GetAll(gauges);
  // Two gauges come from the prefab and one from the override. GetAll takes only the node's own:
  // Heading and Extra below it carry gauges too.
  ASSERT_EQ(gauges.size(), 3u);
  EXPECT_EQ(gauges[0]->label, "changed");
  EXPECT_EQ(gauges[0]->count, 1) << "fields the override does not name keep the prefab's values";
  EXPECT_EQ(gauges[1]->label, "second");
  EXPECT_EQ(gauges[1]->count, 20) << "index picks the second gauge";
  EXPECT_EQ(gauges[2]->label, "added");
  EXPECT_EQ(gauges[2]->target, Node_("Menu/Changed/Heading"));

  EXPECT_EQ(Node_("Menu/Changed/Title"), nullptr) << "the path override renamed it";
  // This reference crosses into the sibling instance, whereas in Plain the prefab's own reference
  // stays inside and finds Back.
  EXPECT_EQ(G("Menu/Changed/Heading")->partner, G("Menu/Plain/Title")) << "the override's reference wins";
  EXPECT_EQ(G("Menu/Changed/Heading")->label, "title");
  EXPECT_EQ(G("Menu/Changed/Extra")->label, "extra");
  EXPECT_EQ(Journal().size(), 4u + 4u) << "Plain's four creations and loads; nothing of the inactive instance";
}

TEST_F(Prefabs, InstantiatingRunsCreationStepsBeforeItReturns) {
  Node* parent = world->CreateNode("Parent");
  Node* panel = world->Instantiate("scenes/prefabs/panel.xml", parent);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Parent(), parent);
  // The root carries two gauges, hence Panel twice, then its children in order. The world has not
  // been stepped, so these lines come from Instantiate itself.
  EXPECT_THAT(Journal(), ElementsAre("Panel:create", "Panel:create", "Title:create", "Back:create"));
  EXPECT_EQ(G("Parent/Panel/Title")->target, panel);
  // The root's first gauge counted all four during its own creation step, although Title and Back
  // have theirs later: the whole tree stands before the steps begin.
  EXPECT_EQ(G("Parent/Panel")->gaugesFoundAtCreate, 4);
  EXPECT_TRUE(world.errors.empty()) << ::testing::PrintToString(world.errors);
}

TEST_F(Prefabs, APrefabKeptForLaterHoldsNoParsedTreeOnceASceneIsBuiltAndBuildsTheSameEachTime) {
  // Held as a pool holds its prefab, from before the scene that also uses it is built.
  const auto panel = world->Assets().Load<Prefab>("scenes/prefabs/panel.xml");
  ASSERT_TRUE(panel);
  ASSERT_TRUE(world->LoadSceneNow("loader_prefabs")) << ::testing::PrintToString(world.errors);
  EXPECT_FALSE(panel->IsParsed());

  // Copies made one at a time, as a pool makes them, share one parse until the next scene is built.
  Node* parent = world->CreateNode("Parent");
  std::shared_ptr<const XmlDocument> first;
  for (int copy = 0; copy < 2; ++copy) {
    Node* built = world->Instantiate(*panel, parent);
    ASSERT_NE(built, nullptr);
    Node* title = built->FindChild("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Get<Gauge>()->target, built) << copy;
    ASSERT_TRUE(panel->IsParsed()) << copy;
    // Holding the first document keeps its address from being reused, so an equal pointer on the
    // second copy does mean the same parse.
    if (copy == 0) first = panel->Parsed();
    EXPECT_EQ(panel->Parsed(), first) << copy;
  }
  // The test gives up its own share first, so that it cannot be what keeps the tree alive past the
  // next scene.
  first.reset();
  ASSERT_TRUE(world->LoadSceneNow("loader_second")) << ::testing::PrintToString(world.errors);
  EXPECT_FALSE(panel->IsParsed());
  EXPECT_TRUE(world.errors.empty()) << ::testing::PrintToString(world.errors);
}

TEST_F(Prefabs, AMissingOrMalformedPrefabIsOneErrorNamingTheFile) {
  EXPECT_EQ(world->Instantiate("scenes/prefabs/absent.xml"), nullptr);
  ASSERT_EQ(world.errors.size(), 1u);
  EXPECT_THAT(world.errors[0], HasSubstr("scenes/prefabs/absent.xml"));

  // A scene is not a prefab: the loader refuses it at its root element's line.
  world.errors.clear();
  EXPECT_EQ(world->Instantiate("scenes/loader_second.xml"), nullptr);
  ASSERT_EQ(world.errors.size(), 1u);
  EXPECT_THAT(world.errors[0], HasSubstr("scenes/loader_second.xml:1: a prefab file holds <prefab>"));
}

}  // namespace
}  // namespace engine::testing
