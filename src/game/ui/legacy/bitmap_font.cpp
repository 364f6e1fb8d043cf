/*
 * Turns the stored glyph and kerning tables into lookups, measures text with them and places
 * single glyphs as overlays. Initialize has to run before the rest, since Find, Kerning and
 * GetBatch read only the indexes it builds and answer null or 0 until then. Measuring and drawing
 * advance by the same sum of offset, advance and extra spacing, multiplied by Scale, so a caller
 * can lay out text from a measured size and then draw it with a pen that the draw calls move.
 */
#include "game/ui/legacy/bitmap_font.h"

#include "engine/base/log.h"
#include "engine/render/texture.h"
#include "game/core/asserts.h"
#include "game/ui/legacy/bitmap_font_text.h"
#include "game/ui/legacy/overlay.h"
#include "game/ui/legacy/ui_manager_old.h"

#include <fmt/format.h>
#include <algorithm>

void BitmapFont::CharacterDesc::Describe(engine::TypeInfo<CharacterDesc>& type) {
  type.Field("code", &CharacterDesc::code)
      .Field("rect", &CharacterDesc::rect)
      .Field("offset", &CharacterDesc::offset)
      .Field("batchIndex", &CharacterDesc::batchIndex)
      .Field("xAdvance", &CharacterDesc::xAdvance);
}

void BitmapFont::CharsKerning::Describe(engine::TypeInfo<CharsKerning>& type) {
  type.Field("firstChar", &CharsKerning::firstChar)
      .Field("secondChar", &CharsKerning::secondChar)
      .Field("amount", &CharsKerning::amount);
}

// The lookup maps and the batches are left out because Initialize derives them from the fields
// listed here.
void BitmapFont::Describe(engine::TypeInfo<BitmapFont>& type) {
  type.Field("fontName", &BitmapFont::fontName)
      .Field("fontFace", &BitmapFont::fontFace)
      .Field("fontSize", &BitmapFont::fontSize)
      .Field("lineHeight", &BitmapFont::lineHeight)
      .Field("chars", &BitmapFont::chars)
      .Field("kernings", &BitmapFont::kernings)
      .Field("pages", &BitmapFont::pages)
      .Field("capacityPerPage", &BitmapFont::capacityPerPage)
      .Field("padding", &BitmapFont::padding)
      .Field("extraSpacing", &BitmapFont::extraSpacing);
}

// All three indexes are cleared first, so a second call rebuilds them instead of adding
// duplicates. When a code occurs twice in chars the later entry wins, while repeated kerning pairs
// are all kept and Kerning answers the first.
void BitmapFont::Initialize() {
  charsDict.clear();
  kernHash.clear();
  batches.clear();
  for (const auto& each : chars) charsDict[each.code] = each;
  for (const auto& each : kernings) kernHash[each.firstChar + each.secondChar].push_back(each);
  UIManager_OLD* manager = UIManager_OLD::Instance();
  // An entry is pushed for each page even when it is null, which keeps batchIndex in step with the
  // page's position. A batch already registered under the name is reused.
  for (size_t i = 0; i < pages.size(); ++i) {
    const std::string name = fmt::format("{}_{}", fontName, i + 1);
    OverlaysBatch* batch = manager ? manager->GetBatch(name) : nullptr;
    if (!batch && manager) batch = manager->RegisterBatch(name, capacityPerPage, pages[i]);
    batches.push_back(batch);
  }
}

OverlaysBatch* BitmapFont::GetBatch(int index) const {
  return index >= 0 && index < static_cast<int>(batches.size()) ? batches[index].Get() : nullptr;
}

// The pointer leads into charsDict and holds until Initialize clears that map.
const BitmapFont::CharacterDesc* BitmapFont::Find(int c) const {
  auto found = charsDict.find(c);
  return found == charsDict.end() ? nullptr : &found->second;
}

float BitmapFont::Kerning(int first, int second) const {
  // The sum is a bucket key, not a unique one: 65 then 86 and 86 then 65 both land in 151, so both
  // codes are compared inside the bucket.
  auto found = kernHash.find(first + second);
  if (found == kernHash.end()) return 0;
  for (const auto& each : found->second) {
    if (each.firstChar == first && each.secondChar == second) return each.amount;
  }
  return 0;
}

engine::Vec2 BitmapFont::Scale() {
  const UIManager_OLD* manager = UIManager_OLD::Instance();
  if (!manager || manager->MultipleResBehavior() != UIManager_OLD::MultipleResolutionsBehavior::ScaleToFit) {
    return {1, 1};
  }
  engine::Vec2 scale;
  manager->GetDeviceSimScaling(scale.x, scale.y);
  return scale;
}

engine::Vec2 BitmapFont::GetTextSize(const std::string& text) const {
  const engine::Vec2 scale = Scale();
  const std::u32string codes = KVX::UI::DecodeUtf8(text);
  float width = 0;
  for (size_t i = 0; i < codes.size(); ++i) {
    const CharacterDesc* glyph = Find(static_cast<int>(codes[i]));
    if (!glyph) continue;
    const float kerning =
        i + 1 < codes.size() ? Kerning(static_cast<int>(codes[i]), static_cast<int>(codes[i + 1])) : 0;
    width += (glyph->offset.x + glyph->xAdvance + extraSpacing + kerning) * scale.x;
  }
  return {width, lineHeight * scale.y};
}

engine::Vec2 BitmapFont::GetMultilineTextSize(const std::string& text, float maxWidth,
                                              std::vector<std::pair<int, float>>& lines) const {
  const engine::Vec2 scale = Scale();
  const std::u32string codes = KVX::UI::DecodeUtf8(text);
  const int count = static_cast<int>(codes.size());
  // The low byte alone could pass for a break character, as U+012C ends in 0x2C, the comma, so
  // codes from 128 up are ruled out too.
  auto isBreak = [](char32_t c) {
    return std::find(kLineEndingChars.begin(), kLineEndingChars.end(), static_cast<char>(c)) !=
               kLineEndingChars.end() &&
           c < 128;
  };
  lines.clear();
  // widths[i] is the width of the current line up to and including character i, so an earlier
  // break can be chosen without measuring again.
  std::vector<float> widths(count, 0);
  float running = 0, widestOverlong = 0, height = lineHeight * scale.y;
  int lineStart = 0;
  for (int i = 0; i < count; ++i) {
    const int c = static_cast<int>(codes[i]);
    if (const CharacterDesc* glyph = Find(c)) {
      const float kerning = i + 1 < count ? Kerning(c, static_cast<int>(codes[i + 1])) : 0;
      running += (glyph->offset.x + glyph->xAdvance + extraSpacing + kerning) * scale.x;
    }
    widths[i] = running;
    if (codes[i] != U'\n' && running <= maxWidth) continue;
    int breakAt = -1;
    // Walks back to the last break character that still fits. With each character 10 wide and
    // maxWidth 35, "ab cd" overflows at c with 40, breaks at the space with 30, stores (3, 30) and
    // leaves c as 10 on the next line.
    for (int j = i; j >= lineStart; --j) {
      if (!isBreak(codes[j])) continue;
      if (widths[j] <= maxWidth) {
        breakAt = j;
        break;
      }
      engine::Log::Info("newLineEndIndex: {}, lastLineEndIndex: {}", j, lineStart);
    }
    // Without a fitting break the line stays open, and its width is remembered so that the
    // returned size covers it.
    if (breakAt < 0) {
      widestOverlong = std::max(widestOverlong, running);
      continue;
    }
    int next = breakAt + 1;
    float lineWidth = widths[breakAt];
    if (next < count && codes[next] == U' ') {
      lineWidth = widths[next];
      ++next;
    }
    lines.emplace_back(next, lineWidth);
    // Characters already passed that now belong to the new line get their widths counted from its
    // start.
    for (int k = next; k <= i; ++k) widths[k] -= lineWidth;
    running -= lineWidth;
    height += lineHeight * scale.y;
    lineStart = next;
  }
  // The last line has no break of its own, so even an empty text yields one entry and one line of
  // height.
  lines.emplace_back(count, running);
  return {std::max(widestOverlong, maxWidth), height};
}

std::shared_ptr<KVX::UI::Overlay> BitmapFont::DrawCharacter(int c, const engine::Color& color, engine::Vec2& pen,
                                                            engine::Vec2& textSize,
                                                            std::shared_ptr<KVX::UI::Overlay> overlay) {
  const CharacterDesc* glyph = Find(c);
  if (!glyph) return nullptr;
  const engine::Vec2 scale = Scale();
  const KVX::UI::Rect screen(pen.x + glyph->offset.x * scale.x, pen.y + glyph->offset.y * scale.y,
                             glyph->rect.z * scale.x, glyph->rect.w * scale.y);
  const KVX::UI::Rect texels = KVX::UI::Rect::FromVec4(glyph->rect);
  OverlaysBatch* page = GetBatch(glyph->batchIndex);
  if (overlay) {
    KVX::Core::Asserts::Assert(overlay->Batch() && page && overlay->Batch()->Image() == page->Image(),
                               "a glyph drawn on an overlay of another page");
    overlay->ScreenRect(screen);
    overlay->ImageRect(texels);
    overlay->Color(color);
  } else {
    overlay = std::make_shared<KVX::UI::Overlay>(page, engine::Mat4(1), screen, texels, color);
  }
  // The horizontal offset counts into the advance. With pen 100, offset 2, xAdvance 10, no extra
  // spacing and scale 1, the glyph sits at 102 and the pen moves to 112. textSize.x adds up over
  // calls, so the caller zeroes it before a text; y is simply set to one line.
  const float advance = (glyph->offset.x + glyph->xAdvance + extraSpacing) * scale.x;
  pen.x += advance;
  textSize.x += advance;
  textSize.y = lineHeight * scale.y;
  return overlay;
}

std::shared_ptr<KVX::UI::Overlay> BitmapFont::DrawCharacterWithKerning(int c0, int c1, const engine::Color& color,
                                                                       engine::Vec2& pen, engine::Vec2& textSize,
                                                                       std::shared_ptr<KVX::UI::Overlay> overlay) {
  auto drawn = DrawCharacter(c0, color, pen, textSize, std::move(overlay));
  // Kerning is added after c0 is placed, so it shifts the glyph that follows.
  if (drawn) {
    const float kerning = Kerning(c0, c1) * Scale().x;
    pen.x += kerning;
    textSize.x += kerning;
  }
  return drawn;
}

TORVANE_REGISTER(BitmapFont);
