#pragma once

#include "engine/base/enum_names.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "game/ui/legacy/bitmap_font_text.h"
#include "game/ui/legacy/button.h"
#include "game/ui/legacy/legacy_rect.h"

#include <memory>
#include <string>
#include <vector>

namespace KVX::UI {
class Composition;
class Overlay;
}  // namespace KVX::UI

/// The legacy toolkit's factory: overlays, texts, stretchable compositions and buttons, the last two from templates
/// that a designer sets in the scene. Template sizes are in design pixels for a screen whose larger side is
/// `standardScreenMaxSize`, and are scaled to the real screen.
class UIHelper final : public engine::Component {
  TORVANE_COMPONENT(UIHelper, engine::Component)

 public:
  enum class ButtonType { Overlays = 0, Compositions = 1 };

  /// How a composition is cut from one atlas image.
  struct CompositionTemplate {
    TORVANE_RECORD(CompositionTemplate)
    static void Describe(engine::TypeInfo<CompositionTemplate>& type);
    std::string name;
    std::string batchName;
    std::string overlay;
    /// The centre piece inside the image, x y width height, design pixels.
    engine::Vec4 coreRect{0, 0, 0, 0};
    bool stretchOverlays = true;
  };

  /// How a button is built: one overlay or composition (by template name) per state, and its caption.
  struct ButtonTemplate {
    TORVANE_RECORD(ButtonTemplate)
    static void Describe(engine::TypeInfo<ButtonTemplate>& type);
    std::string name;
    std::string batchName;
    ButtonType type = ButtonType::Overlays;
    KVX::UI::Button::Autoresize autoResize = KVX::UI::Button::Autoresize::Fixed;
    std::string font;
    KVX::UI::BitmapFontText::TextAlign textAlign = KVX::UI::BitmapFontText::TextAlign::MiddleCenter;
    /// Caption margins: left right top bottom, design pixels.
    engine::Vec4 textPadding{0, 0, 0, 0};
    std::string normal;
    std::string mouseOver;
    std::string pressed;
    std::string disabled;
  };

  static void Describe(engine::TypeInfo<UIHelper>& type);
  static UIHelper* Instance() { return instance; }

  void OnCreate();
  void OnDestroy();

  /// The atlas cut `name` of the batch at its own size (scaled to the reference device under ScaleToFit).
  std::shared_ptr<KVX::UI::Overlay> CreateOverlay(const std::string& batchName, const std::string& name) const;
  /// The same, with its top left at the screen fractions (x, y).
  std::shared_ptr<KVX::UI::Overlay> CreateOverlay(const std::string& batchName, const std::string& name, float x,
                                                  float y) const;
  std::shared_ptr<KVX::UI::Overlay> CreateOverlay(const std::string& batchName, const std::string& name,
                                                  const KVX::UI::Rect& screenRect) const;
  /// Null for an unknown template.
  std::shared_ptr<KVX::UI::Composition> CreateComposition(const std::string& templateName,
                                                          const KVX::UI::Rect& screenRect) const;
  std::shared_ptr<KVX::UI::BitmapFontText> CreateText(const std::string& font, const std::string& text) const;
  std::shared_ptr<KVX::UI::BitmapFontText> CreateText(const std::string& font, const KVX::UI::Rect& screenRect,
                                                      const std::string& text) const;
  std::shared_ptr<KVX::UI::BitmapFontText> CreateText(const std::string& font, KVX::UI::BitmapFontText::TextAlign align,
                                                      const KVX::UI::Rect& screenRect, const std::string& text,
                                                      bool multiline = false) const;
  /// Built from the template and added to the toolkit's buttons; null, and nothing made, for an unknown template.
  std::shared_ptr<KVX::UI::Button> CreateButton(const std::string& templateName, const KVX::UI::Rect& screenRect,
                                                const std::string& text) const;
  /// Only for templates of overlays: at the Normal cut's size, its top left at the screen fractions (x, y).
  std::shared_ptr<KVX::UI::Button> CreateButton(const std::string& templateName, float x, float y,
                                                const std::string& text) const;

  /// Template sizes to screen pixels: the reference (or real) screen's larger side over the standard one.
  float TemplateScale() const;

  float standardDpi = 326;
  float standardScreenMaxSize = 960;
  std::vector<CompositionTemplate> compTemplates;
  std::vector<ButtonTemplate> btnTemplates;

 private:
  const CompositionTemplate* FindComposition(const std::string& name) const;
  const ButtonTemplate* FindButton(const std::string& name) const;
  /// A cut's own rectangle as a screen size: scaled by the reference device under ScaleToFit.
  KVX::UI::Rect CutOnScreen(const std::string& batchName, const std::string& name) const;

  inline static UIHelper* instance = nullptr;
};

inline constexpr std::array<engine::EnumEntry<UIHelper::ButtonType>, 2> kButtonTypeNames{
    {{UIHelper::ButtonType::Overlays, "Overlays"}, {UIHelper::ButtonType::Compositions, "Compositions"}}};
constexpr std::span<const engine::EnumEntry<UIHelper::ButtonType>> EnumNamesOf(UIHelper::ButtonType) {
  return kButtonTypeNames;
}
