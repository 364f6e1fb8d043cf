/*
 * Builds the legacy toolkit's overlays, texts, compositions and buttons from atlas cuts and
 * templates. Batches, cuts and fonts come from UIManager_OLD, and without a manager the overlay,
 * composition and button calls give null. Template lengths go through TemplateScale and cut sizes
 * through CutOnScreen. CreateButton makes its state elements with the other factories, then hands
 * the finished button to the manager.
 */
#include "game/ui/legacy/ui_helper.h"

#include "engine/base/log.h"
#include "game/core/asserts.h"
#include "game/ui/legacy/composition.h"
#include "game/ui/legacy/overlay.h"
#include "game/ui/legacy/ui_geometry.h"
#include "game/ui/legacy/ui_manager_old.h"

#include <algorithm>

using KVX::UI::Rect;

void UIHelper::CompositionTemplate::Describe(engine::TypeInfo<CompositionTemplate>& type) {
  type.Field("name", &CompositionTemplate::name)
      .Field("batchName", &CompositionTemplate::batchName)
      .Field("overlay", &CompositionTemplate::overlay)
      .Field("coreRect", &CompositionTemplate::coreRect)
      .Field("stretchOverlays", &CompositionTemplate::stretchOverlays);
}

void UIHelper::ButtonTemplate::Describe(engine::TypeInfo<ButtonTemplate>& type) {
  type.Field("name", &ButtonTemplate::name)
      .Field("batchName", &ButtonTemplate::batchName)
      .Field("type", &ButtonTemplate::type)
      .Field("autoResize", &ButtonTemplate::autoResize)
      .Field("font", &ButtonTemplate::font)
      .Field("textAlign", &ButtonTemplate::textAlign)
      .Field("textPadding", &ButtonTemplate::textPadding)
      .Field("normal", &ButtonTemplate::normal)
      .Field("mouseOver", &ButtonTemplate::mouseOver)
      .Field("pressed", &ButtonTemplate::pressed)
      .Field("disabled", &ButtonTemplate::disabled);
}

void UIHelper::Describe(engine::TypeInfo<UIHelper>& type) {
  type.Field("standardDpi", &UIHelper::standardDpi)
      .Field("standardScreenMaxSize", &UIHelper::standardScreenMaxSize)
      .Field("compTemplates", &UIHelper::compTemplates)
      .Field("btnTemplates", &UIHelper::btnTemplates);
}
TORVANE_REGISTER(UIHelper);

void UIHelper::OnCreate() {
  KVX::Core::Asserts::Assert(instance == nullptr, "a second legacy UI helper");
  instance = this;
}

void UIHelper::OnDestroy() {
  // Clears the pointer only when it is this helper's, so destroying another one leaves the current
  // helper reachable.
  if (instance == this) instance = nullptr;
}

// ScaleToFit measures by the reference device: a longer side of 480 over a standard 960 gives 0.5.
// Otherwise the larger side of the toolkit's screen counts, custom rectangle included. A standard
// size of zero or less gives 1, which avoids a division by zero.
float UIHelper::TemplateScale() const {
  const UIManager_OLD* manager = UIManager_OLD::Instance();
  float side = std::max(UIManager_OLD::screenWidth(), UIManager_OLD::screenHeight());
  if (manager && manager->MultipleResBehavior() == UIManager_OLD::MultipleResolutionsBehavior::ScaleToFit) {
    side = manager->GetDeviceSimScreenMaxSize();
  }
  return standardScreenMaxSize > 0 ? side / standardScreenMaxSize : 1;
}

// The first match wins when templates share a name. The pointer leads into the vector, so it must
// not be kept across a change to compTemplates.
const UIHelper::CompositionTemplate* UIHelper::FindComposition(const std::string& name) const {
  auto found = std::find_if(compTemplates.begin(), compTemplates.end(), [&](const auto& t) { return t.name == name; });
  return found == compTemplates.end() ? nullptr : &*found;
}

const UIHelper::ButtonTemplate* UIHelper::FindButton(const std::string& name) const {
  auto found = std::find_if(btnTemplates.begin(), btnTemplates.end(), [&](const auto& t) { return t.name == name; });
  return found == btnTemplates.end() ? nullptr : &*found;
}

Rect UIHelper::CutOnScreen(const std::string& batchName, const std::string& name) const {
  const UIManager_OLD* manager = UIManager_OLD::Instance();
  if (!manager) return {};
  Rect rect = manager->GetOverlayRect(batchName, name);
  // Only the size is scaled: a 100 by 50 cut becomes 200 by 100 when both factors are 2. The x and
  // y remain the cut's place in the atlas, so the overloads that take a position use only the
  // width and height.
  if (manager->MultipleResBehavior() == UIManager_OLD::MultipleResolutionsBehavior::ScaleToFit) {
    float sx = 1, sy = 1;
    manager->GetDeviceSimScaling(sx, sy);
    rect.width *= sx;
    rect.height *= sy;
  }
  return rect;
}

std::shared_ptr<KVX::UI::Overlay> UIHelper::CreateOverlay(const std::string& batchName, const std::string& name,
                                                          const Rect& screenRect) const {
  UIManager_OLD* manager = UIManager_OLD::Instance();
  if (!manager) return nullptr;
  // The cut is passed unscaled, since it addresses pixels of the atlas image; any scaling is
  // already in screenRect.
  return std::make_shared<KVX::UI::Overlay>(manager->GetBatch(batchName), engine::Mat4(1), screenRect,
                                            manager->GetOverlayRect(batchName, name), engine::Color(1, 1, 1, 1));
}

std::shared_ptr<KVX::UI::Overlay> UIHelper::CreateOverlay(const std::string& batchName, const std::string& name) const {
  return CreateOverlay(batchName, name, CutOnScreen(batchName, name));
}

std::shared_ptr<KVX::UI::Overlay> UIHelper::CreateOverlay(const std::string& batchName, const std::string& name,
                                                          float x, float y) const {
  // The corner comes from the fractions and the size from the cut. On a native 800 by 600 screen,
  // (0.5, 0.25) puts the top left at (400, 150).
  const engine::Vec2 corner = KVX::UI::UIVector2(x, y).ToPixels();
  const Rect cut = CutOnScreen(batchName, name);
  return CreateOverlay(batchName, name, Rect(corner.x, corner.y, cut.width, cut.height));
}

std::shared_ptr<KVX::UI::Composition> UIHelper::CreateComposition(const std::string& templateName,
                                                                  const Rect& screenRect) const {
  const CompositionTemplate* found = FindComposition(templateName);
  UIManager_OLD* manager = UIManager_OLD::Instance();
  if (!found || !manager) return nullptr;
  const float s = TemplateScale();
  // Rounds edges rather than sizes: at scale 0.5 a core with x 5 and width 9 runs from 2.5 to 7,
  // which becomes 2 to 7 because halves go to the even neighbour.
  const Rect core =
      Rect::FromEdges(KVX::UI::RoundHalfEven(found->coreRect.x * s), KVX::UI::RoundHalfEven(found->coreRect.y * s),
                      KVX::UI::RoundHalfEven((found->coreRect.x + found->coreRect.z) * s),
                      KVX::UI::RoundHalfEven((found->coreRect.y + found->coreRect.w) * s));
  return std::make_shared<KVX::UI::Composition>(manager->GetBatch(found->batchName), engine::Mat4(1), core, screenRect,
                                                manager->GetOverlayRect(found->batchName, found->overlay),
                                                found->stretchOverlays, engine::Color(1, 1, 1, 1));
}

std::shared_ptr<KVX::UI::BitmapFontText> UIHelper::CreateText(const std::string& font,
                                                              KVX::UI::BitmapFontText::TextAlign align,
                                                              const Rect& screenRect, const std::string& text,
                                                              bool multiline) const {
  auto made = std::make_shared<KVX::UI::BitmapFontText>();
  // Without a manager the text is still made, but no font is set on it.
  if (UIManager_OLD* manager = UIManager_OLD::Instance()) made->Font(manager->GetFont(font));
  made->Align(align);
  made->ScreenRect(screenRect);
  made->MultiLine(multiline);
  made->Text(text);
  return made;
}

std::shared_ptr<KVX::UI::BitmapFontText> UIHelper::CreateText(const std::string& font, const std::string& text) const {
  return CreateText(font, KVX::UI::BitmapFontText::TextAlign::UpLeft, Rect(), text);
}

std::shared_ptr<KVX::UI::BitmapFontText> UIHelper::CreateText(const std::string& font, const Rect& screenRect,
                                                              const std::string& text) const {
  return CreateText(font, KVX::UI::BitmapFontText::TextAlign::UpLeft, screenRect, text);
}

std::shared_ptr<KVX::UI::Button> UIHelper::CreateButton(const std::string& templateName, const Rect& screenRect,
                                                        const std::string& text) const {
  const ButtonTemplate* found = FindButton(templateName);
  UIManager_OLD* manager = UIManager_OLD::Instance();
  if (!found || !manager) return nullptr;
  // An empty state name gives null, so that state gets no element of its own. A button of
  // compositions reads the name as a composition template; one of overlays reads it as a cut in
  // the button template's batch.
  auto element = [&](const std::string& state) -> std::shared_ptr<KVX::UI::UIElement> {
    if (state.empty()) return nullptr;
    if (found->type == ButtonType::Compositions) return CreateComposition(state, screenRect);
    return CreateOverlay(found->batchName, state, screenRect);
  };
  const float s = TemplateScale();
  const KVX::UI::RectOffset padding{
      KVX::UI::RoundHalfEven(found->textPadding.x * s), KVX::UI::RoundHalfEven(found->textPadding.y * s),
      KVX::UI::RoundHalfEven(found->textPadding.z * s), KVX::UI::RoundHalfEven(found->textPadding.w * s)};
  // Normal is built and checked before the rest, so a failure leaves nothing registered with the
  // manager. A composition template that is not found ends here too, not only an empty name.
  std::shared_ptr<KVX::UI::UIElement> normal = element(found->normal);
  if (!normal) {
    engine::Log::Error("UIHelper: the button template {} has no Normal state", templateName);
    return nullptr;
  }
  auto button = std::make_shared<KVX::UI::Button>(std::move(normal), element(found->mouseOver), element(found->pressed),
                                                  element(found->disabled), padding);
  // An empty font name or caption skips its setter, and the button keeps what its constructor gave
  // it.
  if (!found->font.empty()) button->Font(manager->GetFont(found->font));
  button->TextAlign(found->textAlign);
  button->AutoResize(found->autoResize);
  if (!text.empty()) button->Text(text);
  // From here the manager's list shares ownership, so dropping the returned pointer does not end
  // the button; DestroyButton takes it off the list.
  manager->AddButton(button);
  return button;
}

std::shared_ptr<KVX::UI::Button> UIHelper::CreateButton(const std::string& templateName, float x, float y,
                                                        const std::string& text) const {
  const ButtonTemplate* found = FindButton(templateName);
  // Templates of compositions are refused because their state names are not cuts, so no size could
  // be read from the atlas.
  if (!found || found->type != ButtonType::Overlays) return nullptr;
  const engine::Vec2 corner = KVX::UI::UIVector2(x, y).ToPixels();
  // The Normal cut sets the size for all states: the others are drawn into the same rectangle,
  // whatever their own cuts measure.
  const Rect cut = CutOnScreen(found->batchName, found->normal);
  return CreateButton(templateName, Rect(corner.x, corner.y, cut.width, cut.height), text);
}
