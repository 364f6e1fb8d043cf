/*
 * Counts the click sounds that the start page's buttons ask for. ClickCounter sits on the object
 * tagged as the interface sounds, and one table of handlers is run against the same page, with the
 * count set back to zero for each.
 */
#include "engine/scene/node.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/pages/start/ui_start_page.h"
#include "game/ui/manager/ui_manager.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace {

using SoundType = TorvaneInterfaceSounds::InterfaceSoundsType;

/// Stands in for the interface sounds on the object tagged "Sounds": counts the clicks asked of it.
class ClickCounter final : public engine::Component {
  TORVANE_COMPONENT(ClickCounter, engine::Component)

 public:
  static void Describe(engine::TypeInfo<ClickCounter>& type) {
    // Registers the method by name under the same name as the sound request, so the counter can
    // receive it in place of the real component.
    type.Handler("PlayGeneralInterfaceSound", &ClickCounter::PlayGeneralInterfaceSound);
  }
  void PlayGeneralInterfaceSound(SoundType type) {
    // Requests for other sounds are ignored and do not disturb the count.
    if (type == SoundType::Click) ++clicks;
  }
  int clicks = 0;
};

TORVANE_REGISTER(ClickCounter);

TEST(StartPage, TheOptionsButtonClicksOnItsOwnAndAgainOnItsWayWhileTheOtherWaysClickOnce) {
  engine::testing::TestWorld world;
  engine::Node* sounds = world->CreateNode("Sounds");
  sounds->SetTag(engine::Name("Sounds"));
  ClickCounter* counter = sounds->Add<ClickCounter>();
  world->CreateNode("UIManager")->Add<UIManager>();
  UIStartPage* page = world->CreateNode("StartPage")->Add<UIStartPage>();
  // One step lets the new objects start before a button is released.
  world.Step();

  struct Case {
    const char* button;
    void (UIStartPage::*release)(UIButton*);
    int clicks;
  };
  for (const Case& each : {Case{"options", &UIStartPage::Signal_OnOptionsRelease, 2},
                           Case{"spin", &UIStartPage::Signal_OnSpinWheelRelease, 1},
                           Case{"leaderboards", &UIStartPage::Signal_OnHighscoresRelease, 1},
                           Case{"more games", &UIStartPage::Signal_OnMoreGamesRelease, 1}}) {
    counter->clicks = 0;
    (page->*each.release)(nullptr);
    // The count is read three steps later, so that a click asked for after the handler has
    // returned is included.
    world.Step(3);
    EXPECT_EQ(counter->clicks, each.clicks) << each.button;
  }
}

}  // namespace
