#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {
class PageBridge;
}

namespace com::pellora {

/// A page call kept for later: the page function and its one text argument, if any.
struct CallArgs {
  std::string functionName;
  std::optional<std::string> data;

  explicit CallArgs(std::string function) : functionName(std::move(function)) {}
  CallArgs(std::string function, std::optional<std::string> text)
      : functionName(std::move(function)), data(std::move(text)) {}
};

/// Every request of the game to its hosting page. A service call names the page's service as the first argument of
/// "getGameInstance().invokeService"; an API call adds its function as the member "method" of a JSON object body.
/// With no page installed (the default), every call returns at once.
class JSCaller {
 public:
  /// Entries in order; a text that is itself a JSON object goes in as that object, anything else as a string.
  using JsonEntries = std::vector<std::pair<std::string, std::string>>;

  static constexpr std::string_view kInvokeService = "getGameInstance().invokeService";
  static constexpr std::string_view kConsoleLog = "console.log";

  /// The page that calls go to; null for none. The caller keeps it alive while it is installed.
  static void UsePage(platform::PageBridge* page) { installedPage = page; }
  static platform::PageBridge* Page() { return installedPage; }

  static void Call(std::string_view functionName) { Call(functionName, std::nullopt); }
  /// An empty text is data and is passed.
  static void Call(std::string_view functionName, const std::optional<std::string>& data);
  static void Call(const CallArgs& args) { Call(args.functionName, args.data); }
  /// Falls back to a plain service call with the data unchanged when the data is no JSON object or already names a
  /// method, and tells the page console why.
  static void Call(std::string_view apiName, std::string_view functionName, const std::string& data);

  static std::string BuildJSON(const JsonEntries& source);

  static void callJs(std::string_view functionName, const std::vector<std::string>& params);
  static void consoleLog(std::string_view message);

 private:
  inline static platform::PageBridge* installedPage = nullptr;
};

}  // namespace com::pellora
