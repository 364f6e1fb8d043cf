#include "engine/render/gl.h"
#include "engine/render/text_mesh.h"
#include "render_fixture.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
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

/// An atlas's texels as its GPU copy holds them, read back through a framebuffer, rows as stored.
struct Texels {
  explicit Texels(Texture& atlas) : width(atlas.Width()), values(static_cast<size_t>(atlas.Width()) * atlas.Height()) {
    const GLuint texture = atlas.GpuHandle();
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    std::vector<uint8_t> rgba(values.size() * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, atlas.Width(), atlas.Height(), GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    glDeleteFramebuffers(1, &framebuffer);
    for (size_t i = 0; i < values.size(); ++i) values[i] = rgba[i * 4];
  }
  uint8_t At(int x, int y) const { return values[static_cast<size_t>(y) * width + x]; }

  int width;
  std::vector<uint8_t> values;
};

/// Whether the glyph's field, and the gap of a texel round it, read the same in both atlases.
::testing::AssertionResult SameGlyph(const Font::Glyph& glyph, const Texels& expected, const Texels& actual) {
  const IVec2 low = glyph.atlasCorner - 1, high = glyph.atlasCorner + glyph.atlasSize + 1;
  for (int y = low.y; y < high.y; ++y) {
    for (int x = low.x; x < high.x; ++x) {
      if (expected.At(x, y) != actual.At(x, y)) {
        return ::testing::AssertionFailure()
               << "at " << x << "," << y << ": " << int(actual.At(x, y)) << ", expected " << int(expected.At(x, y));
      }
    }
  }
  return ::testing::AssertionSuccess();
}

/// Whether some of the glyph's field lies well inside its outline, where the distance reads 128.
bool Drawn(const Font::Glyph& glyph, const Texels& texels) {
  uint8_t most = 0;
  for (int y = 0; y < glyph.atlasSize.y; ++y) {
    for (int x = 0; x < glyph.atlasSize.x; ++x) {
      most = std::max(most, texels.At(glyph.atlasCorner.x + x, glyph.atlasCorner.y + y));
    }
  }
  return most > 160;
}

/// Fonts and contexts made by the test itself, each context made after the one before has gone.
class GlyphAtlas : public ::testing::Test {
 protected:
  static std::shared_ptr<Font> Open() {
    auto font = Font::FromFile(kSystemFont, "bold");
    return font ? std::move(font.Value()) : nullptr;
  }
  static std::unique_ptr<GraphicsContext> MakeContext() {
    auto made = GraphicsContext::CreateOffscreen(16, 16);
    return made ? std::move(made.Value()) : nullptr;
  }
  static void Rasterize(Font& font, std::u32string_view characters) {
    for (char32_t character : characters) font.Rasterized(character);
  }
  /// Rasterizes characters from `first` on until the atlas has grown; returns the next one.
  static char32_t RasterizeUntilGrown(Font& font, char32_t first) {
    const uint32_t generation = font.AtlasGeneration();
    while (font.AtlasGeneration() == generation) font.Rasterized(first++);
    return first;
  }
};

TEST_F(GlyphAtlas, GlyphsRasterizedWithoutAContextGoToTheGpuAtItsNextUpload) {
  ASSERT_FALSE(gl::HasContext());
  const std::shared_ptr<Font> early = Open();
  ASSERT_TRUE(early);
  Rasterize(*early, U"HI");
  const auto context = MakeContext();
  ASSERT_TRUE(context);
  // The same glyphs, each sent as it comes.
  const std::shared_ptr<Font> late = Open();
  late->Rasterized(U'H');
  late->Atlas()->Prepare();
  late->Rasterized(U'I');

  const Texels texels(*early->Atlas());
  EXPECT_EQ(texels.values, Texels(*late->Atlas()).values);
  const Font::Glyph& stem = early->Rasterized(U'I');
  EXPECT_GT(texels.At(stem.atlasCorner.x + stem.atlasSize.x / 2, stem.atlasCorner.y + stem.atlasSize.y / 2), 160);
  EXPECT_EQ(texels.At(stem.atlasCorner.x - 1, stem.atlasCorner.y + stem.atlasSize.y / 2), 0);
  EXPECT_FALSE(early->Atlas()->HoldsPixels());
}

TEST_F(GlyphAtlas, AGrownAtlasHoldsEveryGlyphWhereItLay) {
  const auto context = MakeContext();
  ASSERT_TRUE(context);
  const std::shared_ptr<Font> font = Open();
  Rasterize(*font, U"ABCDE");
  font->Atlas()->Prepare();
  Rasterize(*font, U"FGH");  // still waiting to go as the atlas is outgrown
  const std::shared_ptr<Texture> first = font->Atlas();
  const uint32_t generation = font->AtlasGeneration();
  // Twice before the grown atlas is sent: the second growth starts from the first atlas's copy too.
  const char32_t afterFirst = RasterizeUntilGrown(*font, U'I');
  const std::shared_ptr<Texture> second = font->Atlas();
  const char32_t afterSecond = RasterizeUntilGrown(*font, afterFirst);
  ASSERT_EQ(font->AtlasGeneration(), generation + 2);

  const Texels grown(*font->Atlas());
  const Texels fromFirst(*first), fromSecond(*second);
  for (char32_t character = U'A'; character < afterSecond; ++character) {
    const Font::Glyph& glyph = font->Rasterized(character);
    if (!glyph.visible) continue;
    EXPECT_TRUE(Drawn(glyph, grown)) << char(character);
    if (character < U'I') {
      EXPECT_TRUE(SameGlyph(glyph, fromFirst, grown)) << char(character);
    }
    if (character < afterFirst) {
      EXPECT_TRUE(SameGlyph(glyph, fromSecond, grown)) << char(character);
    }
  }
}

TEST_F(GlyphAtlas, AContextMadeAgainHasTheGlyphsDrawnAgainWhereTheyLay) {
  const std::shared_ptr<Font> font = Open();
  std::optional<Texels> drawn;
  {
    const auto context = MakeContext();
    ASSERT_TRUE(context);
    Rasterize(*font, U"Hello");
    drawn.emplace(*font->Atlas());
  }
  char32_t next = 0;
  {
    const auto context = MakeContext();
    EXPECT_EQ(Texels(*font->Atlas()).values, drawn->values);
    // Grown with the smaller atlas on the GPU, the larger goes there only once that one's copy is gone.
    next = RasterizeUntilGrown(*font, U'A');
  }
  const auto context = MakeContext();
  const Texels grown(*font->Atlas());
  for (char32_t character : std::u32string_view(U"Hello")) {
    EXPECT_TRUE(SameGlyph(font->Rasterized(character), *drawn, grown)) << char(character);
  }
  for (char32_t character = U'A'; character < next; ++character) {
    const Font::Glyph& glyph = font->Rasterized(character);
    if (glyph.visible) {
      EXPECT_TRUE(Drawn(glyph, grown)) << char(character);
    }
  }
}

}  // namespace
}  // namespace engine::testing
