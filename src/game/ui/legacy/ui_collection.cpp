/*
 * Holds named elements and buttons and passes transforms, clipping and visibility on to all of
 * them. The two maps are separate, so an element and a button may share a name. The collection
 * shares ownership of its items, which is why removal destroys an item explicitly before dropping
 * the pointer.
 */
#include "game/ui/legacy/ui_collection.h"

#include "game/ui/legacy/button.h"
#include "game/ui/legacy/ui_element.h"
#include "game/ui/legacy/ui_geometry.h"
#include "game/ui/legacy/ui_manager_old.h"

#include <glm/gtc/matrix_transform.hpp>

namespace KVX::UI {

// Refuses null and a name already in use, leaving the stored element alone; Scroller relies on the
// false answer to skip its own setup.
bool UICollection::AddElement(const std::string& name, std::shared_ptr<UIElement> element) {
  if (!element || elements.contains(name)) return false;
  elements.emplace(name, std::move(element));
  return true;
}

bool UICollection::RemoveElement(const std::string& name) {
  auto found = elements.find(name);
  if (found == elements.end()) return false;
  found->second->Destroy();
  elements.erase(found);
  return true;
}

UIElement* UICollection::GetElement(const std::string& name) const {
  auto found = elements.find(name);
  return found == elements.end() ? nullptr : found->second.get();
}

bool UICollection::AddButton(const std::string& name, std::shared_ptr<Button> button) {
  if (!button || buttons.contains(name)) return false;
  buttons.emplace(name, std::move(button));
  return true;
}

bool UICollection::RemoveButton(const std::string& name) {
  auto found = buttons.find(name);
  if (found == buttons.end()) return false;
  // The manager destroys the button when there is one; otherwise the button does it itself. The
  // map entry is erased last because both paths still use its pointer.
  if (UIManager_OLD* manager = UIManager_OLD::Instance()) {
    manager->DestroyButton(found->second);
  } else {
    found->second->Destroy();
  }
  buttons.erase(found);
  return true;
}

Button* UICollection::GetButton(const std::string& name) const {
  auto found = buttons.find(name);
  return found == buttons.end() ? nullptr : found->second.get();
}

void UICollection::SetTransform(const engine::Mat4& matrix) {
  for (auto& [name, element] : elements) element->Transform(matrix);
  for (auto& [name, button] : buttons) button->Transform(matrix);
}

void UICollection::SetScissorRect(const std::string& name, const Rect& rect) {
  for (auto& [id, element] : elements) element->SetScissorRect(name, rect);
  for (auto& [id, button] : buttons) {
    // A button is clipped through its elements, each of which gets the same rectangle.
    for (UIElement* element : button->Elements()) element->SetScissorRect(name, rect);
  }
}

void UICollection::SetPosition(engine::Vec2 position) {
  const engine::Vec2 offset = UIVector2(position.x, position.y).AsVector2Offset();
  // The matrix starts from identity, so a second call sets the position anew instead of adding to
  // the first. SetTransform is virtual, so a Scroller receives this through its override and moves
  // its clipping rectangle too.
  SetTransform(glm::translate(engine::Mat4(1), engine::Vec3(offset, 0)));
}

void UICollection::SetVisibility(bool visible) {
  for (auto& [name, element] : elements) element->Visibility(visible);
  for (auto& [name, button] : buttons) button->Visibility(visible);
}

void UICollection::Destroy() {
  for (auto& [name, element] : elements) element->Destroy();
  elements.clear();
  if (UIManager_OLD* manager = UIManager_OLD::Instance()) {
    for (auto& [name, button] : buttons) manager->DestroyButton(button);
  }
  buttons.clear();
}

}  // namespace KVX::UI
