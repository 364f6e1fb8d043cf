#include "engine/render/render_cache.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "render_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

namespace engine::testing {
namespace {

/// A popup over a page, one pixel a unit: a page of a world box and two sprites, a half-black shade over it, and a
/// wheel of translucent and opaque sprites turned at odd angles, with a light drawn over it every frame. The same
/// frames are drawn with the pictures and without; they must be the same.
class Cached : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // A chip whose edge fades out, as a drawn sprite's does.
    WriteKitAtlas([](int x) { return Color(0.1f, 0.9f, 0.2f, x < 3 ? 0.3f * static_cast<float>(x + 1) : 1); });

    Camera* camera = AddCamera(Vec3(0, 0, 0));
    camera->orthographic = true;
    camera->size = kHeight / 2.0f;
    camera->background = Color(0.8f, 0.2f, 0.1f, 1);
    AddBox("page", Vec3(0, 0, 8), Vec3(120, 90, 1), Flat(Color(0.2f, 0.6f, 0.3f, 1), ShaderKind::Sprite));
    badge = AddSprite(nullptr, "badge", "chip", Vec2(12, 12), 0);
    badge->GetNode()->SetPosition(Vec3(60, 40, 0));
    AddSprite(nullptr, "card", "panel", Vec2(40, 30), 1)->GetNode()->SetPosition(Vec3(-50, -35, 0));
    shade = AddSprite(nullptr, "shade", "shade", Vec2(400, 300), 2);
    wheel = world->CreateNode("wheel");
    wheel->SetPosition(Vec3(-10, 0, 0));
    cache = wheel->Add<RenderCache>();
    cache->throughOrder = 5;
    for (int slice = 0; slice < 4; ++slice) {
      SpriteRenderer* face = AddSprite(wheel, "face", slice % 2 ? "panel" : "chip", Vec2(36, 24), 3);
      face->GetNode()->SetLocalPosition(Vec3(slice * 9 - 14, slice * 7 - 10, 0));
      face->GetNode()->SetLocalEulerAngles(Vec3(0, 0, 17.0f + 33.0f * static_cast<float>(slice)));
      face->color = Color(1, 1 - 0.2f * static_cast<float>(slice), 1, 1);
    }
    glow = AddSprite(wheel, "glow", "shade", Vec2(30, 30), 4);
    light = AddSprite(wheel, "light", "chip", Vec2(6, 6), 6);
    light->GetNode()->SetLocalPosition(Vec3(20, 20, 0));
  }

  std::shared_ptr<Sprite> Kit(const char* name) {
    return world->Assets().Load<Sprite>(std::string("sprites/kit.json#") + name);
  }

  SpriteRenderer* AddSprite(Node* parent, const char* name, const char* sprite, const Vec2& size, int order) {
    Node* node = world->CreateNode(name);
    if (parent) node->SetParent(parent);
    auto* renderer = node->Add<SpriteRenderer>();
    renderer->sprite = Kit(sprite);
    renderer->drawMode = SpriteDrawMode::Sliced;
    renderer->size = size;
    renderer->sortingOrder = order;
    return renderer;
  }

  struct Run {
    std::vector<Image> frames;
    std::vector<FrameStats> stats;
  };

  /// `frames` frames, each after `change` of its number.
  Run Draw(int frames, const std::function<void(int)>& change) {
    Run run;
    for (int frame = 0; frame < frames; ++frame) {
      change(frame);
      run.frames.push_back(Frame());
      run.stats.push_back(render->LastFrame());
    }
    return run;
  }

  /// The largest difference of any channel between the frames of two runs, in 255ths.
  static int Difference(const Run& a, const Run& b) {
    int most = 0;
    for (size_t frame = 0; frame < a.frames.size(); ++frame) {
      for (size_t i = 0; i < a.frames[frame].rgba.size(); ++i)
        most = std::max(most, std::abs(a.frames[frame].rgba[i] - b.frames[frame].rgba[i]));
    }
    return most;
  }

  /// The same frames with the pictures and without.
  std::pair<Run, Run> WithAndWithout(int frames, const std::function<void(int)>& change) {
    Run with = Draw(frames, change);
    cache->SetEnabled(false);
    if (backdrop) backdrop->SetEnabled(false);
    Run without = Draw(frames, change);
    return {std::move(with), std::move(without)};
  }

  /// A popup over the popup: a second shade that keeps a copy, with an opaque board over the card and the page
  /// beneath the first shade, shown from frame `from` until `until`. The frames drawn with the pictures and without.
  std::pair<Run, Run> PopupOverThePopup(int frames, int from, int until) {
    backdrop = shade->GetNode()->Add<RenderCache>();
    backdrop->withEarlier = true;
    SpriteRenderer* over = AddSprite(nullptr, "over", "shade", Vec2(400, 300), 7);
    RenderCache* overCopy = over->GetNode()->Add<RenderCache>();
    overCopy->withEarlier = true;
    SpriteRenderer* board = AddSprite(nullptr, "board", "panel", Vec2(64, 56), 8);
    board->GetNode()->SetPosition(Vec3(-44, -30, 0));
    const auto change = [&](int frame) {
      over->GetNode()->SetActive(frame >= from && frame < until);
      board->GetNode()->SetActive(frame >= from && frame < until);
    };
    Run with = Draw(frames, change);
    cache->SetEnabled(false);
    backdrop->SetEnabled(false);
    overCopy->SetEnabled(false);
    Run without = Draw(frames, change);
    return {std::move(with), std::move(without)};
  }

  SpriteRenderer* badge = nullptr;
  SpriteRenderer* shade = nullptr;
  SpriteRenderer* glow = nullptr;
  SpriteRenderer* light = nullptr;
  Node* wheel = nullptr;
  RenderCache* cache = nullptr;
  RenderCache* backdrop = nullptr;
};

// Held still, then lit in turn, then turning, then still again: a picture is taken once it has held still for a
// frame, and a new look at rest at once, one for each of the two looks it flips between; none while it turns, not
// even on a frame on which the turn pauses (as between two steps of the physics), and two frames into its rest after
// it; every frame is as without.
TEST_F(Cached, AGroupIsDrawnFromItsPictureWhileItHoldsStillAndLooksTheSame) {
  const auto change = [&](int frame) {
    light->GetNode()->SetActive(frame % 2 == 0);  // over the picture: never changes it
    glow->GetNode()->SetActive(frame < 4 || frame >= 12 || frame % 4 < 2);
    // Turned by steps from frame 12 to 16, held on 14.
    const int turned = frame < 12 ? 0 : frame < 14 ? frame - 11 : frame < 15 ? 2 : std::min(frame - 12, 4);
    wheel->SetLocalEulerAngles(Vec3(0, 0, 9.0f * static_cast<float>(turned)));
  };
  const auto [with, without] = WithAndWithout(22, change);
  Keep(with.frames[3], "cached.png");
  EXPECT_LE(Difference(with, without), 2);
  struct Expect {
    int frame;
    bool cached;
    int taken;
  };
  // Frame 0 is drawn as usual and frame 1 takes the picture; the glow goes out at 6, which takes that look at once,
  // after which both are kept; the turn's first frame, 12, is taken as a new look too, and from 13 on it is drawn as
  // usual, its pause at 14 too; at rest from 16, 18 takes anew.
  const Expect table[] = {{0, false, 0},  {1, true, 1},   {3, true, 0},   {5, true, 0},  {6, true, 1},   {7, true, 0},
                          {8, true, 0},   {10, true, 0},  {11, true, 0},  {12, true, 1}, {13, false, 0}, {14, false, 0},
                          {15, false, 0}, {16, false, 0}, {17, false, 0}, {18, true, 1}, {21, true, 0}};
  for (const Expect& expect : table) {
    SCOPED_TRACE(expect.frame);
    EXPECT_EQ(with.stats[expect.frame].cachedDraws > 0, expect.cached);
    EXPECT_EQ(with.stats[expect.frame].picturesTaken, expect.taken);
    EXPECT_EQ(without.stats[expect.frame].cachedDraws, 0);
  }
  // Both looks are kept, in pictures of one size.
  EXPECT_GT(with.stats[1].pictureBytes, 0u);
  EXPECT_EQ(with.stats[7].pictureBytes, 2 * with.stats[1].pictureBytes);
  EXPECT_EQ(without.stats[7].pictureBytes, 0u);
}

// A group that keeps one look takes its picture anew at each flip of its lights, in the one texture, and shows it
// until the next; every frame is as without.
TEST_F(Cached, AGroupKeepingOneLookTakesItAnewAtEachFlipInTheSamePicture) {
  cache->looks = 1;
  const auto change = [&](int frame) {
    light->GetNode()->SetActive(frame % 2 == 0);
    glow->GetNode()->SetActive(frame < 4 || frame % 4 < 2);
  };
  const auto [with, without] = WithAndWithout(12, change);
  EXPECT_LE(Difference(with, without), 2);
  // Taken at 1, then at each flip: 6 (off), 8 (on again), 10 (off); shown on every frame from 1.
  const int taken[12] = {0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0};
  for (int frame = 0; frame < 12; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(with.stats[frame].picturesTaken, taken[frame]);
    EXPECT_EQ(with.stats[frame].cachedDraws > 0, frame >= 1);
    if (frame >= 1) {
      EXPECT_EQ(with.stats[frame].pictureBytes, with.stats[1].pictureBytes);
    }
  }
  EXPECT_GT(with.stats[1].pictureBytes, 0u);
}

// A draw of the page that comes between the group's draws and overlaps them keeps the group from its picture.
TEST_F(Cached, AnotherDrawBetweenItsDrawsKeepsTheGroupDrawnAsUsual) {
  SpriteRenderer* between = AddSprite(nullptr, "between", "chip", Vec2(20, 20), 3);
  between->GetNode()->SetPosition(Vec3(-10, 0, 0));
  const auto [with, without] = WithAndWithout(4, [](int) {});
  EXPECT_EQ(with.stats[3].cachedDraws, 0);
  EXPECT_LE(Difference(with, without), 2);
  between->GetNode()->SetPosition(Vec3(60, -40, 0));  // now beside it
  cache->SetEnabled(true);
  const Run apart = Draw(3, [](int) {});
  EXPECT_GT(apart.stats[2].cachedDraws, 0);
}

// Draws of one atlas on either side of a kept picture share a call where the later one lies in a clear corner of the
// picture's rectangle, and not where it lies over the picture's pixels; every frame is as drawn without.
TEST_F(Cached, ADrawPastAPictureJoinsABatchBeforeItWhereThePictureIsClear) {
  SpriteRenderer* before = AddSprite(nullptr, "before", "chip", Vec2(8, 8), 3);
  before->GetNode()->SetPosition(Vec3(80, -40, 0));
  SpriteRenderer* after = AddSprite(nullptr, "after", "chip", Vec2(4, 4), 6);
  light->GetNode()->SetActive(false);  // which the later one would join otherwise
  const auto callsWithTheLaterAt = [&](const Vec3& place) {
    SCOPED_TRACE(place.x);
    after->GetNode()->SetPosition(place);
    const auto [with, without] = WithAndWithout(4, [](int) {});
    EXPECT_LE(Difference(with, without), 2);
    EXPECT_GT(with.stats[3].cachedDraws, 0);
    cache->SetEnabled(true);
    return with.stats[3].drawCalls;
  };
  const int inTheCorner = callsWithTheLaterAt(Vec3(-42, 28, 0));
  const int overTheWheel = callsWithTheLaterAt(Vec3(-10, 0, 0));
  EXPECT_EQ(inTheCorner + 1, overTheWheel);
}

// A shade that keeps what was drawn before it: the page is copied while it holds still, only the rectangle of a
// badge that bobs is drawn again, and a change of the whole page takes the copy anew. Every frame is as without.
TEST_F(Cached, WhatTheShadeLiesOverIsCopiedAndOnlyWhatChangedIsDrawnAgain) {
  cache->SetEnabled(false);
  backdrop = shade->GetNode()->Add<RenderCache>();
  backdrop->withEarlier = true;
  const auto change = [&](int frame) {
    const bool bobbing = frame >= 3 && frame < 8;
    badge->GetNode()->SetPosition(Vec3(60, 40 + static_cast<float>(bobbing ? frame % 3 : 0), 0));
    shade->color = Color(1, 1, 1, frame >= 12 ? 0.8f : 1);
    light->GetNode()->SetActive(frame % 2 == 0);
  };
  const auto [with, without] = WithAndWithout(16, change);
  Keep(with.frames[5], "backdrop.png");
  EXPECT_LE(Difference(with, without), 2);
  struct Expect {
    int frame;
    int cached;
    int taken;
  };
  // Drawn as usual at first, and copied whole on the next frame, which shows the same; then the copy stands in for
  // the page's box, badge and card and the shade; while the badge bobs (4 to 8) its rectangle is drawn again (the box
  // and the shade, which reach into it) and only the card is not; a shade of another tint is copied whole again.
  const Expect table[] = {{0, 0, 0}, {1, 0, 1}, {2, 4, 0},  {3, 4, 0},  {4, 1, 1}, {6, 1, 1},
                          {8, 1, 1}, {9, 4, 0}, {12, 0, 1}, {13, 4, 0}, {15, 4, 0}};
  for (const Expect& expect : table) {
    SCOPED_TRACE(expect.frame);
    EXPECT_EQ(with.stats[expect.frame].cachedDraws, expect.cached);
    EXPECT_EQ(with.stats[expect.frame].picturesTaken, expect.taken);
  }
}

// The copy under the shade leaves out what an opaque board drawn over it hides on every frame, once that has held
// for two frames. While the board is away the frame is drawn as usual, the copy holds all of the view again from
// the second such frame, and leaves the board out again once it is back. Every frame is as drawn without.
TEST_F(Cached, TheCopyUnderTheShadeLeavesOutWhatAnOpaqueBoardOverItHides) {
  cache->SetEnabled(false);
  backdrop = shade->GetNode()->Add<RenderCache>();
  backdrop->withEarlier = true;
  SpriteRenderer* board = AddSprite(nullptr, "board", "panel", Vec2(64, 56), 3);
  board->GetNode()->SetPosition(Vec3(44, -24, 0));
  const auto change = [&](int frame) { board->GetNode()->SetActive(frame < 5 || frame >= 8); };
  const auto [with, without] = WithAndWithout(12, change);
  Keep(with.frames[4], "left_out.png");
  EXPECT_LE(Difference(with, without), 2);
  struct Expect {
    int frame;
    int cached;
    int taken;
  };
  // Drawn as usual at 0, and copied at 1 without the board, once it has held there: one texture, never one of the
  // whole view first; at 5 the board is away and all is drawn (the view under it, which the copy lacks); at 6 the
  // copy takes all of the view again and stands in from 7; at 8 the board is back (the shade, cut around it,
  // changed), and at 9 the copy leaves it out again, laid out from itself: it stands in as it is, and the new one is
  // copied from the view it drew.
  const Expect table[] = {{0, 0, 0}, {1, 0, 1}, {2, 4, 0}, {4, 4, 0}, {5, 0, 1},
                          {6, 0, 1}, {7, 4, 0}, {8, 0, 1}, {9, 4, 1}, {11, 4, 0}};
  for (const Expect& expect : table) {
    SCOPED_TRACE(expect.frame);
    EXPECT_EQ(with.stats[expect.frame].cachedDraws, expect.cached);
    EXPECT_EQ(with.stats[expect.frame].picturesTaken, expect.taken);
  }
}

// A shade that fades in over a page keeps no copy while it fades, and then one texture, laid out once, which it
// keeps: no copy taken whole on each frame of the fade, and none of another size first. Every frame is as drawn
// without.
TEST_F(Cached, AShadeThatFadesInIsCopiedOnceItHoldsStillInOneTexture) {
  cache->SetEnabled(false);
  backdrop = shade->GetNode()->Add<RenderCache>();
  backdrop->withEarlier = true;
  SpriteRenderer* board = AddSprite(nullptr, "board", "panel", Vec2(64, 56), 3);
  board->GetNode()->SetPosition(Vec3(44, -24, 0));
  const auto change = [&](int frame) {
    shade->color = Color(1, 1, 1, std::min(1.0f, 0.2f * static_cast<float>(frame)));
  };
  const auto [with, without] = WithAndWithout(10, change);
  EXPECT_LE(Difference(with, without), 2);
  for (int frame = 0; frame < 10; ++frame) {
    SCOPED_TRACE(frame);
    const FrameStats& stats = with.stats[frame];
    // Faded in at 5, copied at 6 and standing in from 7.
    EXPECT_EQ(stats.picturesTaken, frame == 6 ? 1 : 0);
    EXPECT_EQ(stats.cachedDraws > 0, frame >= 7);
    if (frame < 6) {
      EXPECT_EQ(stats.pictureBytes, 0u);
    } else {
      EXPECT_GT(stats.pictureBytes, 0u);
      EXPECT_EQ(stats.pictureBytes, with.stats[6].pictureBytes);
    }
  }
}

// A popup's text over the shade meets characters that grow the glyph atlas it shares with a text of the page
// beneath: the page's text is laid again at the new coordinates and draws as it did, so the copy stands in all the
// while, and nothing of it is mended or taken again.
TEST_F(Cached, TheCopyStandsInWhileATextBeneathItIsLaidAgainInItsGrownAtlas) {
  // From Debian's fonts-dejavu-core, which the project's package list installs.
  std::ifstream file("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", std::ios::binary);
  ASSERT_TRUE(file);
  WriteFile("fonts/title.ttf", std::string(std::istreambuf_iterator<char>(file), {}));
  const auto font = world->Assets().Load<Font>("fonts/title.ttf");
  ASSERT_TRUE(font);
  const auto addText = [&](const char* value, int order, const Vec3& at) {
    auto* text = world->CreateNode("text")->Add<TextMesh>();
    text->font = font;
    text->text = value;
    text->characterSize = 10;
    text->sortingOrder = order;
    text->GetNode()->SetPosition(at);
    return text;
  };
  addText("Page", 1, Vec3(10, 20, 0));
  TextMesh* amount = addText("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 7, Vec3(0, -20, 0));
  amount->characterSize = 3;
  amount->GetNode()->SetActive(false);
  cache->SetEnabled(false);
  backdrop = shade->GetNode()->Add<RenderCache>();
  backdrop->withEarlier = true;
  const auto change = [&](int frame) { amount->GetNode()->SetActive(frame >= 4); };
  Run with = Draw(8, change);
  EXPECT_GT(font->AtlasGeneration(), 0u);
  backdrop->SetEnabled(false);
  Run without = Draw(8, change);
  EXPECT_LE(Difference(with, without), 2);
  for (int frame = 3; frame < 8; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(with.stats[frame].picturesTaken, 0);
    EXPECT_EQ(with.stats[frame].cachedDraws, with.stats[2].cachedDraws);
  }
}

// What a group's opaque picture hides of the copy under the shade is left out of it too: two tall boards, turned a
// little so that nothing knows them opaque but their picture. When the boards move away the frame is drawn as usual,
// though nothing under the shade changed.
TEST_F(Cached, TheCopyLeavesOutWhatALaterPictureHidesAndIsDrawnWhereItNoLongerDoes) {
  cache->SetEnabled(false);
  backdrop = shade->GetNode()->Add<RenderCache>();
  backdrop->withEarlier = true;
  Node* boards = world->CreateNode("boards");
  boards->Add<RenderCache>();
  for (float x : {-50.0f, 20.0f}) {
    SpriteRenderer* board = AddSprite(boards, "board", "panel", Vec2(44, 150), 3);
    board->GetNode()->SetLocalPosition(Vec3(x, 0, 0));
    board->GetNode()->SetLocalEulerAngles(Vec3(0, 0, 0.5f));
  }
  const auto change = [&](int frame) { boards->SetPosition(Vec3(frame >= 6 ? 12.0f : 0.0f, 0, 0)); };
  const auto [with, without] = WithAndWithout(9, change);
  Keep(with.frames[5], "left_out_by_picture.png");
  EXPECT_LE(Difference(with, without), 2);
  // The boards' picture at 1, and the copy at 2, once what the picture hides has held, without it; at 6 the boards
  // move, their picture is taken at once where they are now, and what the copy lacks where they were is drawn as
  // usual and mended into it; at 7 the copy takes all of the view, and at 8 it leaves out what the picture hides
  // again.
  const int taken[] = {0, 1, 1, 0, 0, 0, 2, 1, 1};
  for (int frame = 0; frame < 9; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(with.stats[frame].picturesTaken, taken[frame]);
  }
}

// A popup over the popup: a second shade with an opaque board over it opens at 4. The first shade's copy stands in
// beneath it meanwhile, untouched by the board, which hides nothing under the first shade; the second shade's copy,
// taken once it has held a frame, then stands in for all beneath it, the first copy with it. Every frame is as drawn
// without either copy.
TEST_F(Cached, APopupOverThePopupIsCopiedOverTheFirstCopyAndLeavesItAsItWas) {
  cache->SetEnabled(false);
  const auto [with, without] = PopupOverThePopup(10, 4, 10);
  Keep(with.frames[7], "copy_over_copy.png");
  EXPECT_LE(Difference(with, without), 2);
  // The first copy at 1, standing in from 2, and still at 4 and 5 beneath the second shade as it opens; the second
  // copy at 5, standing in from 6 for more draws than the first.
  const int taken[] = {0, 1, 0, 0, 0, 1, 0, 0, 0, 0};
  for (int frame = 0; frame < 10; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(with.stats[frame].picturesTaken, taken[frame]);
    if (frame >= 2) {
      EXPECT_GE(with.stats[frame].cachedDraws, with.stats[3].cachedDraws);
    }
  }
  EXPECT_GT(with.stats[7].cachedDraws, with.stats[3].cachedDraws);
  EXPECT_LT(with.stats[7].drawCalls, with.stats[4].drawCalls);
}

// While the second shade's copy stands in for all beneath it, the first shade's copy and the wheel's picture, which it
// holds, are let go: one copy of the view is kept, not three pictures. They are made again as it closes, and stand in
// as before. Every frame is as drawn without any picture.
TEST_F(Cached, PicturesBeneathAStandingCopyGoAndComeBackAsItCloses) {
  const auto [with, without] = PopupOverThePopup(14, 4, 10);
  Keep(with.frames[11], "copy_made_again.png");
  EXPECT_LE(Difference(with, without), 2);
  // The wheel's picture and the first copy at rest by 3; the second copy taken at 5 lets them go, and stands alone
  // from 6 to 9; at 10 both are made again as it closes, and from 11 on all is as at 3.
  const size_t view = static_cast<size_t>(kWidth) * kHeight * 4;
  const size_t atRest = with.stats[3].pictureBytes;
  EXPECT_GT(atRest, 0u);
  for (int frame = 6; frame < 10; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_LE(with.stats[frame].pictureBytes, view);
    EXPECT_EQ(with.stats[frame].pictureBytes, with.stats[6].pictureBytes);
    EXPECT_GT(with.stats[frame].cachedDraws, with.stats[3].cachedDraws);
  }
  EXPECT_EQ(with.stats[10].picturesTaken, 2);
  for (int frame = 11; frame < 14; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(with.stats[frame].pictureBytes, atRest);
    EXPECT_EQ(with.stats[frame].cachedDraws, with.stats[3].cachedDraws);
    EXPECT_EQ(with.stats[frame].picturesTaken, 0);
  }
}

/// A popup over a paused world: a camera that draws a world of boxes with depth, and an interface camera over it,
/// which clears the depth and draws a card, a badge, a half-black shade that keeps what lies under it, and a board and
/// a light over the shade.
class OverTheWorld : public Cached {
 protected:
  static constexpr int kInterface = 5;

  void SetUp() override {
    Cached::SetUp();
    cache->SetEnabled(false);
    Camera* interface = world->Find("Camera")->Get<Camera>();
    interface->depth = 1;
    interface->clear = ClearMode::Depth;
    interface->testsEarlierDepth = false;
    interface->cullingMask = LayerMask::Of(kInterface);
    // All drawn so far is the interface's.
    std::vector<SpriteRenderer*> sprites;
    world->FindAll(sprites, true);
    for (SpriteRenderer* sprite : sprites) sprite->GetNode()->SetLayer(kInterface);
    world->Find("page")->SetActive(false);
    wheel->SetActive(false);
    Camera* view = AddCamera(Vec3(0, 0, -10));
    view->background = Color(0.3f, 0.5f, 0.9f, 1);
    view->cullingMask.bits = ~(1u << kInterface);
    // The far box lies behind the near one, which only the depth test shows.
    AddBox("far", Vec3(0.5f, 0, 5), Vec3(6, 6, 1), Flat(Color(0.2f, 0.8f, 0.2f, 1), ShaderKind::Lit));
    near = AddBox("near", Vec3(-1, 0, 0), Vec3(2, 2, 2), Flat(Color(0.9f, 0.3f, 0.2f, 1), ShaderKind::Lit));
    board = AddSprite(nullptr, "board", "panel", Vec2(64, 56), 3);
    board->GetNode()->SetPosition(Vec3(30, -20, 0));
    board->GetNode()->SetLayer(kInterface);
    backdrop = shade->GetNode()->Add<RenderCache>();
    backdrop->withEarlier = true;
  }

  MeshRenderer* near = nullptr;
  SpriteRenderer* board = nullptr;
};

// While nothing beneath the shade changes, its copy stands in for the world's camera too, which is then not drawn at
// all; a box of the world that moves, or the badge under the shade, has the frame drawn as usual (the world's camera
// with it), and the copy stands in for it again once all holds still. Every frame is as drawn without the copy.
TEST_F(OverTheWorld, TheCopyStandsInForTheWorldsCameraOnlyWhileNothingBeneathItChanges) {
  const auto change = [&](int frame) {
    near->GetNode()->SetPosition(Vec3(frame >= 4 ? -0.5f : -1.0f, 0, 0));
    badge->GetNode()->SetPosition(Vec3(60, frame >= 8 ? 42.0f : 40.0f, 0));
    light->GetNode()->SetActive(frame % 2 == 0);  // over the shade: changes nothing beneath it
  };
  const auto [with, without] = WithAndWithout(13, change);
  Keep(with.frames[3], "over_the_world.png");
  EXPECT_LE(Difference(with, without), 2);
  struct Expect {
    int frame;
    bool stoodIn;
    int taken;
  };
  // Drawn as usual at 0, and copied whole at 1 without the board; standing in from 2, for the world's camera too, as
  // it holds all that was drawn on the frame before; the box moves at 4 (the world is drawn and copied anew), and the
  // copy stands in for it all from 5; the badge moves at 8, where only its rectangle is drawn again, the world with
  // it, and the copy stands in at 9 and for the world from 10, as it did on the frame before.
  const Expect table[] = {{0, false, 0}, {1, false, 1}, {2, true, 0},  {3, true, 0},  {4, false, 1}, {5, true, 0},
                          {6, true, 0},  {7, true, 0},  {8, false, 1}, {9, false, 0}, {10, true, 0}, {12, true, 0}};
  for (const Expect& expect : table) {
    SCOPED_TRACE(expect.frame);
    EXPECT_EQ(with.stats[expect.frame].camerasStoodInFor, expect.stoodIn ? 1 : 0);
    EXPECT_EQ(with.stats[expect.frame].picturesTaken, expect.taken);
    if (expect.stoodIn) {
      EXPECT_LT(with.stats[expect.frame].drawCalls, without.stats[expect.frame].drawCalls);
    }
    EXPECT_EQ(without.stats[expect.frame].camerasStoodInFor, 0);
  }
}

// A badge that bobs under the shade frame after frame has the copy mended on each frame, with the world's camera
// drawn within the mended rectangle alone (and a margin, from the second such frame); where the badge jumps beyond
// that, the frame is drawn again whole. Every frame is as drawn without the copy.
TEST_F(OverTheWorld, WhileTheCopyIsMendedFrameAfterFrameTheWorldIsDrawnOnlyWhereItIsMended) {
  const auto change = [&](int frame) {
    const float bob = frame >= 5 && frame < 9 ? static_cast<float>(frame % 2 + 1) : 0;
    badge->GetNode()->SetPosition(frame >= 9 ? Vec3(-60, 20 + static_cast<float>(std::max(0, frame - 11)), 0)
                                             : Vec3(60, 40 + bob, 0));
    shade->SetEnabled(frame != 13);
    light->GetNode()->SetActive(frame % 2 == 0);
  };
  const auto [with, without] = WithAndWithout(14, change);
  Keep(with.frames[6], "mended_over_the_world.png");
  EXPECT_LE(Difference(with, without), 2);
  // Standing in for the world from 3; the badge moves from 5 to 8: at 5 the copy was to stand in, so the frame is
  // drawn again with the world within the badge's rectangle, and from 6 the world is drawn within the rectangle of
  // the frame before and its margin. At 9 the badge jumps across the page, beyond that: all is drawn, and the copy is
  // mended there; at 10 nothing moves and the copy stands in for all but the world, drawn within that rectangle,
  // and at 11 for the world too. At 12 the badge moves on a little; at 13 once more, while the shade is not drawn, so
  // that nothing of the copy covers the world: it is drawn whole.
  const int within[] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 1, 0, 1, 0};
  for (int frame = 0; frame < 14; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(with.stats[frame].camerasDrawnWithin, within[frame]);
    EXPECT_EQ(without.stats[frame].camerasDrawnWithin, 0);
  }
  EXPECT_EQ(with.stats[3].camerasStoodInFor, 1);
  EXPECT_EQ(with.stats[11].camerasStoodInFor, 1);
}

// A popup's own atlas leaves the GPU half a second after it closes, not a minute later, while the page's atlases
// stay: the one drawn all along, and one drawn from the copy under the shade while the popup was open, which is not
// decoded again as the page comes back. Opened again, the popup looks as it did.
TEST_F(Cached, APopupsOwnAtlasLeavesTheGpuSoonAfterItClosesAndThePagesStay) {
  const auto onePicture = [&](const char* name, const Color& color) {
    Image image(16, 16);
    for (int y = 0; y < 16; ++y) {
      // Not one flat colour, which a sprite would draw without its texture.
      for (int x = 0; x < 16; ++x)
        image.SetPixel(x, y, x % 2 ? color : Color(color.r / 2, color.g / 2, color.b / 2, 1));
    }
    WriteFile(std::string("sprites/") + name + ".png", image.EncodePng());
    WriteFile(
        std::string("sprites/") + name + ".json",
        std::string(R"({"image": ")") + name +
            R"(.png", "pixelsPerUnit": 1, "sprites": [{"name": "it", "x": 0, "y": 0, "width": 16, "height": 16}]})");
  };
  onePicture("prize", Color(1, 0.6f, 0.1f, 1));
  onePicture("poster", Color(0.2f, 0.3f, 0.9f, 1));
  SpriteRenderer* coin = AddSprite(wheel, "coin", "chip", Vec2(16, 16), 3);
  coin->sprite = world->Assets().Load<Sprite>("sprites/prize.json#it");
  SpriteRenderer* poster = AddSprite(nullptr, "poster", "chip", Vec2(16, 16), 1);
  poster->sprite = world->Assets().Load<Sprite>("sprites/poster.json#it");
  poster->GetNode()->SetPosition(Vec3(-60, 40, 0));
  ASSERT_TRUE(coin->sprite && poster->sprite);
  const auto posterPixel = [&](const Image& frame) { return frame.Pixel(kWidth / 2 - 60, kHeight / 2 - 40); };
  Node* popup = world->CreateNode("popup");
  shade->GetNode()->SetParent(popup);
  wheel->SetParent(popup);
  backdrop = shade->GetNode()->Add<RenderCache>();
  backdrop->withEarlier = true;
  popup->SetActive(false);
  const Color page = posterPixel(Frame());

  popup->SetActive(true);
  Image open;
  for (int frame = 0; frame < 40; ++frame) open = Frame();
  ASSERT_GT(render->LastFrame().cachedDraws, 0);
  const std::shared_ptr<Texture> popupAtlas = coin->sprite->texture;
  ASSERT_TRUE(popupAtlas->OnGpu());
  // Were the poster sent again, it would show this.
  onePicture("poster", Color(0.9f, 0.1f, 0.1f, 1));

  popup->SetActive(false);
  EXPECT_EQ(posterPixel(Frame()), page);
  for (int frame = 0; frame < 40; ++frame) Frame();
  EXPECT_FALSE(popupAtlas->OnGpu());
  EXPECT_TRUE(badge->sprite->texture->OnGpu());
  EXPECT_TRUE(poster->sprite->texture->OnGpu());
  EXPECT_EQ(posterPixel(Frame()), page);

  popup->SetActive(true);
  Image again;
  for (int frame = 0; frame < 4; ++frame) again = Frame();
  EXPECT_TRUE(popupAtlas->OnGpu());
  int most = 0;
  for (size_t i = 0; i < open.rgba.size(); ++i) most = std::max(most, std::abs(open.rgba[i] - again.rgba[i]));
  EXPECT_EQ(most, 0);
}

}  // namespace
}  // namespace engine::testing
