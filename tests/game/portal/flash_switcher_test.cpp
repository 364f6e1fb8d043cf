/*
 * Follows a switch from the game to the page's services: a request puts the switcher into the
 * end-of-frame pool, and its updates then send the requested call, clear the old picture, pass the
 * new one over in chunks and have it rendered. The rig grants pool requests and steps the switcher
 * until it leaves the pool. Screens are synthetic or failing sources, so no renderer is needed.
 * The portal's state machine is tested at the end by logging entries and exits.
 */
#include "portal_fixture.h"

#include "engine/io/text_encoding.h"
#include "game/portal/flash_switcher.h"

using namespace com::pellora;

namespace {

/// A switcher over a fixed screen, stepped as the hub's end-of-frame pool would step it.
struct SwitcherRig {
  explicit SwitcherRig(FlashSwitcher::ScreenSource source) : switcher(std::move(source)) {
    switcher.AddUpdatePoolListener([this](AbstractUpdateable& item, const UpdateEventArgs& args) {
      pools.push_back(args.RequestedUpdatePool());
      item.currentUpdatePool = args.RequestedUpdatePool();
    });
  }
  /// Frame ends until the switcher leaves its pool; how many it took.
  int RunCycle() {
    int frames = 0;
    // Returns 100 if the switcher never leaves its pool, which the exact frame count in the cycle
    // test would then reject.
    while (switcher.currentUpdatePool == UpdatePoolId::END_OF_FRAME && frames < 100) {
      switcher.Update();
      ++frames;
    }
    return frames;
  }
  FlashSwitcher switcher;
  std::vector<int> pools;
};

FlashSwitcher::ScreenSource Screen(int width, int height) {
  return [=]() -> engine::Result<engine::Image> {
    engine::Image image(width, height);
    // Colours repeat every 7 columns and 5 rows, so the encoded picture has some detail instead of
    // one flat colour.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) image.SetPixel(x, y, engine::Color(x % 7 / 7.0f, y % 5 / 5.0f, 0.5f, 1));
    return image;
  };
}

}  // namespace

TEST_F(PortalTest, ACycleSendsTheCallThenThePictureInChunksThenRenders) {
  // Neither side divides by four, which shows the rounding: 1023 / 4 gives 255 and 767 / 4 gives
  // 191.
  SwitcherRig rig(Screen(1023, 767));
  rig.switcher.DisplayServicesAndCall("saveHighscore", std::string("{}"));
  rig.switcher.DisplayServicesAndCall("showLoginBox");  // a second request in the same frame replaces the first
  const int frames = rig.RunCycle();

  const std::string& picture = rig.switcher.BitmapString();
  // Division rounded up: 16001 characters give (16001 + 15999) / 16000 = 2 chunks, while 16000
  // give 1.
  const size_t chunks = (picture.size() + FlashSwitcher::kMaxChunkSize - 1) / FlashSwitcher::kMaxChunkSize;
  EXPECT_EQ(frames, static_cast<int>(5 + chunks));
  // Both requests ask for the pool although only the second call is sent; NONE marks the end of
  // the cycle.
  EXPECT_EQ(rig.pools, (std::vector<int>{UpdatePoolId::END_OF_FRAME, UpdatePoolId::END_OF_FRAME, UpdatePoolId::NONE}));

  const auto sent = page.ServiceCalls();
  ASSERT_EQ(sent.size(), 3 + chunks);
  EXPECT_EQ(sent.front(), Service("showLoginBox"));
  EXPECT_EQ(sent[1], Service("clearScreenGrabData"));
  std::string joined;
  // The chunks follow the clearing call directly and must arrive in order, because joining them is
  // all that restores the picture.
  for (size_t i = 0; i < chunks; ++i) {
    ASSERT_EQ(sent[2 + i].arguments.at(0), "receiveScreenGrabData");
    joined += sent[2 + i].arguments.at(1);
  }
  EXPECT_EQ(sent.back(), Service("renderScreenGrab"));

  // What the page put together decodes as a PNG of a sixteenth of the screen.
  EXPECT_EQ(joined, picture);
  auto bytes = engine::Base64Decode(joined);
  ASSERT_TRUE(bytes);
  auto png = engine::Image::DecodePng(*bytes, "grab");
  ASSERT_TRUE(png) << png.Error();
  EXPECT_EQ(png->width, 255);
  EXPECT_EQ(png->height, 191);
}

TEST_F(PortalTest, PicturesAreCutIntoChunksOfAtMost16000Characters) {
  // The lengths sit on the edges: nothing to send, one chunk filled exactly, and one character too
  // many, which gives 16000 and 1.
  for (const size_t length : {size_t{0}, size_t{16000}, size_t{16001}}) {
    page.calls.clear();
    const std::string text(length, 'A');
    SwitcherRig rig([] { return engine::Result<engine::Image>::Failure("unused"); });
    rig.switcher.DisplayServices();
    rig.switcher.Update();  // the grab: falls back to the one-pixel picture
    EXPECT_EQ(rig.switcher.BitmapString(), FlashSwitcher::kFallbackPicture);
    // Must come after the grab, which would overwrite the text, and before the remaining updates,
    // which send it.
    rig.switcher.SetBitmapString(text);
    rig.RunCycle();
    std::vector<size_t> sizes;
    for (const auto& call : page.ServiceCalls())
      if (call.arguments.at(0) == "receiveScreenGrabData") sizes.push_back(call.arguments.at(1).size());
    const std::vector<size_t> expected = length == 0       ? std::vector<size_t>{}
                                         : length == 16000 ? std::vector<size_t>{16000}
                                                           : std::vector<size_t>{16000, 1};
    EXPECT_EQ(sizes, expected) << length;
    // Without a requested call the cycle begins with the clearing, even when there is no chunk to
    // follow.
    EXPECT_EQ(page.ServiceCalls().front(), Service("clearScreenGrabData")) << "no requested call";
  }
}

TEST_F(PortalTest, TheFallbackPictureIsOneOpaquePixel) {
  auto bytes = engine::Base64Decode(FlashSwitcher::kFallbackPicture);
  ASSERT_TRUE(bytes);
  auto png = engine::Image::DecodePng(*bytes, "fallback");
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width, 1);
  EXPECT_EQ(png->At(0, 0)[0], 99);
  EXPECT_EQ(png->At(0, 0)[1], 108);
  EXPECT_EQ(png->At(0, 0)[2], 120);
  EXPECT_EQ(png->At(0, 0)[3], 255);
}

namespace {
// Writes to a log it does not own, so the test declares the log before the machine that holds
// these states.
struct Recorded : State {
  Recorded(std::string id, StateMachine& machine, std::vector<std::string>& log)
      : State(std::move(id), machine), log(log) {}
  void Enter() override { log.push_back("enter " + _id); }
  void Exit() override { log.push_back("exit " + _id); }
  std::vector<std::string>& log;
};
}  // namespace

TEST(PortalStateMachine, ChangesRevertsAndRefusesUnknownStates) {
  std::vector<std::string> log;
  StateMachine machine;
  machine.AddState(std::make_unique<Recorded>("a", machine, log));
  machine.AddState(std::make_unique<Recorded>("b", machine, log));
  // There is no earlier state to go back to yet, so this fails and logs nothing.
  EXPECT_FALSE(machine.RevertToPreviousState());
  EXPECT_TRUE(machine.ChangeState("a"));  // no current state yet: simply entered
  // An unknown start state is ignored, and the current state stays.
  machine.SetStartState("nowhere");
  EXPECT_EQ(machine.CurrentState()->Id(), "a");
  // Changing to the current state succeeds but neither leaves nor enters it: the log holds a
  // single "enter a" before "exit a".
  EXPECT_TRUE(machine.ChangeState("a"));
  EXPECT_TRUE(machine.ChangeState("b"));
  // The name is checked before anything is left, so "exit b" appears only once, from the revert
  // that follows.
  EXPECT_FALSE(machine.ChangeState("c"));
  EXPECT_TRUE(machine.RevertToPreviousState());
  EXPECT_EQ(log, (std::vector<std::string>{"enter a", "exit a", "enter b", "exit b", "enter a"}));
}
