/*
 * Drives the legacy text, popup, button and scroller classes directly and checks the numbers they
 * report. The text cases share a small two-page font built in SetUp; the others build what they
 * need on the fixture's world. Where overlays are made by hand, their batch comes from the
 * overlays layer after the manager exists. Touches go through the input system and are heard
 * during a world step, while texts, popups and scrollers are called and checked without one.
 */
#include "game/ui/legacy/bitmap_font.h"
#include "game/ui/legacy/bitmap_font_text.h"
#include "game/ui/legacy/button.h"
#include "game/ui/legacy/overlay.h"
#include "game/ui/legacy/popup.h"
#include "game/ui/legacy/scroller.h"
#include "legacy_fixture.h"

namespace legacy_testing {
namespace {

using KVX::UI::BitmapFontText;
using KVX::UI::Button;
using KVX::UI::Overlay;
using KVX::UI::PopupsHolder;
using KVX::UI::Rect;
using KVX::UI::Scroller;

const engine::Color kWhite{1, 1, 1, 1};

/// 'A' (10 wide) on the first page, 'B' (8 wide) on the second, "AB" kerned by −2; lines 12 high.
class LegacyFontTest : public LegacyTest {
 protected:
  void SetUp() override {
    Manager();
    font = world->CreateNode("Font")->Add<BitmapFont>();
    font->fontName = "plain";
    font->lineHeight = 12;
    font->pages = {Texture(), Texture()};
    // The last two numbers of an entry are its page index and how far it moves the pen; here the
    // advance equals the glyph's width.
    font->chars = {
        {'A', {0, 0, 10, 12}, {0, 0}, 0, 10}, {'B', {0, 0, 8, 12}, {0, 0}, 1, 8}, {' ', {20, 0, 4, 12}, {0, 0}, 0, 4}};
    font->kernings = {{'A', 'B', -2}};
    font->Initialize();
    text.Font(font);
  }
  BitmapFont* font = nullptr;
  BitmapFontText text;
};

// Overlays are reused by index when the text changes. Each page is a texture of its own, so the
// reused overlay must change its batch along with its image rectangle, or B's rectangle would be
// cut out of A's page.
TEST_F(LegacyFontTest, AReusedOverlayMovesToThePageOfItsNewGlyph) {
  text.Text("A");
  ASSERT_EQ(text.Overlays().size(), 1u);
  EXPECT_EQ(text.Overlays()[0]->Batch()->Image(), font->pages[0]);
  text.Text("B");
  EXPECT_EQ(text.Overlays()[0]->Batch()->Image(), font->pages[1]);
  EXPECT_EQ(text.Overlays()[0]->ImageRect(), (Rect{0, 0, 8, 12}));
}

// Kerning is switched off partway through and stays off, so the later widths are plain sums of
// advances.
TEST_F(LegacyFontTest, KerningMissingGlyphsAndShorterTextsPlaceWhatTheFontHas) {
  text.Text("AB");
  EXPECT_EQ(text.GetCharacterRect(1).x, 8);  // 10 − 2
  text.UseKerning(false);
  EXPECT_EQ(text.GetCharacterRect(1).x, 10);

  // A character the font lacks draws nothing and keeps the pen where it was.
  text.Text("A?B");
  // 10 + 8: the missing glyph adds no width, yet it keeps its place in the list, so B is character
  // 2 and overlay 1 is there but hidden.
  EXPECT_EQ(text.TextSize().x, 18);
  EXPECT_FALSE(text.Overlays()[1]->Visibility());
  EXPECT_EQ(text.GetCharacterRect(2).x, 10);

  // A shorter text hides the surplus overlays and keeps them for the next longer one, so the count
  // stays at 3.
  text.Text("A");
  ASSERT_EQ(text.Overlays().size(), 3u);
  EXPECT_TRUE(text.Overlays()[0]->Visibility());
  EXPECT_FALSE(text.Overlays()[2]->Visibility());
  EXPECT_TRUE(world.errors.empty());
}

// Each pair holds the index just past the line, its break character included, and the line's
// width. The returned width is the larger of the limit and the widest line: 100 for two lines of
// 10, but 30 for a word too long for 25.
TEST_F(LegacyFontTest, WrappingBreaksAtLineFeedsAndSpacesButNeverInsideAWord) {
  std::vector<std::pair<int, float>> lines;
  EXPECT_EQ(font->GetMultilineTextSize("A\nA", 100, lines), engine::Vec2(100, 24));
  EXPECT_EQ(lines, (std::vector<std::pair<int, float>>{{2, 10}, {3, 10}}));
  EXPECT_EQ(font->GetMultilineTextSize("AAA", 25, lines), engine::Vec2(30, 12));
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_EQ(font->GetMultilineTextSize("AA AA", 25, lines).y, 24);
  // The whole text would be 20 + 4 + 20 = 44 wide, so it breaks after the space and the second
  // line starts at index 3.
  EXPECT_EQ(lines.front().first, 3);

  text.ScreenRect({0, 0, 100, 40});
  text.Align(BitmapFontText::TextAlign::MiddleCenter);
  text.Text("AAAA");  // 40 x 12
  // Half of what is left over on each axis: (100 − 40) / 2 = 30 and (40 − 12) / 2 = 14.
  EXPECT_EQ(text.Position(), engine::Vec2(30, 14));
}

TEST_F(LegacyTest, PushingAnUnknownPopupChangesNothingAndTheShownOneCanStillBePopped) {
  PopupsHolder holder;
  holder.CreatePopup("A");
  holder.Push("A");
  holder.Push("Missing");
  ASSERT_NE(holder.FrontPopup(), nullptr);
  EXPECT_EQ(holder.FrontPopup()->Name(), "A");
  EXPECT_TRUE(holder.FrontPopup()->IsVisible());
  // The size counts the popup in front as well: 1 while A is shown, 0 once it is popped.
  EXPECT_EQ(holder.StackSize(), 1u);
  holder.Pop();
  EXPECT_EQ(holder.FrontPopup(), nullptr);
  EXPECT_EQ(holder.StackSize(), 0u);
}

TEST_F(LegacyTest, PopupStacksSkipDestroyedEntriesAndRemoveKeepsTheOrder) {
  PopupsHolder holder;
  for (const char* name : {"A", "B", "C"}) holder.CreatePopup(name);
  holder.Push("A");
  holder.Push("B");
  holder.DestroyPopup("A");
  // Popping B would bring A forward, but A was destroyed while it waited, so its entry is passed
  // over and nothing is in front.
  holder.Pop();
  EXPECT_EQ(holder.FrontPopup(), nullptr);

  // The same popup may be stacked more than once. B, C, B without C leaves B, B, so one pop still
  // has a B to show, and it must be visible although that very popup was just popped.
  holder.Push("B");
  holder.Push("C");
  holder.Push("B");
  holder.Remove("C");
  EXPECT_EQ(holder.FrontPopup()->Name(), "B");
  holder.Pop();
  EXPECT_EQ(holder.FrontPopup()->Name(), "B");
  EXPECT_TRUE(holder.FrontPopup()->IsVisible());
}

TEST_F(LegacyTest, TouchesPressAndReleaseButtonsAndADisabledOneFiresNothing) {
  Manager();
  OverlaysBatch* batch = layer->AddBatch(8, Texture(), engine::Mat4(1));
  auto up = std::make_shared<Overlay>(batch, engine::Mat4(1), Rect{100, 100, 200, 80}, Rect{0, 0, 8, 8}, kWhite);
  auto down = std::make_shared<Overlay>(batch, engine::Mat4(1), Rect{100, 100, 200, 80}, Rect{8, 0, 8, 8}, kWhite);
  auto button = manager->AddButton(up, nullptr, down, nullptr);
  std::vector<std::string> heard;
  button->onPressed = [&] { heard.push_back("pressed"); };
  button->onRelease = [&] { heard.push_back("released"); };
  button->onReleaseOutside = [&] { heard.push_back("outside"); };
  world.Step();

  Tap({150, 140});
  input->PressTouch(0, input->FromTopLeft({150, 140}));
  world.Step();
  EXPECT_TRUE(down->Visibility());
  EXPECT_FALSE(up->Visibility());
  // The release falls outside the 200 x 80 button at (100, 100), so it is heard as outside and not
  // as released. The tap at (50, 50) that follows starts off the button and adds nothing.
  input->ReleaseTouch(0, input->FromTopLeft({600, 400}));
  world.Step();
  Tap({50, 50});
  EXPECT_EQ(heard, (std::vector<std::string>{"pressed", "released", "pressed", "outside"}));
  EXPECT_EQ(button->State(), Button::StateType::Normal);

  manager->DisableAllButtons();
  heard.clear();
  Tap({150, 140});
  EXPECT_TRUE(heard.empty());

  // A hidden button set to any state ends in Normal and shows nothing.
  button->State(Button::StateType::Normal);
  button->Visibility(false);
  button->State(Button::StateType::Pressed);
  EXPECT_EQ(button->State(), Button::StateType::Normal);
  EXPECT_FALSE(up->Visibility());
  EXPECT_FALSE(down->Visibility());
}

TEST_F(LegacyTest, AScrollerStretchesPastItsContentWhileDraggedAndSpringsBack) {
  Manager();
  OverlaysBatch* batch = layer->AddBatch(8, Texture(), engine::Mat4(1));
  Scroller list("list", {0, 0, 100, 100});
  list.ScrollX(false);
  list.AddElement("content",
                  std::make_shared<Overlay>(batch, engine::Mat4(1), Rect{0, 0, 100, 300}, Rect{0, 0, 8, 8}, kWhite));
  // The components are the lowest x and y, then the highest x and y. Content 300 high in a window
  // of 100 can move up by 200; the extra range adds one window height at both ends.
  EXPECT_EQ(list.OffsetRect(), engine::Vec4(0, -200, 0, 0));
  EXPECT_EQ(list.OffsetRectExtra(), engine::Vec4(0, -300, 0, 100));

  list.Offset({40, 150});
  // The x part is dropped because x scrolling is off, and 150 is held at the extra range's upper
  // end of 100.
  EXPECT_EQ(list.Offset(), engine::Vec2(0, 100));
  list.OffsetVelocity({0, 5000});
  EXPECT_EQ(list.OffsetVelocity().y, 1000);
  list.OffsetVelocity({0, 0});
  list.Update(0, false);  // no time: no spring
  EXPECT_EQ(list.PrevSpringForce(), engine::Vec2(0));
  // Half a second of released frames: the spring must bring the offset more than halfway back
  // without swinging past the rest position at 0.
  for (int i = 0; i < 30; ++i) list.Update(1.0f / 60, false);
  EXPECT_LT(list.Offset().y, 50);
  EXPECT_GE(list.Offset().y, 0);
}

TEST_F(LegacyTest, AScrollerWithoutContentRestsAndShortContentAlignsToTheTop) {
  Manager();
  OverlaysBatch* batch = layer->AddBatch(8, Texture(), engine::Mat4(1));
  Scroller empty("empty", {0, 0, 100, 100});
  empty.OffsetVelocity({300, 300});
  for (int i = 0; i < 10; ++i) empty.Update(1.0f / 60, false);
  EXPECT_EQ(empty.Offset(), engine::Vec2(0));

  Scroller shortList("short", {0, 0, 100, 100});
  shortList.AddElement(
      "item", std::make_shared<Overlay>(batch, engine::Mat4(1), Rect{0, 20, 100, 50}, Rect{0, 0, 8, 8}, kWhite));
  // Content shorter than the window has one resting offset, so both ends of the range meet. It is
  // −20 because the item starts at y = 20 and has to move up to the window's top.
  EXPECT_EQ(shortList.OffsetRect().y, shortList.OffsetRect().w);
  EXPECT_EQ(shortList.OffsetRect().w, -20);
}

TEST_F(LegacyTest, WithDampingTheVelocityFallsToAFifthEachSecondAndThenStops) {
  Scroller list("free", {0, 0, 100, 100});
  list.OffsetVelocity({0, 500});
  list.Update(1, true);  // held: no spring
  EXPECT_NEAR(list.OffsetVelocity().y, 100, 1e-3);
  list.OffsetVelocity({0, 0.9f});
  // Damping alone would leave about 0.89 after a hundredth of a second, so the zero comes from a
  // cutoff for small speeds.
  list.Update(0.01f, true);
  EXPECT_EQ(list.OffsetVelocity(), engine::Vec2(0));
}

}  // namespace
}  // namespace legacy_testing
