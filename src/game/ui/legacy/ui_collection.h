#pragma once

#include "engine/base/math.h"
#include "game/ui/legacy/legacy_rect.h"

#include <map>
#include <memory>
#include <string>

namespace KVX::UI {

class Button;
class UIElement;

/// A named group of legacy elements and buttons that move, clip and show together.
class UICollection {
 public:
  virtual ~UICollection() = default;

  /// False, and nothing added, when the name is taken.
  virtual bool AddElement(const std::string& name, std::shared_ptr<UIElement> element);
  /// Destroys the element; false for an unknown name.
  virtual bool RemoveElement(const std::string& name);
  virtual UIElement* GetElement(const std::string& name) const;
  virtual bool AddButton(const std::string& name, std::shared_ptr<Button> button);
  /// Destroys the button through the legacy manager; false for an unknown name.
  virtual bool RemoveButton(const std::string& name);
  virtual Button* GetButton(const std::string& name) const;
  virtual void SetTransform(const engine::Mat4& matrix);
  virtual void SetScissorRect(const std::string& name, const Rect& rect);
  /// `position` in screen fractions: the collection is moved by that share of the screen.
  virtual void SetPosition(engine::Vec2 position);
  virtual void SetVisibility(bool visible);
  virtual void Destroy();

 protected:
  std::map<std::string, std::shared_ptr<UIElement>> elements;
  std::map<std::string, std::shared_ptr<Button>> buttons;
};

}  // namespace KVX::UI
