#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "ui_fixture.h"

namespace ui_testing {
namespace {

using Lines = std::vector<std::string>;

class Flyers : public UITest {
 protected:
  /// A registered template "GoFlyer" with a half-second clip and a pool of `poolSize`.
  UIFlyer* RegisterGo(int poolSize, const std::string& name = "GoFlyer") {
    Manager();
    engine::Node* node = world->CreateNode(name, manager->GetNode());
    node->SetActive(false);
    auto* animation = node->Add<engine::Animation>();
    animation->clip = world->Assets().Load<engine::AnimationClip>("ui/clips/flyer.xml");
    auto* flyer = node->Add<UIFlyer>();
    flyer->onPlay.AddTarget(journal->GetNode(), "Played");
    flyer->onEnd.AddTarget(journal->GetNode(), "Ended");
    manager->RegisterFlyerPrefab(flyer, poolSize);
    return flyer;
  }
  int Playing() { return manager->GetActiveFlyers("GoFlyer")->Count(); }
};

TEST_F(Flyers, APoolOfFiveGrowsToEighteenForASixthFlyerAndEachReturnsOnceItsClipEnds) {
  UIFlyer* go = RegisterGo(5);
  ASSERT_TRUE(world.errors.empty()) << world.errors.front();
  const uint32_t id = manager->GetFlyerID("GoFlyer");
  EXPECT_EQ(manager->GetFlyerID(go), id);
  EXPECT_EQ(manager->GetFlyerID("Nope"), UIManager::kNoFlyer);
  EXPECT_EQ(manager->PlayFlyer("Nope", Vec3(0)), nullptr);
  EXPECT_EQ(manager->Flyers().Find(id)->Capacity(), 5);

  UIFlyer* first = manager->PlayFlyer(id, Vec3(0, 2, 0));
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, go) << "a template is copied, not played";
  EXPECT_EQ(first->GetNode()->Position(), Vec3(0, 2, 0));
  EXPECT_TRUE(first->GetNode()->ActiveInHierarchy());
  for (int i = 0; i < 5; ++i) manager->PlayFlyer("GoFlyer", Vec3(0));
  EXPECT_EQ(manager->Flyers().Find(id)->Capacity(), 18);
  EXPECT_EQ(Playing(), 6);
  journal->Take();

  world.Step(20);  // a third of a second
  EXPECT_EQ(Playing(), 6);
  world.Step(11);  // just past the clip's end
  // The end of one pool's flyer stops that pool's walk for the frame: one returns per frame.
  EXPECT_LT(Playing(), 6);
  EXPECT_GE(Playing(), 4);
  world.Step(5);
  EXPECT_EQ(Playing(), 0);
  EXPECT_FALSE(first->GetNode()->ActiveInHierarchy());
  EXPECT_EQ(journal->Take(), Lines(6, "GoFlyer:ended"));
}

TEST_F(Flyers, StoppingEndsAtTheStopAndAPausedFlyerWaitsUntilPlayedAgain) {
  RegisterGo(2);
  UIFlyer* stopped = manager->PlayFlyer("GoFlyer", Vec3(0));
  UIFlyer* paused = manager->PlayFlyer("GoFlyer", Vec3(0));
  EXPECT_EQ(journal->Take(), (Lines{"GoFlyer:played", "GoFlyer:played"}));
  EXPECT_TRUE(stopped->Stop());
  EXPECT_FALSE(stopped->Stop());
  EXPECT_EQ(journal->Take(), Lines{"GoFlyer:ended"});
  paused->Pause();
  world.Step(60);
  EXPECT_TRUE(paused->IsPlaying()) << "a paused flyer never ends by itself";
  paused->Play();
  world.Step(40);
  EXPECT_FALSE(paused->IsPlaying());
  EXPECT_EQ(journal->Take(), Lines{"GoFlyer:ended"}) << "resuming does not announce a new play";

  // Cutting every playing flyer short with its end handlers emptied first.
  for (int i = 0; i < 3; ++i) manager->PlayFlyer("GoFlyer", Vec3(0))->onEnd.RemoveAllTargets();
  journal->Take();
  for (UIFlyer* flyer = manager->GetActiveFlyers("GoFlyer")->Head(); flyer;) {
    UIFlyer* following = flyer->next.Get();
    flyer->Stop();
    flyer = following;
  }
  EXPECT_EQ(Playing(), 0);
  EXPECT_EQ(journal->Take(), Lines{});
}

// The collection answers by pool id, by an instance or template of the pool and by the template's name alike, and
// walks every taken instance: pool by pool in id order, each pool's from the oldest.
TEST_F(Flyers, TheCollectionFindsAPoolByIdTemplateOrNameAndWalksEveryTakenInstance) {
  UIFlyer* go = RegisterGo(2);
  UIFlyer* ready = RegisterGo(1, "ReadyFlyer");
  const UIFlyer::FlyerCollection& flyers = manager->Flyers();
  UIFlyer* go1 = flyers.Instantiate("GoFlyer");
  UIFlyer* ready1 = flyers.Instantiate(ready);
  UIFlyer* go2 = flyers.Instantiate(flyers.GetOriginalID("GoFlyer"));
  ASSERT_NE(go1, nullptr);
  ASSERT_NE(ready1, nullptr);
  ASSERT_NE(go2, nullptr);
  EXPECT_EQ(flyers.Instantiate("Nope"), nullptr);
  EXPECT_EQ(ready1->OriginalID(), flyers.GetOriginalID("ReadyFlyer"));
  EXPECT_TRUE(ready1->GetPoolCollection() == flyers);

  EXPECT_EQ(flyers.GetActiveList(go), flyers.GetActiveList("GoFlyer"));
  EXPECT_EQ(flyers.GetActiveList(ready1)->Head(), ready1);
  EXPECT_EQ(flyers.GetInactiveList("GoFlyer")->Count(), 0) << "both of its two are taken";
  EXPECT_EQ(flyers.GetInactiveList(ready), flyers.GetInactiveList(flyers.GetOriginalID(ready)));
  EXPECT_EQ(flyers.GetActiveList("Nope"), nullptr);

  std::vector<UIFlyer*> taken(flyers.Active().begin(), flyers.Active().end());
  EXPECT_EQ(taken, (std::vector<UIFlyer*>{go1, go2, ready1}));
  for (UIFlyer* flyer : {go1, go2, ready1}) flyers.Free(flyer);
  EXPECT_EQ(flyers.Active().begin(), flyers.Active().end());
}

}  // namespace
}  // namespace ui_testing
