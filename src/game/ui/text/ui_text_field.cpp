/*
 * Lays out and draws a text inside a rectangle through a text mesh on a child node that it creates
 * itself. `Layout` is the full pass: it copies the field's settings to the mesh, wraps the text,
 * shrinks it to fit, places it and, if asked, resizes the button around it. `ApplyParameters` runs
 * that pass on demand, while `UpdateText` does only the parts that a changing text needs.
 * Character widths are cached without the field's size, so they survive a change of size but not
 * of font. The child node appears only once a font is set, so the code must cope with its absence.
 */
#include "game/ui/text/ui_text_field.h"

#include "engine/physics/physics_2d.h"
#include "engine/render/font.h"
#include "engine/render/sprite.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/layout/ui_draw_order.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/nine_slice/ui_nine_slice.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Extents up to about this size count as no text, which keeps them out of divisions and button
// sizes.
constexpr float kNoText = 0.00001f;

// Replaces the contents of `out` with the text as UTF-8, one to four bytes per character. U+00E9,
// for example, is below 0x800 and becomes the two bytes C3 A9.
void EncodeUtf8(std::u32string_view text, std::string& out) {
  out.clear();
  for (char32_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
}

// The scale between design pixels and world units. Without a manager, or with a value that is not
// positive, it falls back to 320, so the result can be divided by.
float PixelsPerUnit() {
  const UIManager* manager = UIManager::Instance();
  return manager && manager->pixelsPerUnit > 0 ? manager->pixelsPerUnit : 320.0f;
}

}  // namespace

void UITextField::Describe(engine::TypeInfo<UITextField>& type) {
  type.Field("text", &UITextField::text)
      .Field("font", &UITextField::font)
      .Field("material", &UITextField::material)
      .Field("size", &UITextField::size)
      .Field("scaling", &UITextField::scaling)
      .Field("lineSpacing", &UITextField::lineSpacing)
      .Field("color", &UITextField::color)
      .Field("outlineWidth", &UITextField::outlineWidth)
      .Field("outlineColor", &UITextField::outlineColor)
      .Field("alignment", &UITextField::alignment)
      .Field("wordWrap", &UITextField::wordWrap)
      .Field("dynamic", &UITextField::dynamic)
      .Field("scaleToFit", &UITextField::scaleToFit)
      .Field("width", &UITextField::width)
      .Field("height", &UITextField::height)
      .Field("pivot", &UITextField::pivot)
      .Field("resizeButton", &UITextField::resizeButton)
      .Field("sortingLayerID", &UITextField::sortingLayerID)
      .Field("sortingOrder", &UITextField::sortingOrder)
      .Field("ApplyParametersType", &UITextField::ApplyParametersType)
      .Field("onResize", &UITextField::onResize);
}

void UITextField::OnCreate() {
  // A field inside a page or popup with a draw order takes its sorting as the renderers beside it did.
  if (const UIDrawOrder* order = GetNode()->GetInParent<UIDrawOrder>()) {
    sortingLayerID = order->sortingLayer;
    // The offset is added to the field's own order, so this must run only once per field; a second
    // run would add it twice.
    sortingOrder += order->orderOffset;
  }
  Layout();
  if (engine::Node* object = textGO.Get()) object->SetActive(Enabled());
  // Set last: until then `ApplyParameters` returns early, and the values set so far are picked up
  // by the layout above.
  creationDone = true;
}

void UITextField::OnEnable() {
  if (engine::Node* object = textGO.Get()) {
    object->SetActive(true);
    // The size or the rectangle may have changed while the field was hidden, so the fit is
    // measured again.
    if (scaleToFit && textMesh) textMesh->characterSize = FittedSize();
  } else if (creationDone) {
    // There is no text node yet, as when the font was missing at creation, so the layout is tried
    // again.
    Layout();
  }
  if (UIManager* manager = UIManager::Instance()) manager->AddTextField(this);
}

void UITextField::OnDisable() {
  if (UIManager* manager = UIManager::Instance()) manager->RemoveTextField(this);
  if (engine::Node* object = textGO.Get()) object->SetActive(false);
}

// The text node was created by this field, so it goes with it. Both references are cleared so that
// later calls see no text.
void UITextField::OnDestroy() {
  if (engine::Node* object = textGO.Get()) GetWorld().Destroy(object);
  textGO = nullptr;
  textMesh = nullptr;
}

// The size before any shrinking. Size 32 with scaling 1 at 320 pixels per unit gives 0.1.
float UITextField::BaseCharacterSize() const { return static_cast<float>(size) * scaling / PixelsPerUnit(); }

// Accepts a null field, so callers can pass the result of a lookup straight in. The text is
// applied at once and needs no later update, unless the field is not created yet.
void ShowText(UITextField* field, const std::string& text) {
  if (!field) return;
  field->text = text;
  field->ApplyParameters();
}

void ShowTextOn(engine::Node* node, const std::string& text) {
  ShowText(node ? node->Get<UITextField>() : nullptr, text);
}

void ShowTextUnder(engine::Node* node, const std::string& text) {
  ShowText(node ? node->GetInChildren<UITextField>(true) : nullptr, text);
}

void UITextField::ApplyParameters(bool fontChanged) {
  if (!creationDone) return;
  // Needed when the same font object has new metrics; a different font object is noticed by
  // `Layout` itself.
  if (fontChanged) charSize.clear();
  Layout();
  // The layout may just have created the node, and a text set on a hidden field must not become
  // visible through it.
  if (engine::Node* object = textGO.Get()) object->SetActive(IsActiveAndEnabled());
}

void UITextField::Layout() {
  // Without a font nothing is created, and callers have to check the text node afterwards.
  if (!font) return;
  engine::Node* node = GetNode();
  if (!textGO) {
    engine::Node* object = GetWorld().CreateNode(node->GetName() + "_text", node);
    object->SetLocalRotation(engine::Quat(1, 0, 0, 0));
    object->SetLocalScale(engine::Vec3(1));
    textGO = object;
    textMesh = object->Add<engine::TextMesh>();
  }
  engine::Node* object = textGO.Get();
  engine::TextMesh* mesh = textMesh.Get();
  object->SetLayer(node->Layer());
  mesh->material = material;
  mesh->sortingLayer = sortingLayerID;
  mesh->sortingOrder = sortingOrder;
  // The nine alignments run row by row from the top left. Alignment 5 is column 2 of row 1: right,
  // at middle height. A value outside 0 to 8 leaves the mesh's anchor as it was.
  if (alignment >= 0 && alignment <= 8) {
    mesh->anchor = static_cast<engine::TextAnchor>(alignment);
    const int column = alignment % 3;
    mesh->alignment = column == 0   ? engine::TextAlignment::Left
                      : column == 1 ? engine::TextAlignment::Center
                                    : engine::TextAlignment::Right;
  }
  mesh->characterSize = BaseCharacterSize();
  mesh->lineSpacing = lineSpacing;
  mesh->color = color;
  mesh->outlineColor = outlineColor;
  mesh->outlineWidth = outlineWidth;
  mesh->font = font;
  mesh->wrapWidth = 0;
  // The field wraps by itself; markup is read only from texts it does not wrap.
  mesh->richText = !wordWrap;
  if (measuredFont != font.get()) charSize.clear();
  if (charSize.empty()) MeasureBasics();
  // The order matters from here on: the fit measures the wrapped text, and the button takes its
  // size from the fitted and placed text.
  SetShownText();
  if (scaleToFit) mesh->characterSize = FittedSize();
  Place();
  if (resizeButton) ResizeButton();
  prevText = text;
}

void UITextField::MeasureBasics() {
  measuredFont = font.get();
  charSize[U'a'] = font->Advance(U'a');
  // The space includes its kerning on both sides, measured against the letter a, so it stands for
  // a typical gap between two words.
  charSize[U' '] = font->Advance(U' ') + font->Kerning(U'a', U' ') + font->Kerning(U' ', U'a');
}

// Widths are cached as the font gives them and scaled on return, so a new size needs no new
// measuring. An entry of 0 is measured again at each request.
float UITextField::CharWidth(char32_t character) {
  auto found = charSize.find(character);
  if (found == charSize.end() || found->second == 0) {
    const float measured = font ? font->Advance(character) : 0;
    found = charSize.insert_or_assign(character, measured).first;
  }
  return found->second * BaseCharacterSize();
}

void UITextField::SetShownText() {
  engine::TextMesh* mesh = textMesh.Get();
  if (wordWrap && !text.empty()) {
    engine::DecodeUtf8(text, decoded);
    // Wrapping uses the unshrunk character size. With `scaleToFit` the lines are therefore broken
    // first and the whole block is shrunk afterwards, without being broken anew.
    Wrap(
        decoded, width, [this](char32_t c) { return CharWidth(c); }, textBuilder, wordBuilder);
    EncodeUtf8(textBuilder, shownText);
  } else {
    shownText = text;
  }
  // The mesh is written only when the text differs, which spares it needless changes.
  if (mesh->text != shownText) mesh->text = shownText;
}

// Returns the base size times the tighter of the two ratios, and never enlarges. With base 0.1 and
// a rectangle of 2 by 1, a text measuring 4 by 0.5 gives 2 / 4 = 0.5 and so 0.05. The mesh is left
// at the base size for the measuring, so the caller must assign the result.
float UITextField::FittedSize() {
  const float base = BaseCharacterSize();
  engine::TextMesh* mesh = textMesh.Get();
  if (!scaleToFit || !mesh) return base;
  mesh->characterSize = base;
  const engine::Vec3 measured = mesh->LocalBounds().Size();
  float fit = 1;
  // A text with no extent on an axis fits on it.
  if (measured.x > kNoText) fit = std::min(fit, width / measured.x);
  if (measured.y > kNoText) fit = std::min(fit, height / measured.y);
  return base * std::max(0.0f, fit);
}

// Puts the node at the point of the rectangle that the anchor refers to. With width 4, height 2,
// pivot (2, 1) and alignment 5, x is -2 + 2 * 4 * 0.5 = 2 and y is -1 + 2 - 1 = 0: the middle of
// the right edge.
void UITextField::Place() {
  engine::Node* object = textGO.Get();
  if (!object) return;
  if (alignment >= 0 && alignment <= 8) {
    const int column = alignment % 3, row = alignment / 3;
    const float x = -pivot.x + static_cast<float>(column) * width * 0.5f;
    const float y = -pivot.y + height - static_cast<float>(row) * height * 0.5f;
    const engine::Vec3 local(x, y, 0);
    if (object->LocalPosition() != local) object->SetLocalPosition(local);
  }
}

void UITextField::UpdateText() {
  engine::TextMesh* mesh = textMesh.Get();
  // This mode picks up size, colour and line spacing at each update, even for a field that is not
  // dynamic.
  if (ApplyParametersType == ApplyTypes::ALWAYS_APPLY && creationDone && mesh) {
    mesh->characterSize = FittedSize();
    mesh->color = color;
    mesh->lineSpacing = lineSpacing;
  }
  // Creates the text late, for a field whose font was set after creation. The mesh pointer read
  // above was null in that case and must be read again.
  if (!textGO) {
    Layout();
    if (engine::Node* object = textGO.Get()) object->SetActive(IsActiveAndEnabled());
    if (!textGO) return;
    mesh = textMesh.Get();
  }
  // For a field that is not dynamic, a changed `text` shows only after `ApplyParameters`.
  if (!dynamic) return;
  if (text != prevText) {
    SetShownText();
    if (scaleToFit) mesh->characterSize = FittedSize();
    prevText = text;
  }
  Place();
  if (resizeButton) ResizeButton();
}

engine::Bounds UITextField::GetRendererBounds() const {
  engine::TextMesh* mesh = textMesh.Get();
  if (!mesh) {
    // Without a mesh the result is a box of no size at the field's own position.
    const engine::Vec3 at = GetNode()->Position();
    return {at, at};
  }
  return mesh->Bounds();
}

UIRect UITextField::GetTextBounds() const {
  const engine::Bounds box = GetRendererBounds();
  const engine::Node* object = textGO.Get();
  if (!object || box.Empty()) {
    const engine::Vec3 at = GetNode()->Position();
    return {at.x, at.y, at.x, at.y};
  }
  const engine::Vec3 scale = object->LossyScale();
  const engine::Vec3 size = box.Size();
  // A scale close to zero gives an extent of 0 instead of a division by almost nothing.
  const auto per = [](float extent, float s) { return std::abs(s) <= 0.001f ? 0.0f : extent / std::abs(s); };
  const engine::Vec2 half(per(size.x, scale.x) * 0.5f, per(size.y, scale.y) * 0.5f);
  const engine::Vec3 centre = box.Center();
  // The centre stays in world space while the extent has the node's scale taken out. A box 2 wide
  // around x = 5 at scale 2 becomes 4.5 to 5.5.
  return {centre.x - half.x, centre.y - half.y, centre.x + half.x, centre.y + half.y};
}

engine::Vec2 UITextField::GetTextSize() const {
  const engine::Bounds box = GetRendererBounds();
  // Unlike `GetTextBounds`, this keeps the node's scale in the size.
  return box.Empty() ? engine::Vec2(0) : engine::Vec2(box.Size());
}

// Fits the parent button's collider and panels around the text: the text's box, plus the widest
// panel border, plus the button's margins, raised to its minimum size. It does nothing unless the
// direct parent is a button.
void UITextField::ResizeButton() {
  engine::Node* parent = GetNode()->Parent();
  UIButton* button = parent ? parent->Get<UIButton>() : nullptr;
  engine::TextMesh* mesh = textMesh.Get();
  if (!button || !mesh) return;
  // The panels are collected once per parent button. Panels added under the same button later are
  // not noticed.
  if (button != parentButton.Get()) {
    parentButton = button;
    std::vector<UINineSlice*> found;
    parent->GetAllInChildren(found, true);
    buttonNineSlices.assign(found.begin(), found.end());
  }
  const engine::Bounds world = mesh->Bounds();
  if (world.Empty()) return;
  // Measured with the button upright, so that the box is the text's own and not that of a turned one.
  const engine::Quat turned = parent->LocalRotation();
  const bool upright = turned == engine::Quat(1, 0, 0, 0);
  // From here on every way out must put the rotation back, as the early return below does.
  if (!upright) parent->SetLocalRotation(engine::Quat(1, 0, 0, 0));
  // The text's box in the button's own units.
  const engine::Bounds local = mesh->LocalBounds().Transformed(parent->WorldToLocal() * textGO->LocalToWorld());
  if (local.Size().x < kNoText && local.Size().y < kNoText) {
    if (!upright) parent->SetLocalRotation(turned);
    return;
  }
  // The floor avoids a division by zero for a button scaled down to nothing.
  const engine::Vec3 buttonScale = glm::max(glm::abs(parent->LossyScale()), engine::Vec3(1e-6f));
  // The widest border of the button's panels, per side (left, right, bottom, top), in the button's units.
  float border[4] = {0, 0, 0, 0};
  for (const engine::Ref<UINineSlice>& each : buttonNineSlices) {
    const UINineSlice* slice = each.Get();
    if (!slice || !slice->sprite || slice->PixelsToUnit() <= 0) continue;
    const engine::Vec3 sliceScale = glm::abs(slice->GetNode()->LossyScale());
    // Converts the panel's sprite pixels to the button's units, so that borders of panels with
    // different scales can be compared.
    const engine::Vec2 toButton(slice->PixelsToUnit() * sliceScale.x / buttonScale.x,
                                slice->PixelsToUnit() * sliceScale.y / buttonScale.y);
    const engine::Vec4 rect = slice->sprite->rect;
    border[0] = std::max(border[0], slice->coreRect.xMin * toButton.x);
    border[1] = std::max(border[1], (rect.z - slice->coreRect.xMax) * toButton.x);
    border[2] = std::max(border[2], slice->coreRect.yMin * toButton.y);
    border[3] = std::max(border[3], (rect.w - slice->coreRect.yMax) * toButton.y);
  }
  // The button's margins and minimum size are design pixels.
  const float unitsPerPixel = 1.0f / PixelsPerUnit();
  // One design pixel in the button's units: 1 / 320 = 0.003125 at scale 1, so a margin of 16 comes
  // to 0.05.
  const engine::Vec2 pixel(unitsPerPixel / buttonScale.x, unitsPerPixel / buttonScale.y);
  engine::Vec2 low(local.min), high(local.max);
  // The components of `resizeOffset` are left, right, top and bottom, in that order, which differs
  // from the order of `border`.
  low.x -= border[0] + button->resizeOffset.x * pixel.x;
  high.x += border[1] + button->resizeOffset.y * pixel.x;
  high.y += border[3] + button->resizeOffset.z * pixel.y;
  low.y -= border[2] + button->resizeOffset.w * pixel.y;
  const engine::Vec2 minimum(button->minSize.x * pixel.x, button->minSize.y * pixel.y);
  for (int axis = 0; axis < 2; ++axis) {
    // The missing extent is split between both sides, so the centre stays put. With a minimum of 1
    // and an extent of 0.6, each side moves out by 0.2.
    const float grow = minimum[axis] - (high[axis] - low[axis]);
    if (grow > 0) {
      low[axis] -= grow * 0.5f;
      high[axis] += grow * 0.5f;
    }
  }
  const engine::Vec2 centre = (low + high) * 0.5f, extent = high - low;
  if (auto* box = dynamic_cast<engine::BoxCollider2D*>(button->Collider())) {
    box->SetOffset(centre);
    box->SetSize(extent);
  }
  for (const engine::Ref<UINineSlice>& each : buttonNineSlices) {
    UINineSlice* slice = each.Get();
    if (!slice) continue;
    const engine::Node* sliceNode = slice->GetNode();
    const engine::Vec3 a = sliceNode->InverseTransformPoint(parent->TransformPoint(engine::Vec3(low, 0)));
    const engine::Vec3 b = sliceNode->InverseTransformPoint(parent->TransformPoint(engine::Vec3(high, 0)));
    // Going through world space into the panel's space can swap the corners, for instance with a
    // mirrored scale, so low and high are sorted again.
    const engine::Vec2 sliceLow = glm::min(engine::Vec2(a), engine::Vec2(b));
    const engine::Vec2 sliceHigh = glm::max(engine::Vec2(a), engine::Vec2(b));
    slice->width = sliceHigh.x - sliceLow.x;
    slice->height = sliceHigh.y - sliceLow.y;
    // The pivot is the distance from the low corner to the panel's origin. A panel from -0.5 to
    // 1.5 gets width 2 and pivot 0.5.
    slice->pivot = -sliceLow;
  }
  // The rotation is restored before the event, so listeners see the button as it really stands.
  if (!upright) parent->SetLocalRotation(turned);
  onResize.Invoke(this);
}

TORVANE_REGISTER(UITextField);
