/*
 * Fills the object pool from hand-written records, takes objects out and gives them back, and
 * checks the counts, names, parents and active flags at each stage. The pool tests set poolList
 * first and then call AddNewItems, which makes the objects that the later requests hand out. The
 * effect test runs on simulated time, since a spent effect goes back by itself. The last two tests
 * need no baked content: they use a bare test world, and obstacles that borrow copies from a small
 * cache held by their manager.
 */
#include "engine/io/xml.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/run/effects/effect_behaviour.h"
#include "game/run/pools/run_content_fixture.h"
#include "game/run/pools/torvane_object_manager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using run_testing::RunContentFixture;
using torvane::ObjectType;

class ObjectsPool : public RunContentFixture {};

// The quantity counts per template: two templates at 3 each make six objects. In a name such as
// BonusMoney_3_1 the first number runs on over the whole type, 0 to 5, and the second is the
// template's place in the record, so the fourth object is the first one made from money.xml.
TEST_F(ObjectsPool, MakesEachVariantInTurnNamedByTheTypesCounterAndHandsOutInactiveCopiesActive) {
  pool->poolList = {Record(ObjectType::BonusMoney, {"prefabs/pickups/coin.xml", "prefabs/pickups/money.xml"}, 3)};
  pool->AddNewItems({});
  Pool* coins = pool->PoolOf(ObjectType::BonusMoney);
  ASSERT_NE(coins, nullptr);
  std::vector<std::string> names;
  // The flags are read before the first request, because handing an object out turns it active.
  for (const Pool::PoolObject& entry : coins->Objects()) {
    names.push_back(entry.Object()->GetName());
    EXPECT_FALSE(entry.Object()->ActiveSelf());
    EXPECT_TRUE(entry.Object()->Persistent());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"BonusMoney_0_0", "BonusMoney_1_0", "BonusMoney_2_0", "BonusMoney_3_1",
                                             "BonusMoney_4_1", "BonusMoney_5_1"}));
  // Which of the six comes out is left open, so the checks that follow rely just on what both
  // variants share.
  engine::Node* coin = pool->RequestObject(ObjectType::BonusMoney);
  ASSERT_NE(coin, nullptr);
  EXPECT_TRUE(coin->ActiveInHierarchy());
  EXPECT_TRUE(coin->FindChild("Model")->ActiveSelf());
  EXPECT_EQ(pool->RequestObject(ObjectType::BonusShield), nullptr) << "a type without a pool gives nothing";
  // The message after << is evaluated only when the check fails, so front() is never called on an
  // empty list here. The same form closes many of the tests.
  EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

// Two objects are made up front and five are requested without a return, so the last three
// requests each add one. Grown objects belong to the pool from then on: after the returns all five
// are free.
TEST_F(ObjectsPool, GrowsByOneObjectPerRequestWhenDryAndGoesBackToItsSizeWhenAllAreReturned) {
  pool->poolList = {Record(ObjectType::BonusTurbo, {"prefabs/pickups/turbo.xml"}, 2)};
  pool->AddNewItems({});
  Pool* bolts = pool->PoolOf(ObjectType::BonusTurbo);
  std::vector<engine::Node*> taken;
  for (int i = 0; i < 5; ++i) taken.push_back(pool->RequestObject(ObjectType::BonusTurbo));
  EXPECT_EQ(bolts->Count(), 5) << "three grown, and kept";
  // A set drops duplicates, so a size of 5 shows that no object was handed out twice while still
  // in use.
  EXPECT_EQ(std::set<engine::Node*>(taken.begin(), taken.end()).size(), 5u);
  engine::Node* car = MakeCar(0);
  // One bolt is hung under a car so that its return has a parent to detach it from.
  taken[0]->SetParent(car);
  for (engine::Node* bolt : taken) pool->NotifyDestroyingParent(bolt, ObjectType::BonusTurbo);
  EXPECT_EQ(bolts->FreeCount(), 5);
  EXPECT_EQ(taken[0]->Parent(), nullptr) << "freeing detaches it from the car";
  // Each round takes and returns all five. If a return failed to free its object, the next round
  // would run dry and push the count above 5.
  for (int round = 0; round < 3; ++round) {
    std::vector<engine::Node*> again;
    for (int i = 0; i < 5; ++i) again.push_back(pool->RequestObject(ObjectType::BonusTurbo));
    for (engine::Node* bolt : again) pool->NotifyDestroyingParent(bolt, ObjectType::BonusTurbo);
  }
  EXPECT_EQ(bolts->Count(), 5) << "no growth once the pool is big enough";
  EXPECT_EQ(bolts->FreeCount(), 5);
}

TEST_F(ObjectsPool, SurvivesAnEmptiedPoolAnUnknownReturnAndAReloadOfTheLocation) {
  pool->poolList = {Record(ObjectType::BonusTime, {"prefabs/pickups/extra_time.xml"}, 2)};
  // The records passed in are a location's own and join the base records already in poolList,
  // which gives two records in all.
  pool->AddNewItems({Record(ObjectType::BonusShield, {"prefabs/pickups/shield.xml"}, 1)});
  pool->DestroyPoolElements();  // as loading the next location does
  pool->AddNewItems({Record(ObjectType::BonusShield, {"prefabs/pickups/shield.xml"}, 1)});
  EXPECT_EQ(pool->poolList.size(), 2u) << "the location's records replace the last location's";
  EXPECT_EQ(pool->PoolOf(ObjectType::BonusShield)->Count(), 1);
  // The step comes before the count so that any destruction held back to the end of a frame has
  // been carried out.
  Step();
  std::vector<BonusBehaviour*> all;
  // The flag includes inactive objects, which pooled ones are until requested. Three are expected:
  // two clocks from the base record and one shield from the second location.
  world->FindAll(all, true);
  EXPECT_EQ(all.size(), 3u) << "the first location's objects are gone, the base pool is made anew";

  pool->DestroyPoolElements();
  Step();
  Pool* clocks = pool->PoolOf(ObjectType::BonusTime);
  EXPECT_EQ(clocks->Count(), 0);
  // Asking the pool itself gives null when it is empty and adds nothing; growing is the work of
  // RequestObject, called next.
  EXPECT_EQ(clocks->GetFreeObject(world->GetRandom()), nullptr);
  engine::Node* clock = pool->RequestObject(ObjectType::BonusTime);
  ASSERT_NE(clock, nullptr) << "an emptied pool grows by one";
  EXPECT_EQ(clocks->Count(), 1);

  // No record here has the type Mine, so there is no pool to take the node back: it is left active
  // and one error is logged.
  engine::Node* stray = world->CreateNode("Stray");
  pool->NotifyDestroyingParent(stray, ObjectType::Mine);
  EXPECT_TRUE(stray->ActiveSelf());
  ASSERT_EQ(world.errors.size(), 1u);
  EXPECT_EQ(world.errors[0], "ERROR - NO OBJECTS FOUND IN POOL");
}

TEST_F(ObjectsPool, GivesBackTheEffectsUnderAReturnedCarByTheirNamesOrAllOfThem) {
  pool->poolList = {Record(ObjectType::Explosion, {"prefabs/effects/explosion.xml"}, 1),
                    Record(ObjectType::CarExplosion, {"prefabs/effects/car_explosion.xml"}, 1),
                    Record(ObjectType::PickupCoins, {"prefabs/effects/pickup_coins.xml"}, 1)};
  pool->AddNewItems({});
  engine::Node* car = MakeCar(0);
  // The last argument attaches the effect to the car, so the three requests make three children in
  // the order they were asked for. That order is what lets Child(0) stand for the explosion.
  pool->RequestEffect(car, {0, 0, 0}, ObjectType::Explosion, true);
  pool->RequestEffect(car, {0, 0, 0}, ObjectType::CarExplosion, true);
  pool->RequestEffect(car, {0, 1, 1.7f}, ObjectType::PickupCoins, true);
  ASSERT_EQ(car->ChildCount(), 3);
  EXPECT_NEAR(car->Child(0)->Position().y, 0.5f, 1e-5f) << "explosions rise half a unit";
  pool->NotifyDestroyingExplosion(car);
  EXPECT_EQ(car->ChildCount(), 1) << "only the coins' flourish has no explosion or smoke in its name";
  // Each pool holds one object, which was out on the car. Had both explosions gone into one pool,
  // this count would still be 0.
  EXPECT_EQ(pool->PoolOf(ObjectType::CarExplosion)->FreeCount(), 1) << "into its own pool, not Explosion's";
  EXPECT_EQ(pool->PoolOf(ObjectType::Explosion)->FreeCount(), 1);
  // This release takes no account of names, so it also frees the flourish that the call above left
  // in place.
  pool->ReleaseEffectsUnder(car);
  EXPECT_EQ(car->ChildCount(), 0);
  EXPECT_EQ(pool->PoolOf(ObjectType::PickupCoins)->FreeCount(), 1);
}

class PooledEffect : public RunContentFixture {};

// At 60 steps a second, particles of 1.5 s plus the half second end at 2.0 s, which is step 120.
// The check after 114 steps (1.9 s) still finds the effect out, and the one after 121 finds it
// returned. The bare effect's two seconds are bracketed in the same way, by 118 and 121 steps.
TEST_F(PooledEffect, ReturnsAfterItsParticlesAndHalfASecondOrAfterTwoSecondsWithoutParticles) {
  pool->poolList = {Record(ObjectType::Sparks, {"prefabs/effects/sparks.xml"}, 1)};
  pool->AddNewItems({});
  // The pool holds a single object, so this is the node the later request hands out, and the
  // duration set on it decides when it returns.
  engine::Node* sparks = pool->PoolOf(ObjectType::Sparks)->Objects()[0].Object();
  sparks->Get<engine::ParticleSystem>()->duration = 1.5f;
  ASSERT_NE(sparks->Get<EffectBehaviour>(), nullptr) << "the pool equips sparks itself";
  EXPECT_EQ(sparks->Get<EffectBehaviour>()->effectType, ObjectType::Sparks);
  engine::Node* car = MakeCar(0);
  car->Add<engine::Rigidbody>();
  pool->RequestEffect(car, {0, 1, 0}, ObjectType::Sparks, true);
  EXPECT_TRUE(sparks->Get<engine::ParticleSystem>()->IsPlaying());
  car->Get<engine::Rigidbody>()->SetVelocity({0, 0, 20});
  Step(114);  // 1.9 s
  EXPECT_TRUE(sparks->ActiveSelf());
  EXPECT_EQ(sparks->Parent(), car) << "attached, it rides with the car";
  Step(7);
  EXPECT_FALSE(sparks->ActiveSelf());
  EXPECT_EQ(sparks->Parent(), nullptr);

  // An effect with no particle system of its own.
  engine::Node* bare = world->CreateNode("Bare");
  auto* effect = bare->Add<EffectBehaviour>();
  effect->effectType = ObjectType::Sparks;
  // The node joins the Sparks pool before it is spawned, so that its return finds a pool that
  // holds it.
  pool->PoolOf(ObjectType::Sparks)->AddObject(bare);
  effect->SpawnInPoint({1, 0, 5});
  Step(118);
  EXPECT_TRUE(bare->ActiveSelf());
  Step(3);
  EXPECT_FALSE(bare->ActiveSelf());
}

TEST(AnimatedObstacles, HandOutTheirCacheAndRefuseWhenItIsSpent) {
  engine::testing::TestWorld world;
  TorvaneObjectManager::AnimatedObstacle record;
  record.InitCache(*world);
  EXPECT_EQ(record.GetInstance(), nullptr) << "no template: an empty cache, and no crash";
  // Giving back null must not add an entry, or the free count below would be 1.
  record.FreeInstance(nullptr);
  EXPECT_EQ(record.FreeCount(), 0);
}

TEST(AnimatedObstacles, AHitObstacleHidesItsModelForAFreeCopyInItsPlaceWhichItsBlockGivesBackOnLeaving) {
  engine::testing::TestWorld world;
  auto* manager = world->CreateNode("Track")->Add<TorvaneObjectManager>();
  TorvaneObjectManager::AnimatedObstacle bins;
  bins.type = torvane::TrackObjectType::Trash;
  bins.cacheSize = 2;
  auto tipped = engine::XmlDocument::Parse(R"(<prefab><node name="TippedBin"/></prefab>)", "tipped_bin.xml");
  // The prefab is parsed from text in the test, so no content file is needed.
  bins.animatedTemplate = std::make_shared<engine::Prefab>(std::move(tipped.Value()));
  // The list has to be in place before the first step, after which the cache is expected to be
  // filled.
  manager->animatedObstacles = {bins};

  std::vector<TorvaneObject*> obstacles;
  for (float z : {40.0f, 64.0f}) {
    engine::Node* bin = world->CreateNode("Bin");
    bin->SetPosition({3.2f, 0, z});
    bin->Add<engine::MeshRenderer>();
    obstacles.push_back(bin->Add<TorvaneObject>());
  }
  world.Step();
  // The braces above copied the record into the manager, so the cache is read from there and not
  // from bins, whose own cache stays empty. The reference points into the manager's vector and
  // must not be used once the manager is destroyed below.
  const TorvaneObjectManager::AnimatedObstacle& cache = manager->animatedObstacles[0];
  ASSERT_EQ(cache.FreeCount(), 2);
  for (const auto& copy : cache.cache) EXPECT_FALSE(copy->ActiveSelf());

  // Two hits against a cache of two use it up exactly.
  for (TorvaneObject* obstacle : obstacles) obstacle->ObstacleHit();
  EXPECT_EQ(cache.FreeCount(), 0);
  for (TorvaneObject* obstacle : obstacles) {
    engine::Node* copy = obstacle->AnimatedInstance();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_NEAR(glm::distance(copy->Position(), obstacle->GetNode()->Position()), 0, 1e-5f);
    EXPECT_FALSE(obstacle->GetNode()->Get<engine::MeshRenderer>()->Enabled());
    EXPECT_TRUE(obstacle->AnimationStarted());
  }
  EXPECT_NE(obstacles[0]->AnimatedInstance(), obstacles[1]->AnimatedInstance());

  // The copy is remembered first, because the obstacle forgets it when its block is popped.
  engine::Node* given = obstacles[0]->AnimatedInstance();
  obstacles[0]->OnPopFromTrack();
  EXPECT_FALSE(given->ActiveSelf());
  EXPECT_EQ(obstacles[0]->AnimatedInstance(), nullptr);
  EXPECT_FALSE(obstacles[0]->AnimationStarted());
  EXPECT_EQ(cache.FreeCount(), 1);
  obstacles[0]->OnPopFromTrack();
  EXPECT_EQ(cache.FreeCount(), 1) << "a block popped again gives nothing back twice";

  // The copies stand apart from the track: they go when it does, with its location, or each visit would add more.
  const size_t withCopies = world->NodeCount();
  // A Ref reads as null once its node is destroyed, whereas the plain pointer would be left
  // dangling.
  const engine::Ref<engine::Node> copy(given);
  // At this point one copy is back in the cache and the other is still held by the second
  // obstacle; both must go.
  world->Destroy(manager->GetNode());
  world.Step();
  EXPECT_EQ(world->NodeCount(), withCopies - 3) << "the track and its two copies";
  EXPECT_EQ(copy.Get(), nullptr);
  EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

}  // namespace
