/*
 * Turns a string into glyph quads in two stages, each redone only when its inputs change. Layout
 * decodes the text, takes out colour tags, breaks lines and places each glyph's pen in ems, using
 * font measures alone, so the box and line count can be asked for without drawing. Collect then
 * multiplies those positions by the character size, fetches glyphs from the font's atlas and adds
 * one draw item. The laid copies of the settings tell when the first stage is stale; the atlas
 * generation tells it for the second.
 */
#include "engine/render/text_mesh.h"

#include "engine/render/builtin_materials.h"
#include "engine/scene/node.h"

namespace engine {

TORVANE_REGISTER(TextMesh);

void TextMesh::Describe(TypeInfo<TextMesh>& type) {
  type.Field("font", &TextMesh::font)
      .Field("text", &TextMesh::text)
      .Field("characterSize", &TextMesh::characterSize)
      .Field("anchor", &TextMesh::anchor)
      .Field("alignment", &TextMesh::alignment)
      .Field("lineSpacing", &TextMesh::lineSpacing)
      .Field("outlineColor", &TextMesh::outlineColor)
      .Field("outlineWidth", &TextMesh::outlineWidth)
      .Field("wrapWidth", &TextMesh::wrapWidth)
      .Field("richText", &TextMesh::richText)
      .Field("material", &TextMesh::material);
}

namespace {

// A character with the colour in force where it stood. Tags that were understood leave no run, so
// indices into the runs differ from those into the decoded text.
struct Run {
  char32_t character;
  Color color;
};

/// Reads "<color=#rrggbb>" or "</color>" at `i`; returns the tag's length, or 0 when there is none.
size_t ReadColorTag(const std::u32string& text, size_t i, std::vector<Color>& stack) {
  // For "<color=#ff0000>" at 0 the '>' is at 14, so 15 is returned. An unclosed or unparsable
  // opening tag returns 0 and stays visible as text.
  static const std::u32string open = U"<color=", close = U"</color>";
  if (text.compare(i, close.size(), close) == 0) {
    // The bottom colour stays, so that back() is valid after a stray closing tag; that tag is
    // still swallowed.
    if (stack.size() > 1) stack.pop_back();
    return close.size();
  }
  if (text.compare(i, open.size(), open) != 0) return 0;
  const size_t end = text.find(U'>', i);
  if (end == std::u32string::npos) return 0;
  std::string value;
  for (size_t k = i + open.size(); k < end; ++k) value.push_back(static_cast<char>(text[k]));
  Color color;
  if (!Color::Parse(value, color)) return 0;
  stack.push_back(color);
  return end + 1 - i;
}

}  // namespace

// Tint and outline are absent because Collect passes them on with each draw. The character size
// counts although positions are in ems: the wrap limit and the quads depend on it.
bool TextMesh::LayoutStale() const {
  return !laidOnce_ || laidText_ != text || laidFont_ != font.get() || laidAnchor_ != anchor ||
         laidAlignment_ != alignment || laidSpacing_ != lineSpacing || laidWrap_ != wrapWidth ||
         laidSize_ != characterSize || laidRichText_ != richText;
}

void TextMesh::Layout() {
  // Recorded ahead of the early returns, so that a missing font or empty text also counts as laid
  // out and is not tried again on each call.
  laidOnce_ = true;
  laidText_ = text;
  laidFont_ = font.get();
  laidAnchor_ = anchor;
  laidAlignment_ = alignment;
  laidSpacing_ = lineSpacing;
  laidWrap_ = wrapWidth;
  laidRichText_ = richText;
  laidSize_ = characterSize;
  quadsStale_ = true;
  laid_.clear();
  lines_ = 0;
  box_ = {Vec3(0), Vec3(0)};
  if (!font) return;
  Font& f = *font;

  // Characters with their colours. The working lists are kept between layouts, so that a score or a timer that
  // changes its text each frame lays it out without touching the heap.
  thread_local std::u32string decoded;
  thread_local std::vector<Run> runs;
  thread_local std::vector<Color> colors;
  DecodeUtf8(text, decoded);
  runs.clear();
  colors.assign(1, Color(1, 1, 1, 1));
  const bool markup = richText && wrapWidth <= 0;
  for (size_t i = 0; i < decoded.size();) {
    if (markup && decoded[i] == U'<') {
      if (size_t length = ReadColorTag(decoded, i, colors)) {
        i += length;
        continue;
      }
    }
    // Dropping carriage returns makes "\r\n" break a line once.
    if (decoded[i] != U'\r') runs.push_back({decoded[i], colors.back()});
    ++i;
  }
  if (runs.empty()) return;

  // Lines: break at newlines, and at the last space that fits when wrapping.
  struct Line {
    // Indices into the runs, `end` excluded; the width is in ems.
    size_t begin, end;
    float width;
  };
  thread_local std::vector<Line> lines;
  lines.clear();
  const float wrapEms = wrapWidth > 0 && characterSize > 0 ? wrapWidth / characterSize : 0;
  auto widthOf = [&](size_t begin, size_t end) {
    float width = 0;
    for (size_t k = begin; k < end; ++k) {
      width += f.Advance(runs[k].character);
      if (k + 1 < end) width += f.Kerning(runs[k].character, runs[k + 1].character);
    }
    return width;
  };
  size_t lineBegin = 0;
  size_t lastSpace = std::string::npos;
  float pen = 0;
  // Runs one step past the last character to close the final line. Text ending in a newline
  // therefore gets an empty last line, which counts in the height.
  for (size_t k = 0; k <= runs.size(); ++k) {
    if (k == runs.size() || runs[k].character == U'\n') {
      lines.push_back({lineBegin, k, widthOf(lineBegin, k)});
      lineBegin = k + 1;
      lastSpace = std::string::npos;
      pen = 0;
      continue;
    }
    if (runs[k].character == U' ') lastSpace = k;
    pen += f.Advance(runs[k].character);
    // With a limit of 5 ems and advances of 1, "ab cd ef" passes it at the second space (6),
    // giving "ab cd" and then "ef". A word without an earlier space in its line is left to
    // overflow.
    if (wrapEms > 0 && pen > wrapEms && lastSpace != std::string::npos && lastSpace > lineBegin) {
      lines.push_back({lineBegin, lastSpace, widthOf(lineBegin, lastSpace)});
      lineBegin = lastSpace + 1;
      lastSpace = std::string::npos;
      // The characters after the space are already on the new line, so their width is measured
      // again.
      pen = widthOf(lineBegin, k + 1);
    }
  }

  lines_ = static_cast<int>(lines.size());
  float width = 0;
  for (const Line& line : lines) width = std::max(width, line.width);
  const float advance = f.LineHeight() * lineSpacing;
  const float height = f.Ascent() + f.Descent() + advance * static_cast<float>(lines.size() - 1);
  // Relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, so column 2 and
  // row 1, giving left = -width and top = height / 2.
  const int column = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
  const float left = column == 0 ? 0 : column == 1 ? -width / 2 : -width;
  const float top = row == 0 ? 0 : row == 1 ? height / 2 : height;
  box_ = {Vec3(left, top - height, 0), Vec3(left + width, top, 0)};

  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    // Room left beside the widest line: with widths 10 and 6 it is 4, so the shorter line starts 2
    // in when centred.
    const float slack = width - line.width;
    float x = left + (alignment == TextAlignment::Left ? 0 : alignment == TextAlignment::Center ? slack / 2 : slack);
    const float baseline = top - f.Ascent() - advance * static_cast<float>(i);
    for (size_t k = line.begin; k < line.end; ++k) {
      laid_.push_back({runs[k].character, Vec2(x, baseline), runs[k].color});
      // Advances and kerns exactly as widthOf does, or lines would miss their aligned edges.
      x += f.Advance(runs[k].character);
      if (k + 1 < line.end) x += f.Kerning(runs[k].character, runs[k + 1].character);
    }
  }
}

Bounds TextMesh::LocalBounds() {
  if (LayoutStale()) Layout();
  return {box_.min * characterSize, box_.max * characterSize};
}

Bounds TextMesh::Bounds() { return LocalBounds().Transformed(GetNode()->LocalToWorld()); }

int TextMesh::LineCount() {
  if (LayoutStale()) Layout();
  return lines_;
}

void TextMesh::Collect(DrawList& list, const ViewInfo&) {
  if (!font) return;
  if (LayoutStale()) Layout();
  if (laid_.empty()) return;
  // Laid again for the atlas alone, the quads draw the same pixels from their new coordinates.
  const bool sameLook = !quadsStale_;
  if (quadsAtlasGeneration_ != font->AtlasGeneration()) quadsStale_ = true;
  // A glyph met for the first time may grow the atlas and move those laid before it: lay them all again then.
  while (quadsStale_) {
    const uint32_t generation = font->AtlasGeneration();
    quads_.SetDynamic(true);
    quads_.vertices.clear();
    quads_.indices.clear();
    for (const Laid& glyph : laid_) {
      const Font::Glyph& g = font->Rasterized(glyph.character);
      // Skipping the quad leaves no gap to close: the pens after it already include its advance.
      if (!g.visible) continue;
      const Vec2 low = (glyph.pen + g.offset) * characterSize;
      const Vec2 high = low + g.size * characterSize;
      const auto base = static_cast<uint32_t>(quads_.vertices.size());
      const Vec2 corners[4] = {{low.x, low.y}, {low.x, high.y}, {high.x, high.y}, {high.x, low.y}};
      const Vec2 uvs[4] = {
          {g.uvMin.x, g.uvMin.y}, {g.uvMin.x, g.uvMax.y}, {g.uvMax.x, g.uvMax.y}, {g.uvMax.x, g.uvMin.y}};
      for (int c = 0; c < 4; ++c) {
        Vertex vertex;
        vertex.position = Vec3(corners[c], 0);
        vertex.normal = Vec3(0, 0, -1);
        vertex.uv = uvs[c];
        vertex.SetColor(glyph.color);
        quads_.vertices.push_back(vertex);
      }
      for (uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u}) quads_.indices.push_back(base + index);
    }
    if (sameLook) {
      quads_.ChangedKeepingLook();
    } else {
      quads_.Changed();
    }
    // Stores the generation from before the pass, since the coordinates may date from then; if the
    // atlas grew meanwhile, another pass follows.
    quadsAtlasGeneration_ = generation;
    quadsStale_ = generation != font->AtlasGeneration();
  }
  if (quads_.indices.empty()) return;
  DrawItem item;
  item.mesh = &quads_;
  item.material = material ? material.get() : DefaultTextMaterial().get();
  // Taken after the loop, when the quads' coordinates match the atlas's current generation.
  item.texture = font->Atlas().get();
  item.model = GetNode()->LocalToWorld();
  item.tint = color;
  item.outlineColor = outlineColor;
  item.outlineWidth = outlineWidth;
  item.sortingLayer = sortingLayer;
  item.sortingOrder = sortingOrder;
  item.sortPoint = GetNode()->Position();
  list.Add(item);
}

}  // namespace engine
