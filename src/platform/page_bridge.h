#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// The web page that hosts a web build of the game. Calls go out to the page and return nothing: the page answers,
/// when it does, with a notice, a message "OnJSNotification" with one text, to the scene object named in
/// `kNoticeTarget`, always in a later frame than the call. A build outside a hosting page has a bridge whose calls do
/// nothing and whose page address is a local file.
class PageBridge {
 public:
  static constexpr std::string_view kNoticeTarget = "PelloraAPI";
  static constexpr std::string_view kNoticeMessage = "OnJSNotification";

  virtual ~PageBridge() = default;

  /// Calls the page function `function` (which may be a script expression such as "getGameInstance().invoke") with
  /// text arguments, each passed as a string.
  virtual void CallFunction(std::string_view function, const std::vector<std::string>& arguments) = 0;
  /// Evaluates a script text in the page.
  virtual void Evaluate(std::string_view script) = 0;
  /// The address of the document that hosts the game.
  virtual std::string DocumentAddress() const = 0;
  /// Whether the game runs inside the engine's editor rather than a player.
  virtual bool InEditor() const = 0;
};

}  // namespace platform
