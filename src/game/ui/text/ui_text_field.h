#pragma once

#include "engine/base/bounds.h"
#include "engine/base/enum_names.h"
#include "engine/base/math.h"
#include "engine/scene/ref.h"
#include "game/core/intrusive_list.h"
#include "game/core/signal.h"
#include "game/ui/layout/ui_rect.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {
class Font;
class Material;
class Node;
class TextMesh;
}  // namespace engine

class UIButton;
class UINineSlice;

/// The UI's text label. It draws `text` with a text mesh on a child object of its own (named after the field with
/// "_text") and adds what a bare text mesh lacks: a box of `width` x `height` with a `pivot`, word wrapping to the
/// box's width, shrinking to fit the box, anchoring to one of the box's nine points, and resizing the button it sits
/// in around the text. It registers with the UI manager while enabled; the manager calls `UpdateText` after the
/// frame's work. Pages set `text` (already translated) and call `ApplyParameters`, or set `dynamic`.
///
/// Sizes: the glyphs' em is `size` x `scaling` design pixels (÷ the UI's pixels per unit for units).
///
/// The `UIManager` may be missing (docs/architecture.md, "Collaborators"): a field made outside the interface's tree,
/// in a widget's own tests, is not registered with it, and measures with 320 pixels a unit.
class UITextField : public IntrusiveListNode<UITextField> {
  TORVANE_COMPONENT(UITextField, IntrusiveListNode<UITextField>)

 public:
  enum class ApplyTypes { APPLY_ON_CHANGE = 0, ALWAYS_APPLY = 1 };
  friend constexpr std::span<const engine::EnumEntry<ApplyTypes>> EnumNamesOf(ApplyTypes) { return kApplyNames; }

  /// The characters after which a line may break, in this order.
  static constexpr std::array<char32_t, 8> lineEndingChars{U'\n', U'\t', U' ', U'.', U',', U';', U':', U'-'};

  static void Describe(engine::TypeInfo<UITextField>& type);

  void OnCreate();
  void OnEnable();
  void OnDisable();
  void OnDestroy();

  void ApplyParameters() { ApplyParameters(false); }
  /// Lays the text out again from every setting; `fontChanged` forgets the measured character widths first.
  /// Ignored before the field's creation (which lays it out anyway).
  void ApplyParameters(bool fontChanged);
  /// The manager's after-frame step.
  void UpdateText();

  /// The rendered text: centred on its world box, sized in the text object's own units. Empty, at the field's
  /// position, without a font or text.
  UIRect GetTextBounds() const;
  /// The world box of the rendered text; an empty box at the field's position without a renderer.
  engine::Bounds GetRendererBounds() const;
  engine::Vec2 GetTextSize() const;

  /// `text` wrapped to `width` units as the field shows it; for callers that lay out beside it.
  const std::string& ShownText() const { return shownText; }
  engine::TextMesh* Mesh() const { return textMesh.Get(); }
  engine::Node* TextObject() const { return textGO.Get(); }
  /// The em in units before fitting: `size` x `scaling` ÷ the UI's pixels per unit.
  float BaseCharacterSize() const;

  /// Wraps `text` to `maxWidth` with the widths of `widthOf` (units per character). Lines are cut at line feeds
  /// and wrapped each on its own; blank lines are kept. A break is made after a line-ending character, which stays
  /// on the first line, and a space before a break is dropped. A word wider than the line stands alone.
  template <class WidthOf>
  static void Wrap(std::u32string_view text, float maxWidth, WidthOf&& widthOf, std::u32string& out,
                   std::u32string& word);

  std::string text;
  std::shared_ptr<engine::Font> font;
  std::shared_ptr<engine::Material> material;
  int size = 8;
  float scaling = 0.5f;
  float lineSpacing = 1;
  engine::Color color{1, 1, 1, 1};
  /// Outline of the glyphs in ems (0 for none) and its colour: the kit's display styles use one.
  float outlineWidth = 0;
  engine::Color outlineColor{0, 0, 0, 1};
  /// 0 upper left .. 8 lower right, as `engine::TextAnchor` counts; another value leaves the text where it is.
  int alignment = 0;
  bool wordWrap = false;
  bool dynamic = false;
  bool scaleToFit = false;
  float width = 1;
  float height = 1;
  engine::Vec2 pivot{0, 0};
  bool resizeButton = false;
  int sortingLayerID = 0;
  int sortingOrder = 0;
  ApplyTypes ApplyParametersType = ApplyTypes::APPLY_ON_CHANGE;
  KVX::Core::Signal onResize = KVX::Core::Signal::Create<UITextField>();

 private:
  static constexpr std::array<engine::EnumEntry<ApplyTypes>, 2> kApplyNames{
      {{ApplyTypes::APPLY_ON_CHANGE, "APPLY_ON_CHANGE"}, {ApplyTypes::ALWAYS_APPLY, "ALWAYS_APPLY"}}};

  void Layout();
  void MeasureBasics();
  /// Units per character at the current character size.
  float CharWidth(char32_t character);
  void SetShownText();
  float FittedSize();
  void Place();
  void ResizeButton();

  engine::Ref<engine::Node> textGO;
  engine::Ref<engine::TextMesh> textMesh;
  /// Widths in ems, so that they hold at any size; rebuilt when the font changes.
  std::unordered_map<char32_t, float> charSize;
  const engine::Font* measuredFont = nullptr;
  engine::Ref<UIButton> parentButton;
  std::vector<engine::Ref<UINineSlice>> buttonNineSlices;
  std::u32string decoded, textBuilder, wordBuilder;
  std::string shownText;
  bool creationDone = false;
  std::string prevText;
};

/// Shows `text` (already translated) on `field` at once; a field the scene leaves out (null) is passed over.
void ShowText(UITextField* field, const std::string& text);
/// The same on the text field of `node` itself; a node the scene leaves out (null) is passed over.
void ShowTextOn(engine::Node* node, const std::string& text);
/// The same on the first text field of `node` or under it, inactive ones included.
void ShowTextUnder(engine::Node* node, const std::string& text);

template <class WidthOf>
void UITextField::Wrap(std::u32string_view source, float maxWidth, WidthOf&& widthOf, std::u32string& out,
                       std::u32string& word) {
  out.clear();
  const auto isEnding = [](char32_t c) {
    for (char32_t ending : lineEndingChars) {
      if (c == ending) return true;
    }
    return false;
  };
  const auto dropTrailingSpaces = [&out] {
    while (!out.empty() && out.back() == U' ') out.pop_back();
  };
  size_t start = 0;
  while (start <= source.size()) {
    size_t end = source.find(U'\n', start);
    if (end == std::u32string_view::npos) end = source.size();
    const std::u32string_view line = source.substr(start, end - start);
    float lineWidth = 0;
    float wordWidth = 0;
    word.clear();
    for (size_t i = 0; i < line.size(); ++i) {
      const char32_t c = line[i];
      word.push_back(c);
      const bool ending = isEnding(c);
      if (!ending) wordWidth += widthOf(c);
      if (!ending && i + 1 < line.size()) continue;
      const float endingWidth = ending ? widthOf(c) : 0;
      const float fitting = wordWidth + (ending && c != U' ' ? endingWidth : 0);
      if (lineWidth + fitting <= maxWidth) {
        if (c == U' ' && lineWidth + fitting + endingWidth > maxWidth) word.pop_back();
        out += word;
        lineWidth += fitting + (c == U' ' ? endingWidth : 0);
      } else {
        dropTrailingSpaces();
        if (!out.empty() && out.back() != U'\n') out.push_back(U'\n');
        size_t lead = 0;
        while (lead < word.size() && word[lead] == U' ') ++lead;
        out.append(word, lead);
        lineWidth = wordWidth + endingWidth;
      }
      word.clear();
      wordWidth = 0;
    }
    // Every line, a blank one too, ends with a line feed; the very last one is taken off below.
    dropTrailingSpaces();
    out.push_back(U'\n');
    if (end == source.size()) break;
    start = end + 1;
  }
  if (!out.empty()) out.pop_back();
}
