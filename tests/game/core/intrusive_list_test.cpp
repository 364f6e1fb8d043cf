/*
 * Exercises a list whose links live inside its items: Add, Remove and Clear rewrite the `next` and
 * `previous` of the cars themselves. The tests check those links directly and also walk the list
 * while items are removed or destroyed.
 */
#include "game/core/intrusive_list.h"
#include "engine/scene/node.h"
#include "support/test_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using engine::testing::TestWorld;
using ::testing::ElementsAre;

// The component inherits its links from IntrusiveListNode, so a car has one pair of them and
// cannot hold places in two such lists at once.
class Car : public IntrusiveListNode<Car> {
  TORVANE_COMPONENT(Car, IntrusiveListNode<Car>)
};
TORVANE_REGISTER(Car);

class IntrusiveLists : public ::testing::Test {
 protected:
  Car* Make(const char* name) { return world->CreateNode(name)->Add<Car>(); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (Car* car : list) names.push_back(car->GetNode()->GetName());
    return names;
  }
  TestWorld world;
  KVX::Core::IntrusiveList<Car> list;
};

TEST_F(IntrusiveLists, RemovingFromTheMiddleHeadOrTailRelinksTheRest) {
  Car* one = Make("one");
  Car* two = Make("two");
  Car* three = Make("three");
  for (Car* car : {one, two, three}) list.Add(car);
  EXPECT_TRUE(list.Remove(two));
  EXPECT_EQ(one->next, three);
  EXPECT_EQ(three->previous, one);
  EXPECT_FALSE(two->next || two->previous);
  EXPECT_FALSE(list.Remove(two)) << "an item in no list";
  EXPECT_EQ(list.Count(), 2);
  EXPECT_TRUE(list.Remove(one));
  EXPECT_EQ(list.Head(), three);
  EXPECT_FALSE(three->previous);
  // As the sole item, `three` has neither neighbour, just like the removed `two` above. Remove
  // must still tell them apart: true here, false there.
  EXPECT_TRUE(list.Remove(three));
  EXPECT_EQ(list.Head(), nullptr);
  EXPECT_EQ(list.Tail(), nullptr);
}

TEST_F(IntrusiveLists, AWalkEndsAtAnItemRemovedUnderItAndSkipsLaterRemovals) {
  Car* one = Make("one");
  Car* two = Make("two");
  Car* three = Make("three");
  for (Car* car : {one, two, three}) list.Add(car);
  std::vector<std::string> seen;
  for (Car* car : list) {
    seen.push_back(car->GetNode()->GetName());
    // `three` goes before the walk reaches it. `two` then removes itself, which clears its links
    // and leaves the walk nowhere to go.
    if (car == one) list.Remove(three);
    if (car == two) list.Remove(two);
  }
  EXPECT_THAT(seen, ElementsAre("one", "two"));
  EXPECT_THAT(Names(), ElementsAre("one"));
}

TEST_F(IntrusiveLists, ClearUnlinksEveryItemAndADestroyedItemEndsAWalk) {
  Car* one = Make("one");
  Car* two = Make("two");
  list.Add(one);
  list.Add(two);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_FALSE(one->next || two->previous);
  list.Add(one);
  list.Add(two);
  // The node is destroyed without a Remove first. `two` still lives but is no longer reached from
  // the head, so remove an item before destroying it if the rest must stay walkable.
  world->DestroyNow(one->GetNode());
  EXPECT_TRUE(Names().empty()) << "the head is gone, so the walk stops at once";
}

}  // namespace
