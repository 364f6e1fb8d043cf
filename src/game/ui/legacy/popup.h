#pragma once

#include "game/ui/legacy/legacy_rect.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class BitmapFont;

namespace KVX::UI {

class BitmapFontText;
class Button;
class Overlay;

/// A named group of overlays, texts, buttons and immediate-mode items that show and hide together. Items added
/// with an identifier can be described when the popup is shown: visible or not, and with which text.
class Popup {
 public:
  /// How one item shows: whether, and with what text.
  struct ItemDesc {
    bool visible = true;
    std::string text;
  };
  using ItemsDesc = std::map<std::string, ItemDesc>;
  /// The immediate-mode items, drawn each frame while the popup shows with the bitmap font named by `style` (none:
  /// a button still answers clicks, a text draws nothing). A button is known by its `name`, a text by its
  /// `uniqueId`.
  struct GUIButton {
    std::string name;
    Rect position;
    std::string text;
    std::string style;
    bool visible = true;
    std::shared_ptr<BitmapFontText> drawn;

    const std::string& Id() const { return name; }
  };
  struct GUIText {
    std::string uniqueId;
    Rect position;
    std::string text;
    std::string style;
    bool visible = true;
    std::shared_ptr<BitmapFontText> drawn;

    const std::string& Id() const { return uniqueId; }
  };

  explicit Popup(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  bool IsVisible() const { return visible_; }
  /// The immediate-mode button clicked this frame, empty otherwise.
  const std::string& GUIButtonClicked() const { return guiButtonClicked_; }

  void AddGUIButton(const std::string& name, const Rect& position, const std::string& text,
                    const std::string& style = {});
  void AddGUIText(const std::string& uniqueId, const Rect& position, const std::string& text,
                  const std::string& style = {});
  void AddOverlay(std::shared_ptr<Overlay> overlay) { AddOverlay({}, std::move(overlay)); }
  void AddOverlay(const std::string& id, std::shared_ptr<Overlay> overlay);
  void AddText(std::shared_ptr<BitmapFontText> text) { AddText({}, std::move(text)); }
  void AddText(const std::string& id, std::shared_ptr<BitmapFontText> text);
  void AddButton(std::shared_ptr<Button> button) { AddButton({}, std::move(button)); }
  void AddButton(const std::string& id, std::shared_ptr<Button> button);

  void Show(const ItemsDesc* itemsDesc = nullptr);
  void ChangeItem(const std::string& name, const ItemDesc& desc);
  void Hide();
  /// Once a frame: forgets last frame's click.
  void Update() { guiButtonClicked_.clear(); }
  /// Draws the immediate-mode items; a touch released on a button this frame is its click.
  void GUIUpdate();
  void Destroy();

  const std::vector<std::pair<std::string, std::shared_ptr<Button>>>& Buttons() const { return buttons_; }

 private:
  template <class Item>
  static void DrawItem(Item& item);
  /// `visit` on every text, then every button, until it answers true.
  template <class Visit>
  void ForEachGUIItem(Visit visit) {
    for (GUIText& item : guiTexts_) {
      if (visit(item)) return;
    }
    for (GUIButton& item : guiButtons_) {
      if (visit(item)) return;
    }
  }

  std::string name_;
  std::vector<GUIButton> guiButtons_;
  std::vector<GUIText> guiTexts_;
  std::vector<std::pair<std::string, std::shared_ptr<Overlay>>> overlays_;
  std::vector<std::pair<std::string, std::shared_ptr<BitmapFontText>>> texts_;
  std::vector<std::pair<std::string, std::shared_ptr<Button>>> buttons_;
  std::string guiButtonClicked_;
  bool visible_ = false;
};

/// A stack of popups of which only the front one shows.
class PopupsHolder {
 public:
  Popup* FrontPopup() const { return frontPopup_; }
  Popup* CreatePopup(const std::string& name);
  void DestroyPopup(const std::string& name);
  /// Shows the named popup over the front one. A name that is not registered leaves no front popup (and the one
  /// that was showing stays, with nothing left to pop it).
  void Push(const std::string& name, const Popup::ItemsDesc* itemsDesc = nullptr);
  void Pop();
  void Remove(const std::string& name);
  void Clear();
  bool IsInStack(const std::string& name) const;
  void Update();
  void GUIUpdate();
  void Destroy();
  size_t StackSize() const { return stack_.size(); }

 private:
  std::map<std::string, std::unique_ptr<Popup>> popups_;
  std::vector<std::pair<std::string, Popup::ItemsDesc>> stack_;  // with the descriptions it was pushed with
  Popup* frontPopup_ = nullptr;
};

}  // namespace KVX::UI
