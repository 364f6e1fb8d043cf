#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "platform/native_helpers.h"

#include <optional>
#include <string>
#include <vector>

/// The native alert where there is none: the game's own dialog, on the hidden object "__alert". The chosen button
/// is sent as the native side would, "dispatch" with "alertButtonClicked|" and the button's text to "__dispatcher",
/// in a later frame than the choice, so that a caller may register its callback after opening the alert.
///
/// With a UI manager the alert is drawn as the popup `kPrefab` on top of the popup stack, the title and message
/// filled in and one button per choice (the main one first) that chooses its text; without one it is only kept.
/// The UI manager is optional, asked for where used: it comes with the main scene only. The native dispatcher makes
/// itself on first use.
class LocalAlertDialog : public engine::Component {
  TORVANE_COMPONENT(LocalAlertDialog, engine::Component)

 public:
  static constexpr std::string_view kObjectName = "__alert";
  static constexpr std::string_view kEvent = "alertButtonClicked";
  static constexpr std::string_view kPrefab = "prefabs/ui/core/alert_dialog.xml";
  static constexpr std::string_view kButtonPrefab = "prefabs/ui/kit/button_blue.xml";

  static void Describe(engine::TypeInfo<LocalAlertDialog>& type);

  /// Shows the alert, replacing one that is up. Made, persistent, on first use.
  static void Present(const platform::AlertRequest& request);
  static LocalAlertDialog* Instance();

  void OnCreate();
  void OnDestroy();
  void OnFrame();

  /// The alert that is up, if any.
  const std::optional<platform::AlertRequest>& Shown() const { return shown; }
  /// The player pressed the button with this text: the alert closes and the answer leaves in a later frame.
  void Choose(std::string_view button);
  /// The drawn alert, while it is up and there is a UI to draw it in.
  engine::Node* View() const { return view.Get(); }

 private:
  void Draw(const platform::AlertRequest& request);
  void CloseView();
  /// A choice button's release.
  void OnChoice(engine::Component* sender);

  inline static LocalAlertDialog* instance = nullptr;
  engine::Ref<engine::Node> view;
  /// Each drawn button's object and its choice.
  std::vector<std::pair<engine::Ref<engine::Node>, std::string>> choices;
  std::optional<platform::AlertRequest> shown;
  std::optional<std::string> answer;
  uint64_t answerFrame = 0;
};
