/*
 * Clones a prefab instance and checks which references move to the copy, which stay on outside
 * objects, and which state carries over. SetUp gives the template references both into and out of
 * its own tree, then the tests clone it and compare the gauges of copy and template. Creation
 * steps are followed through the shared Journal and through the counts gauges take when they are
 * created.
 */
#include "loader_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

class Clones : public ::testing::Test {
 protected:
  // Outside has to exist before the template can refer to it. The Journal is cleared last, so the
  // creation steps of the prefab and of Outside don't appear in what a test reads.
  void SetUp() override {
    ASSERT_TRUE(world->Instantiate("scenes/prefabs/panel.xml"));
    outside = world->CreateNode("Outside")->Add<Gauge>();
    template_ = At(*world, "Panel");
    Gauge* root = GaugeAt(*world, "Panel");
    root->partner = outside;
    root->links = {Link{At(*world, "Panel/Back"), "Close", 1}, Link{outside->GetNode(), "Open", 2}};
    root->onPress = Call{At(*world, "Panel/Title"), "Press"};
    GaugeAt(*world, "Panel", 1)->SetEnabled(false);
    At(*world, "Panel/Back")->SetActive(false);
    template_->SetLocalScale(Vec3(3, 3, 3));
    Journal().clear();
  }
  // The index must be below the number of gauges on the node, as it is not checked; GaugeAt
  // returns null instead.
  Gauge* G(Node* node, size_t index = 0) {
    std::vector<Gauge*> gauges;
    node->GetAll(gauges);
    return gauges[index];
  }
  TestWorld world{LoaderContent()};
  Gauge* outside = nullptr;
  Node* template_ = nullptr;
};

TEST_F(Clones, RemapReferencesIntoTheCopyAndKeepThoseOutside) {
  Node* copy = world->Clone(*template_);
  ASSERT_NE(copy, nullptr);
  Node* title = copy->FindChild("Title");
  Node* back = copy->FindChild("Back");
  ASSERT_TRUE(title && back);
  EXPECT_EQ(G(copy)->target, title);
  EXPECT_EQ(G(title)->target, copy);
  EXPECT_EQ(G(title)->partner, G(back)) << "a component reference into the tree";
  EXPECT_EQ(G(copy)->partner, outside) << "a reference out of the tree stays";
  ASSERT_EQ(G(copy)->links.size(), 2u);
  EXPECT_EQ(G(copy)->links[0].node, back) << "inside a list of records";
  EXPECT_EQ(G(copy)->links[1].node, outside->GetNode());
  EXPECT_EQ(G(copy)->onPress.node, title);
  EXPECT_EQ(G(template_)->target, template_->FindChild("Title")) << "the original is untouched";
}

TEST_F(Clones, CopyFlagsPoseAndFieldsAndRunCreationStepsBeforeReturning) {
  template_->SetPersistent();
  // This overload takes a pose: position comes from the argument, while scale still comes from the
  // template, hence (3, 3, 3) below.
  Node* copy = world->Clone(*template_, Vec3(4, 0, 0), Quat(1, 0, 0, 0));
  EXPECT_THAT(Journal(), ElementsAre("Panel:create", "Panel:create", "Title:create")) << "Back is inactive";
  EXPECT_EQ(copy->Position(), Vec3(4, 0, 0));
  EXPECT_EQ(copy->LocalScale(), Vec3(3, 3, 3));
  EXPECT_EQ(copy->Tag(), Name("Menu"));
  // Persistence is the one flag checked here that the copy does not inherit.
  EXPECT_FALSE(copy->Persistent());
  EXPECT_FALSE(copy->FindChild("Back")->ActiveSelf());
  EXPECT_TRUE(G(copy, 0)->Enabled());
  EXPECT_FALSE(G(copy, 1)->Enabled());
  EXPECT_EQ(G(copy, 1)->label, "second");
  EXPECT_EQ(G(copy, 1)->count, 2);
  // Four active before (the template's three and Outside), and the copy's three exist before its first step.
  EXPECT_EQ(G(copy)->gaugesFoundAtCreate, 7);
}

TEST_F(Clones, ACopyMayGoUnderItsOwnOriginal) {
  // Passing a node instead of a pose makes it the parent. The copy becomes a child of the tree
  // being copied, so the copied children must be settled without counting the copy itself.
  Node* copy = world->Clone(*template_, template_);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Parent(), template_);
  EXPECT_EQ(copy->ChildCount(), 2) << "the copy holds Title and Back, not itself";
  EXPECT_EQ(G(copy)->target, copy->FindChild("Title"));
}

}  // namespace
}  // namespace engine::testing
