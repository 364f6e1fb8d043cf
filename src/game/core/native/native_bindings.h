#pragma once

#include "engine/base/result.h"
#include "game/core/time/utc_date.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// The game's calls to the device's native side, through `AppServices::native`. Each reports the native side's
// failure, or that there is no native side at all.

namespace KVX::Pellora {

/// The native alert. Its answer arrives at the "__dispatcher" object as "alertButtonClicked" with the chosen button.
struct AlertViewBindings {
  static engine::Status AlertBox(const std::string& title, const std::string& message);
  static engine::Status AlertBox(const std::string& title, const std::string& message, const std::string& button);
  static engine::Status AlertBox(const std::string& title, const std::string& message, const std::string& button,
                                 const std::vector<std::string>& otherButtons);
  static engine::Status AlertBox(const std::string& title, const std::string& message, const std::string& button,
                                 const std::vector<std::string>& otherButtons, bool pauseGame);
};

/// The social network's sign-in; it answers with messages of its own.
struct FBBindings {
  static engine::Status CheckLogin();
  static engine::Status CheckLogin(const std::string& nextURL);
  static engine::Status RequestGraphPath(const std::string& path);
  /// The parameters reach the dialog in the order given.
  static engine::Status OpenDialog(const std::string& dialogAction,
                                   const std::vector<std::pair<std::string, std::string>>& params);
  static engine::Status Logout();
};

struct LNBindings {
  /// `action` is not passed on.
  static engine::Status ScheduleLocalNotification(const std::string& text, const std::string& action, int delay,
                                                  const std::string& title);
  static engine::Status CancelAllLocalNotifications();
};

/// The publisher's news board and its message counters.
struct PLUtilsBindings {
  static engine::Status GetMessagesCount(int& unread, int& count);
  static engine::Status ShowBoard();
  static bool ShowUrgentBoard();
  static engine::Status DismissBoard();
  static engine::Status SetInGameFlag(bool flag);
  static void ShowCorporateInfo() {}
  static void ShowMoreGames() {}
  static std::string GetUniqueDeviceId() { return {}; }
};

struct TWBindings {
  static bool CanSendTweet() { return true; }
  static engine::Status SendTweet(const std::string& text);
  static engine::Status SendTweet(const std::string& text, const std::string& url);
  static engine::Status SendTweet(const std::string& text, const std::string& url, const std::string& image);
};

struct UtilsBindings {
  static bool IsMusicPlaying() { return false; }
  static void ConsoleLog(std::string_view text);
};

struct WebViewBindings {
  struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
  };
  static void OpenURL(const std::string&, Rect) {}
  static void OpenURL(const std::string&, Rect, bool) {}
  static void OpenURL(const std::string&, Rect, bool, bool) {}
  static void CloseOpenedURL() {}
};

}  // namespace KVX::Pellora

namespace KVX::Core {

struct iOSUtils {
  static std::string GetAppVersion() { return "1.0"; }
  /// The network clock's date; the device's clock when it has none or its text does not read.
  static UtcDate GetNetworkDate();
  static double GetNetworkTimeOffset();
  static bool IsNetworkDateValid();
  /// "31-Jan-2027 12:00:00" (English month abbreviations), or nothing.
  static std::optional<UtcDate> ParseNetworkDate(std::string_view text);
};

}  // namespace KVX::Core

struct AndroidUtils {
  /// The application's version as the device reports it; empty without a device.
  static std::string GetVersionName();
  static bool HasFocus() { return focused; }
  /// The start-up component reports the application's focus here.
  static void SetFocus(bool hasFocus) { focused = hasFocus; }
  static void Quit();

 private:
  inline static bool focused = true;
};

struct PluginsUtils {
  static bool DeviceIsTablet() { return false; }
};
