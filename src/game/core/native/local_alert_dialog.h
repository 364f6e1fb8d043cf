#pragma once

#include "engine/scene/component.h"
#include "platform/native_helpers.h"

#include <optional>
#include <string>

/// The native alert where there is none: the game's own dialog, on the hidden object "__alert". The chosen button
/// is sent as the native side would, "dispatch" with "alertButtonClicked|" and the button's text to "__dispatcher",
/// in a later frame than the choice, so that a caller may register its callback after opening the alert.
class LocalAlertDialog : public engine::Component {
  TORVANE_COMPONENT(LocalAlertDialog, engine::Component)

 public:
  static constexpr std::string_view kObjectName = "__alert";
  static constexpr std::string_view kEvent = "alertButtonClicked";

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

 private:
  inline static LocalAlertDialog* instance = nullptr;
  std::optional<platform::AlertRequest> shown;
  std::optional<std::string> answer;
  uint64_t answerFrame = 0;
};
