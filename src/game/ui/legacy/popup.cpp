/*
 * Shows and hides groups of interface items and stacks the groups, so that one popup is in front.
 * Within a popup, visible_ decides what Show, ChangeItem and Hide may do, and immediate-mode items
 * only store their wanted state until GUIUpdate draws them and reads touches. The holder owns the
 * popups in a map; its stack keeps names with descriptions, and frontPopup_ points into the map.
 * In a frame Update has to come before GUIUpdate, because it clears the click that GUIUpdate
 * records.
 */
#include "game/ui/legacy/popup.h"

#include "engine/input/input_system.h"
#include "engine/scene/world.h"
#include "game/audio/sounds_manager.h"
#include "game/ui/legacy/bitmap_font_text.h"
#include "game/ui/legacy/button.h"
#include "game/ui/legacy/overlay.h"
#include "game/ui/legacy/ui_manager_old.h"

namespace KVX::UI {

namespace {
/// The description of `id` when descriptions are given and the item has an identifier; null when it shows as is.
const Popup::ItemDesc* DescriptionOf(const std::string& id, const Popup::ItemsDesc* descs, bool& visible) {
  visible = true;
  if (id.empty() || !descs) return nullptr;
  auto found = descs->find(id);
  if (found == descs->end()) {
    // Given descriptions act as a full list: when only "title" is described, an item "ok" is
    // hidden, while an item with an empty identifier still shows.
    visible = false;
    return nullptr;
  }
  visible = found->second.visible;
  return &found->second;
}
}  // namespace

void Popup::AddGUIButton(const std::string& name, const Rect& position, const std::string& text,
                         const std::string& style) {
  guiButtons_.push_back({name, position, text, style, true, nullptr});
}

void Popup::AddGUIText(const std::string& uniqueId, const Rect& position, const std::string& text,
                       const std::string& style) {
  guiTexts_.push_back({uniqueId, position, text, style, true, nullptr});
}

void Popup::AddOverlay(const std::string& id, std::shared_ptr<Overlay> overlay) {
  // Matches the item to a hidden popup; one added while the popup shows keeps the visibility it
  // came with.
  if (!visible_ && overlay) overlay->Visibility(false);
  overlays_.emplace_back(id, std::move(overlay));
}

void Popup::AddText(const std::string& id, std::shared_ptr<BitmapFontText> text) {
  if (!visible_ && text) text->Visibility(false);
  texts_.emplace_back(id, std::move(text));
}

void Popup::AddButton(const std::string& id, std::shared_ptr<Button> button) {
  if (!visible_ && button) button->Visibility(false);
  buttons_.emplace_back(id, std::move(button));
}

// Does nothing on a popup that already shows, so new descriptions need a Hide first. Only a
// description overwrites text: a label set to "5" still reads "5" at a later Show without one.
void Popup::Show(const ItemsDesc* descs) {
  if (visible_) return;
  bool visible = true;
  for (auto& [id, overlay] : overlays_) {
    DescriptionOf(id, descs, visible);
    overlay->Visibility(visible);
  }
  for (auto& [id, text] : texts_) {
    if (const ItemDesc* desc = DescriptionOf(id, descs, visible)) text->Text(desc->text);
    text->Visibility(visible);
  }
  for (auto& [id, button] : buttons_) {
    if (const ItemDesc* desc = DescriptionOf(id, descs, visible)) button->Text(desc->text);
    button->Visibility(visible);
  }
  ForEachGUIItem([&](auto& item) {
    if (const ItemDesc* desc = DescriptionOf(item.Id(), descs, visible)) item.text = desc->text;
    // Only the wanted state changes here; DrawItem carries it to the drawn text at the next
    // GUIUpdate.
    item.visible = visible;
    return false;
  });
  visible_ = true;
}

// Changes the first match among overlays, texts, buttons, immediate-mode texts and immediate-mode
// buttons, in that order. The text is replaced even by an empty one.
void Popup::ChangeItem(const std::string& name, const ItemDesc& desc) {
  if (!visible_) return;
  for (auto& [id, overlay] : overlays_) {
    if (id == name) return overlay->Visibility(desc.visible);
  }
  for (auto& [id, text] : texts_) {
    if (id != name) continue;
    text->Text(desc.text);
    return text->Visibility(desc.visible);
  }
  for (auto& [id, button] : buttons_) {
    if (id != name) continue;
    button->Text(desc.text);
    return button->Visibility(desc.visible);
  }
  ForEachGUIItem([&](auto& item) {
    if (item.Id() != name) return false;
    item.text = desc.text;
    item.visible = desc.visible;
    return true;
  });
}

void Popup::Hide() {
  if (!visible_) return;
  for (auto& [id, overlay] : overlays_) overlay->Visibility(false);
  for (auto& [id, text] : texts_) text->Visibility(false);
  for (auto& [id, button] : buttons_) button->Visibility(false);
  ForEachGUIItem([](auto& item) {
    if (item.drawn) item.drawn->Visibility(false);
    return false;
  });
  visible_ = false;
  // The holder updates only the front popup, so a click left here would still be reported after
  // hiding.
  guiButtonClicked_.clear();
}

template <class Item>
void Popup::DrawItem(Item& item) {
  UIManager_OLD* manager = UIManager_OLD::Instance();
  BitmapFont* font = manager && !item.style.empty() ? manager->GetFont(item.style) : nullptr;
  if (!font) return;
  // Made on the first draw that finds a font, then kept across Hide. Font, alignment and rectangle
  // are set just this once, so a later change of style or position would not reach the drawn text.
  if (!item.drawn) {
    item.drawn = std::make_shared<BitmapFontText>();
    item.drawn->Font(font);
    item.drawn->Align(BitmapFontText::TextAlign::MiddleCenter);
    item.drawn->ScreenRect(item.position);
  }
  if (item.drawn->Text() != item.text) item.drawn->Text(item.text);
  // Hide turns the drawn text off without touching item.visible, so this comparison also brings
  // the text back after the next Show.
  if (item.drawn->Visibility() != item.visible) item.drawn->Visibility(item.visible);
}

void Popup::GUIUpdate() {
  const engine::World* world = engine::World::Current();
  const engine::InputSystem* input = world ? world->Input() : nullptr;
  for (GUIButton& item : guiButtons_) {
    DrawItem(item);
    if (!item.visible || !input) continue;
    for (const engine::Touch& touch : input->Touches()) {
      // Turns y over to match the rectangles: on a screen 768 high, a touch at y 700 is tested at
      // 68.
      const engine::Vec2 p(touch.position.x, UIManager_OLD::screenHeight() - touch.position.y);
      if (touch.phase != engine::TouchPhase::Ended || !item.position.Contains(p)) continue;
      if (SoundsManager* sounds = SoundsManager::Instance()) sounds->PlayClick();
      // If touches end on several buttons in one frame, the last button in list order is kept.
      guiButtonClicked_ = item.name;
    }
  }
  for (GUIText& item : guiTexts_) DrawItem(item);
}

void Popup::Destroy() {
  for (auto& [id, overlay] : overlays_) overlay->Destroy();
  for (auto& [id, text] : texts_) text->Destroy();
  ForEachGUIItem([](auto& item) {
    if (item.drawn) item.drawn->Destroy();
    return false;
  });
  if (UIManager_OLD* manager = UIManager_OLD::Instance()) {
    for (auto& [id, button] : buttons_) manager->DestroyButton(button);
  }
  overlays_.clear();
  texts_.clear();
  buttons_.clear();
}

// ---- holder ----

Popup* PopupsHolder::CreatePopup(const std::string& name) {
  if (popups_.contains(name)) return nullptr;
  // The map keeps ownership; the returned pointer lasts until DestroyPopup or Destroy.
  return (popups_[name] = std::make_unique<Popup>(name)).get();
}

void PopupsHolder::DestroyPopup(const std::string& name) {
  // Pop has to run while the popup still exists, since it hides it through frontPopup_ before
  // moving that pointer on.
  if (frontPopup_ && frontPopup_->Name() == name) Pop();
  auto found = popups_.find(name);
  if (found == popups_.end()) return;
  found->second->Destroy();
  popups_.erase(found);
}

void PopupsHolder::Push(const std::string& name, const Popup::ItemsDesc* descs) {
  // An unknown name changes nothing: the popup in front stays there, and can still be popped.
  auto found = popups_.find(name);
  if (found == popups_.end()) return;
  // Hiding comes first even when the same popup is pushed again: Show ignores a visible popup, so
  // the new descriptions would be lost.
  if (frontPopup_) frontPopup_->Hide();
  frontPopup_ = found->second.get();
  frontPopup_->Show(descs);
  stack_.emplace_back(name, descs ? *descs : Popup::ItemsDesc{});
}

void PopupsHolder::Pop() {
  if (frontPopup_) frontPopup_->Hide();
  // Names whose popup was destroyed in the meantime go too: from A, B, C with B destroyed, one Pop
  // leaves A.
  if (!stack_.empty()) stack_.pop_back();
  while (!stack_.empty() && !popups_.contains(stack_.back().first)) stack_.pop_back();
  frontPopup_ = nullptr;
  if (stack_.empty()) return;
  frontPopup_ = popups_[stack_.back().first].get();
  const Popup::ItemsDesc& descs = stack_.back().second;
  frontPopup_->Show(descs.empty() ? nullptr : &descs);
}

void PopupsHolder::Remove(const std::string& name) {
  // Removing the front popup brings up the one below; removing another name only drops its stack
  // entries, with no change on screen. Either way the popup stays registered.
  if (frontPopup_ && frontPopup_->Name() == name) return Pop();
  std::erase_if(stack_, [&name](const auto& entry) { return entry.first == name; });
}

void PopupsHolder::Clear() {
  while (frontPopup_) Pop();
}

bool PopupsHolder::IsInStack(const std::string& name) const {
  return std::any_of(stack_.begin(), stack_.end(), [&name](const auto& entry) { return entry.first == name; });
}

void PopupsHolder::Update() {
  if (frontPopup_) frontPopup_->Update();
}

void PopupsHolder::GUIUpdate() {
  if (frontPopup_) frontPopup_->GUIUpdate();
}

void PopupsHolder::Destroy() {
  for (auto& [name, popup] : popups_) popup->Destroy();
  popups_.clear();
  stack_.clear();
  frontPopup_ = nullptr;
}

}  // namespace KVX::UI
