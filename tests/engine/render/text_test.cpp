#include "engine/render/text_mesh.h"
#include "render_fixture.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace engine::testing {
namespace {

// From Debian's fonts-dejavu-core, which the project's package list installs.
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class Text : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    std::ifstream file(kSystemFont, std::ios::binary);
    ASSERT_TRUE(file) << kSystemFont;
    WriteFile("fonts/title.ttf", std::string(std::istreambuf_iterator<char>(file), {}));
    font = world->Assets().Load<Font>("fonts/title.ttf");
    ASSERT_TRUE(font);
  }

  TextMesh* AddText(const char* value, float size, bool active = true) {
    Node* node = world->CreateNode("Text");
    node->SetActive(active);
    auto* text = node->Add<TextMesh>();
    text->font = font;
    text->text = value;
    text->characterSize = size;
    return text;
  }

  std::shared_ptr<Font> font;
};

TEST_F(Text, BoundsAreRightAtOnceAndLinearInSizeAndScaleEvenWhenInactive) {
  TextMesh* text = AddText("Hello", 10, false);
  const Bounds small = text->Bounds();
  // One em is the character size; a line is ascent plus descent tall.
  EXPECT_NEAR(small.Size().y, 10 * (font->Ascent() + font->Descent()), 1e-3);
  EXPECT_GT(small.Size().x, 20);
  EXPECT_NEAR(small.Center().x, 0, 1e-3);  // centred by default

  text->characterSize = 30;
  EXPECT_NEAR(text->Bounds().Size().x, 3 * small.Size().x, 1e-3);
  text->GetNode()->SetLocalScale(Vec3(2, 2, 2));
  EXPECT_NEAR(text->Bounds().Size().y, 6 * small.Size().y, 1e-3);

  text->text = "Hello Hello";
  EXPECT_GT(text->Bounds().Size().x, 12 * small.Size().x);
  text->text = "Hello\nHello";
  EXPECT_EQ(text->LineCount(), 2);
  EXPECT_NEAR(text->LocalBounds().Size().x, 3 * small.Size().x, 1e-3);
}

TEST_F(Text, AnchorsPlaceTheBoxAndWrappingBreaksAtSpaces) {
  TextMesh* text = AddText("ab cd ef", 1);
  text->anchor = TextAnchor::UpperLeft;
  Bounds box = text->LocalBounds();
  EXPECT_NEAR(box.min.x, 0, 1e-4);
  EXPECT_NEAR(box.max.y, 0, 1e-4);
  const float oneLine = box.Size().x;
  text->anchor = TextAnchor::LowerRight;
  box = text->LocalBounds();
  EXPECT_NEAR(box.max.x, 0, 1e-4);
  EXPECT_NEAR(box.min.y, 0, 1e-4);

  text->wrapWidth = oneLine * 0.7f;
  EXPECT_EQ(text->LineCount(), 2);
  EXPECT_LE(text->LocalBounds().Size().x, oneLine * 0.7f);
  text->wrapWidth = 0;
  text->text = "<color=#ff0000>ab</color> cd ef";
  EXPECT_NEAR(text->LocalBounds().Size().x, oneLine, 1e-4);  // the tags take no room
}

TEST_F(Text, GlyphsDrawInTheirColourWithAnOutline) {
  AddCamera(Vec3(0, 0, -10))->background = Color(0, 0, 0.5f);
  TextMesh* text = AddText("I", 9);
  text->color = Color(1, 1, 0);
  text->outlineColor = Color(1, 0, 0);
  text->outlineWidth = 0.08f;
  const Image image = Frame();
  Keep(image, "text.png");
  const int cy = kHeight / 2;
  EXPECT_TRUE(Near(image.Pixel(kWidth / 2, cy), Color(1, 1, 0)));
  // Walking right from the stem's middle: yellow face, then red outline, then the background.
  bool sawOutline = false;
  for (int x = kWidth / 2; x < kWidth / 2 + 30; ++x) sawOutline |= Near(image.Pixel(x, cy), Color(1, 0, 0), 0.15f);
  EXPECT_TRUE(sawOutline);
  EXPECT_TRUE(Near(image.Pixel(kWidth / 2 + 40, cy), Color(0, 0, 0.5f)));
}

TEST_F(Text, TextsLookTheSameWhileTheGlyphAtlasGrowsUnderThem) {
  AddCamera(Vec3(0, 0, -10))->background = Color(0, 0, 0.5f);
  TextMesh* first = AddText("I", 9);
  first->outlineWidth = 0.08f;
  const Image alone = Frame();
  const IVec2 small(font->Atlas()->Width(), font->Atlas()->Height());
  EXPECT_LT(small.x * small.y, Font::kAtlasMaxSize * Font::kAtlasMaxSize);

  // Laid after the first text in the same frame, the alphabet outgrows the atlas as the first text waits to draw.
  TextMesh* alphabet = AddText("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", 0.2f);
  alphabet->GetNode()->SetPosition(Vec3(0, -5, 0));
  const Image growing = Frame();
  EXPECT_GT(font->Atlas()->Width() * font->Atlas()->Height(), small.x * small.y);
  const Image grown = Frame();
  first->GetNode()->SetActive(false);
  const Image alphabetAlone = Frame();

  const Color background = alphabetAlone.Pixel(0, 0);
  int compared = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (!Near(alphabetAlone.Pixel(x, y), background, 0.01f)) continue;
      ++compared;
      ASSERT_TRUE(Near(growing.Pixel(x, y), alone.Pixel(x, y), 0.01f)) << "as it grows, at " << x << "," << y;
      ASSERT_TRUE(Near(grown.Pixel(x, y), alone.Pixel(x, y), 0.01f)) << "once grown, at " << x << "," << y;
    }
  }
  EXPECT_GT(compared, kWidth * kHeight / 2);
}

TEST_F(Text, GlyphsPackApartUpToTheLargestAtlas) {
  // Latin, Greek and Cyrillic: more glyphs than the largest atlas holds.
  std::vector<const Font::Glyph*> placed;
  int missed = 0;
  for (char32_t character = 0x21; character < 0x500 && missed < 20; ++character) {
    const Font::Glyph& glyph = font->Rasterized(character);
    if (glyph.visible) placed.push_back(&glyph);
    const bool largest =
        font->Atlas()->Width() == Font::kAtlasMaxSize && font->Atlas()->Height() == Font::kAtlasMaxSize;
    missed = largest && !glyph.visible ? missed + 1 : 0;
  }
  EXPECT_EQ(font->Atlas()->Width(), Font::kAtlasMaxSize);
  EXPECT_EQ(font->Atlas()->Height(), Font::kAtlasMaxSize);
  ASSERT_GT(placed.size(), 250u);
  const Vec2 atlasSize(Font::kAtlasMaxSize);
  for (size_t i = 0; i < placed.size(); ++i) {
    const Font::Glyph& a = *placed[i];
    // The texture coordinates follow the growths; a pixel apart from the edge.
    EXPECT_EQ(a.uvMax * atlasSize, Vec2(a.atlasCorner.x + a.atlasSize.x, a.atlasCorner.y));
    EXPECT_GE(a.atlasCorner.x, 1);
    EXPECT_GE(a.atlasCorner.y, 1);
    EXPECT_LT(a.atlasCorner.x + a.atlasSize.x, Font::kAtlasMaxSize);
    EXPECT_LT(a.atlasCorner.y + a.atlasSize.y, Font::kAtlasMaxSize);
    for (size_t k = i + 1; k < placed.size(); ++k) {
      const Font::Glyph& b = *placed[k];
      const bool apart =
          a.atlasCorner.x + a.atlasSize.x < b.atlasCorner.x || b.atlasCorner.x + b.atlasSize.x < a.atlasCorner.x ||
          a.atlasCorner.y + a.atlasSize.y < b.atlasCorner.y || b.atlasCorner.y + b.atlasSize.y < a.atlasCorner.y;
      ASSERT_TRUE(apart) << "glyphs " << i << " and " << k << " overlap";
    }
  }
}

}  // namespace
}  // namespace engine::testing
