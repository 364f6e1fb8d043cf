#pragma once

#include "engine/scene/component.h"

#include <memory>
#include <string>
#include <vector>

namespace KVX::UI {
class BitmapFontText;
class Button;
class Composition;
class Overlay;
class PopupsHolder;
class Scroller;
class UIElement;
}  // namespace KVX::UI

/// A screen built from the legacy toolkit alone, to see and drive it: a title, a list of rows in a clipped
/// scroller, a panel with a status line and two buttons, and a popup. Tapping a row or "Open" pushes the popup
/// with that row's text; its buttons pop it; "Fade" fades the screen to black and back.
///
/// The popup is clipped by a rectangle over the whole screen that is made before the list's, so that its camera
/// draws after the list's; while it shows, touches go to its input layer only.
class LegacySampleScreen final : public engine::Component {
  TORVANE_COMPONENT(LegacySampleScreen, engine::Component)

 public:
  static constexpr const char* kHolderName = "Main";
  static constexpr const char* kPopupName = "InfoPopup";
  static constexpr const char* kListName = "list";
  /// Seconds of each half of the fade.
  static constexpr float kFadeSeconds = 0.4f;

  static void Describe(engine::TypeInfo<LegacySampleScreen>& type);
  void OnBegin();
  void OnDestroy();

  /// The atlas and the two fonts, by the names the toolkit registered them under; the rows of the list.
  std::string atlas = "kit";
  std::string titleFont = "title";
  std::string bodyFont = "body";
  int rows = 12;

 private:
  void BuildScreen();
  void BuildPopup();
  void BuildList();
  std::shared_ptr<KVX::UI::Button> MakeButton(const std::string& templateName, float x, float y, float width,
                                              float height, const std::string& text, int depth);
  void OpenPopup(const std::string& message);
  void ClosePopup();

  std::vector<std::shared_ptr<KVX::UI::UIElement>> drawn_;
  std::vector<std::shared_ptr<KVX::UI::Button>> buttons_;
  std::shared_ptr<KVX::UI::Composition> popupPanel_;
  std::shared_ptr<KVX::UI::Overlay> popupShade_;
  std::shared_ptr<KVX::UI::BitmapFontText> status_;
  std::shared_ptr<KVX::UI::Scroller> list_;
  KVX::UI::PopupsHolder* holder_ = nullptr;
};
