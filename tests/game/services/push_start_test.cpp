#include "engine/scene/node.h"
#include "game/services/ad_services.h"
#include "game/services/analytic_controller.h"
#include "platform/outside_services.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The push service is started at the component's first frame, with the id the scene or the settings give, also when
// neither gives one.
TEST(PushStart, ThePushServiceStartsAtTheFirstFrame) {
  engine::testing::TestWorld world;
  platform::LoggedOutsideServices outside;
  SetAdServices({.push = &outside});
  world->CreateNode("Push")->Add<OneSignalControl>();
  EXPECT_TRUE(outside.Calls().empty()) << "nothing before the first frame";
  world.Step();
  EXPECT_NE(std::find(outside.Calls().begin(), outside.Calls().end(), "start push (0 characters of id)"),
            outside.Calls().end());
  SetAdServices({});
}

}  // namespace
