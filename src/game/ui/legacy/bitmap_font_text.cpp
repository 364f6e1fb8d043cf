/*
 * Decodes a text into character codes, measures it with the font, derives the start position from
 * the alignment and draws an overlay for each code that has a glyph. A position set by hand skips
 * the alignment step until the rectangle or the alignment is set again. An overlay's index equals
 * its character's index, and line ends count in the same units, so all of them depend on
 * DecodeUtf8 splitting the text alike. Colour, transform, clipping and depth are stored as well as
 * passed on, because later drawing may create new overlays.
 */
#include "game/ui/legacy/bitmap_font_text.h"

#include "game/ui/legacy/bitmap_font.h"
#include "game/ui/legacy/overlay.h"

#include <cmath>

namespace KVX::UI {

std::u32string DecodeUtf8(const std::string& text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The top bits of the lead byte give the number of bytes that follow; -1 marks a byte that
    // cannot start a character, such as a stray continuation byte.
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    // A sequence cut off by the end of the text also becomes U+FFFD. Only one byte is skipped, so
    // decoding resumes at the very next one.
    if (extra < 0 || i + extra >= text.size() + (extra == 0 ? 1 : 0)) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // The mask keeps the payload of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // following bytes. For C3 A9 that is 3, then 3 << 6 | 0x29 gives 0xE9.
    char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(code);
    i += extra + 1;
  }
  return out;
}

namespace {
// The nine alignments form a grid of three columns by three rows: DownCenter is 7, so column 1 and
// row 2.
int Column(BitmapFontText::TextAlign align) { return static_cast<int>(align) % 3; }
int Row(BitmapFontText::TextAlign align) { return static_cast<int>(align) / 3; }
}  // namespace

// Nothing is drawn here; the text appears in the new font with the next call that renders, such as
// ScreenRect or Text.
void BitmapFontText::Font(BitmapFont* font) {
  for (auto& overlay : overlays_) {
    if (overlay) overlay->Destroy();
  }
  overlays_.clear();
  font_ = font;
}

// Without a font the previous size and line ends stay as they are.
void BitmapFontText::Measure() {
  BitmapFont* font = font_.Get();
  if (!font) return;
  if (multiline_) {
    textSize_ = font->GetMultilineTextSize(text_, scrRect_.width, lineEndIndices_);
  } else {
    textSize_ = font->GetTextSize(text_);
    lineEndIndices_.clear();
  }
}

void BitmapFontText::Text(const std::string& text) {
  text_ = text;
  if (!forcedPosition_) {
    Measure();
    RefreshPositionFromAlign(scrRect_);
  } else if (multiline_) {
    Measure();
  }
  RenderText(position_, text_);
}

void BitmapFontText::Refresh() {
  if (!forcedPosition_) {
    Measure();
    RefreshPositionFromAlign(scrRect_);
  } else {
    Measure();
  }
  RenderText(position_, text_);
}

void BitmapFontText::Position(engine::Vec2 position) {
  position_ = position;
  forcedPosition_ = true;
  RenderText(position_, text_);
}

void BitmapFontText::ScreenRect(const Rect& rect) {
  scrRect_ = rect;
  forcedPosition_ = false;
  Refresh();
}

void BitmapFontText::Align(TextAlign align) {
  align_ = align;
  forcedPosition_ = false;
  Refresh();
}

void BitmapFontText::MultiLine(bool multiline) {
  if (multiline == multiline_) return;
  multiline_ = multiline;
  Refresh();
}

void BitmapFontText::UseKerning(bool useKerning) {
  if (useKerning == useKerning_) return;
  useKerning_ = useKerning;
  Refresh();
}

void BitmapFontText::RefreshPositionFromAlign(const Rect& rect) {
  forcedPosition_ = false;
  const int column = Column(align_), row = Row(align_);
  // Centred text is rounded to whole pixels: between 10 and 110 a width of 41 gives 39.5, which
  // becomes 40. Wrapped text measures at least as wide as the rectangle, so its lines are aligned
  // one by one in RenderText.
  position_.x = column == 0   ? rect.XMin()
                : column == 1 ? std::nearbyint((rect.XMin() + rect.XMax() - textSize_.x) * 0.5f)
                              : rect.XMax() - textSize_.x;
  position_.y = row == 0   ? rect.YMin()
                : row == 1 ? std::nearbyint((rect.YMin() + rect.YMax() - textSize_.y) * 0.5f)
                           : rect.YMax() - textSize_.y;
}

// A null answer makes the draw call create a new overlay. Textures are compared, not batches, so
// an overlay whose batch shows the same image stays where it is.
std::shared_ptr<Overlay> BitmapFontText::OverlayOnPage(size_t index, const OverlaysBatch* page) {
  if (index >= overlays_.size() || !overlays_[index] || !page) return nullptr;
  std::shared_ptr<Overlay> overlay = overlays_[index];
  const OverlaysBatch* batch = overlay->Batch();
  if (batch && batch->Image() == page->Image()) return overlay;
  // Reused for a glyph of another page: it moves to that page's batch (clipped again if the text is), or it
  // would show the glyph's rectangle of the wrong texture.
  overlay->RemoveScissorRect();
  overlay->SetBatch(const_cast<OverlaysBatch*>(page));
  if (!scissorRectName_.empty()) overlay->SetScissorRect(scissorRectName_, scissorRect_);
  return overlay;
}

void BitmapFontText::RenderText(engine::Vec2 position, const std::string& text) {
  BitmapFont* font = font_.Get();
  if (!font) return;
  const std::u32string codes = DecodeUtf8(text);
  const float lineStep = font->lineHeight * BitmapFont::Scale().y;
  // Aligns one line inside the measured block: with a block of 200 and a line of 120, the centre
  // column starts 40 to the right and the right column 80.
  auto lineStartX = [&](float lineWidth) {
    const int column = Column(align_);
    return column == 0   ? position.x
           : column == 1 ? position.x + std::nearbyint((textSize_.x - lineWidth) * 0.5f)
                         : position.x + textSize_.x - lineWidth;
  };
  engine::Vec2 pen = position;
  engine::Vec2 drawnSize{0, 0};
  size_t line = 0;
  if (multiline_ && !lineEndIndices_.empty()) pen.x = lineStartX(lineEndIndices_[0].second);
  for (size_t i = 0; i < codes.size(); ++i) {
    if (multiline_) {
      // The stored index is where the next line starts, so reaching it moves the pen down and back
      // to that line's own start. The last line is never left, as no entry follows it.
      while (line + 1 < lineEndIndices_.size() && static_cast<int>(i) >= lineEndIndices_[line].first) {
        ++line;
        pen.y += lineStep;
        pen.x = lineStartX(lineEndIndices_[line].second);
      }
    }
    const int c = static_cast<int>(codes[i]);
    const BitmapFont::CharacterDesc* glyph = font->Find(c);
    if (!glyph) {
      // Nothing shows where the font has no glyph, and the pen stays.
      if (i < overlays_.size() && overlays_[i]) overlays_[i]->Visibility(false);
      // The null entry holds the place, so later overlays keep the index of their characters.
      if (i >= overlays_.size()) overlays_.push_back(nullptr);
      continue;
    }
    std::shared_ptr<Overlay> reused = OverlayOnPage(i, font->GetBatch(glyph->batchIndex));
    std::shared_ptr<Overlay> drawn =
        useKerning_ && i + 1 < codes.size()
            ? font->DrawCharacterWithKerning(c, static_cast<int>(codes[i + 1]), color_, pen, drawnSize, reused)
            : font->DrawCharacter(c, color_, pen, drawnSize, reused);
    if (!drawn) continue;
    // Reused overlays already carry these settings, since the setters write to hidden overlays
    // too. A negative depth_ means none was set, and the overlay keeps its own.
    if (!reused) {
      drawn->Transform(transform_);
      if (!scissorRectName_.empty()) drawn->SetScissorRect(scissorRectName_, scissorRect_);
      if (depth_ >= 0) drawn->Depth(depth_);
    }
    drawn->Visibility(visible_);
    if (i < overlays_.size()) {
      overlays_[i] = drawn;
    } else {
      overlays_.push_back(drawn);
    }
  }
  // Overlays beyond the text are kept hidden for a longer text to reuse.
  for (size_t i = codes.size(); i < overlays_.size(); ++i) {
    if (overlays_[i]) overlays_[i]->Visibility(false);
  }
}

// Glyphs from several pages sit in different batches; this answers the batch of the first overlay
// there is.
OverlaysBatch* BitmapFontText::Batch() const {
  for (const auto& overlay : overlays_) {
    if (overlay) return overlay->Batch();
  }
  return nullptr;
}

void BitmapFontText::Transform(const engine::Mat4& matrix) {
  transform_ = matrix;
  for (auto& overlay : overlays_) {
    if (overlay) overlay->Transform(matrix);
  }
}

void BitmapFontText::Color(const engine::Color& color) {
  color_ = color;
  for (auto& overlay : overlays_) {
    if (overlay) overlay->Color(color);
  }
}

void BitmapFontText::Visibility(bool visible) {
  visible_ = visible;
  // Drawing again decides which overlays show. Switching them all on would also reveal the
  // leftovers of a longer text.
  if (visible) {
    RenderText(position_, text_);
    return;
  }
  for (auto& overlay : overlays_) {
    if (overlay) overlay->Visibility(false);
  }
}

void BitmapFontText::Depth(int depth) {
  depth_ = depth;
  for (auto& overlay : overlays_) {
    if (overlay) overlay->Depth(depth);
  }
}

void BitmapFontText::SetScissorRect(const std::string& name, const Rect& rect) {
  scissorRectName_ = name;
  scissorRect_ = rect;
  for (auto& overlay : overlays_) {
    if (overlay) overlay->SetScissorRect(name, rect);
  }
}

void BitmapFontText::SetScissorRectWithTransform(const std::string& name, const Rect& rect,
                                                 const engine::Mat4& matrix) {
  transform_ = matrix;
  scissorRectName_ = name;
  scissorRect_ = rect;
  for (auto& overlay : overlays_) {
    if (overlay) overlay->SetScissorRectWithTransform(name, rect, matrix);
  }
}

void BitmapFontText::RemoveScissorRect() {
  // An empty name is the mark for no clipping that RenderText and OverlayOnPage test.
  scissorRectName_.clear();
  scissorRect_ = {};
  for (auto& overlay : overlays_) {
    if (overlay) overlay->RemoveScissorRect();
  }
}

Rect BitmapFontText::GetCharacterRect(int index) const {
  if (index < 0 || index >= static_cast<int>(overlays_.size()) || !overlays_[index]) return {};
  return overlays_[index]->ScreenRect();
}

// Font, text and settings remain, so a later render builds the overlays again.
void BitmapFontText::Destroy() {
  for (auto& overlay : overlays_) {
    if (overlay) overlay->Destroy();
  }
  overlays_.clear();
}

}  // namespace KVX::UI
