#pragma once

#include "engine/base/result.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

/// A native alert: a title, a message, the confirming button and any others.
struct AlertRequest {
  std::string title;
  std::string message;
  std::string button = "OK";
  std::vector<std::string> otherButtons;
  /// Whether the game pauses while the alert is up.
  bool pausesGame = true;
};

struct MessageCounts {
  int unread = 0;
  int total = 0;
};

/// The phone's native side that the game calls out to: the alert dialog, the publisher's news board and its message
/// counters, local notifications, sharing, the social sign-in and the network clock. Each call reports the native
/// side's failure (a missing class or method) as its own.
///
/// Answers do not come back through here: the native side sends the message "dispatch" with "event|payload" to the
/// object "__dispatcher" (the alert: "alertButtonClicked|" and the chosen button's text), always in a later frame
/// than the call, and the sign-in answers with messages of its own.
class NativeHelpers {
 public:
  virtual ~NativeHelpers() = default;

  virtual engine::Status OpenAlert(const AlertRequest& request) = 0;

  virtual engine::Result<MessageCounts> GetMessagesCount() = 0;
  virtual engine::Status ShowBoard() = 0;
  virtual engine::Status ShowUrgentBoard() = 0;
  virtual engine::Status DismissBoard() = 0;
  virtual engine::Status SetInGameFlag(bool inGame) = 0;

  virtual engine::Status ScheduleLocalNotification(const std::string& title, const std::string& text,
                                                   int delaySeconds) = 0;
  virtual engine::Status CancelAllLocalNotifications() = 0;

  /// `url` and `image` are left out when empty.
  virtual engine::Status SendTweet(const std::string& text, const std::string& url, const std::string& image) = 0;

  /// With `nextUrl`, the sign-in redirects there afterwards.
  virtual engine::Status CheckLogin(const std::optional<std::string>& nextUrl) = 0;
  virtual engine::Status RequestGraphPath(const std::string& path) = 0;
  /// The dialog's text parameters, handed over in this order.
  using DialogParameters = std::vector<std::pair<std::string, std::string>>;
  virtual engine::Status OpenDialog(const std::string& action, const DialogParameters& params) = 0;
  virtual engine::Status Logout() = 0;

  /// The network clock's date as "dd-MMM-yyyy HH:mm:ss", or nothing when it has none.
  virtual engine::Result<std::optional<std::string>> NetworkDate() = 0;
  virtual engine::Result<double> NetworkTimeOffsetSeconds() = 0;
  virtual engine::Result<int> NetworkResponsesCount() = 0;
};

}  // namespace platform
