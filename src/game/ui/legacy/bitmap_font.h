#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/ui/legacy/legacy_rect.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Texture;
}
namespace KVX::UI {
class Overlay;
}
class OverlaysBatch;

/// A bitmap font of the legacy toolkit: glyph rectangles on texture pages, with offsets, advances and kerning
/// pairs, all stored on the component (a baker writes them). `Initialize` indexes them and registers one batch per
/// page with the toolkit, named fontName + "_" + page number from 1.
class BitmapFont final : public engine::Component {
  TORVANE_COMPONENT(BitmapFont, engine::Component)

 public:
  struct CharacterDesc {
    TORVANE_RECORD(CharacterDesc)
    static void Describe(engine::TypeInfo<CharacterDesc>& type);
    int code = 0;
    /// The glyph in its page: x, y, width, height in texels from the top left.
    engine::Vec4 rect{0, 0, 0, 0};
    /// Where the glyph starts from the pen, pixels (y down).
    engine::Vec2 offset{0, 0};
    int batchIndex = 0;
    float xAdvance = 0;
  };
  struct CharsKerning {
    TORVANE_RECORD(CharsKerning)
    static void Describe(engine::TypeInfo<CharsKerning>& type);
    int firstChar = 0;
    int secondChar = 0;
    float amount = 0;
  };
  /// Where a line may be broken, in the order they are tried.
  static constexpr std::array<char, 8> kLineEndingChars{'\n', '\t', ' ', '.', ',', ';', ':', '-'};

  static void Describe(engine::TypeInfo<BitmapFont>& type);

  void Initialize();
  OverlaysBatch* GetBatch(int index) const;
  bool HasCharacter(int c) const { return charsDict.contains(c); }
  const CharacterDesc* Find(int c) const;
  float Kerning(int first, int second) const;
  engine::Vec2 GetTextSize(const std::string& text) const;
  /// The size of `text` wrapped at `maxWidth`, and per line the index where the next one starts and its width.
  engine::Vec2 GetMultilineTextSize(const std::string& text, float maxWidth,
                                    std::vector<std::pair<int, float>>& lineEndIndices) const;
  /// Places glyph `c` at the pen on `overlay` (made on the glyph's page when null) and moves the pen on. A
  /// character the font lacks answers null and changes nothing.
  std::shared_ptr<KVX::UI::Overlay> DrawCharacter(int c, const engine::Color& color, engine::Vec2& pen,
                                                  engine::Vec2& textSize, std::shared_ptr<KVX::UI::Overlay> overlay);
  std::shared_ptr<KVX::UI::Overlay> DrawCharacterWithKerning(int c0, int c1, const engine::Color& color,
                                                             engine::Vec2& pen, engine::Vec2& textSize,
                                                             std::shared_ptr<KVX::UI::Overlay> overlay);
  /// 1, or the toolkit's reference-device scaling under ScaleToFit.
  static engine::Vec2 Scale();

  std::string fontName;
  std::string fontFace;
  float fontSize = 0;
  float lineHeight = 0;
  std::vector<CharacterDesc> chars;
  std::vector<CharsKerning> kernings;
  std::vector<std::shared_ptr<engine::Texture>> pages;
  int capacityPerPage = 64;
  engine::Vec4 padding{0, 0, 0, 0};
  float extraSpacing = 0;

 private:
  std::map<int, CharacterDesc> charsDict;
  std::map<int, std::vector<CharsKerning>> kernHash;
  std::vector<engine::Ref<OverlaysBatch>> batches;
};
