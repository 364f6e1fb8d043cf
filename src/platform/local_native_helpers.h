#pragma once

#include "platform/native_helpers.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {

struct LocalNativeHelpersSettings {
  /// Shows an alert in the game's own window, since a desktop has no native one; the shown dialog sends the answer.
  std::function<void(const AlertRequest&)> presentAlert;
};

/// The native side as a desktop has it: the alert goes to the game's own dialog, everything else is logged and
/// does nothing; message counts are 0 and the network clock has no date.
class LocalNativeHelpers final : public NativeHelpers {
 public:
  explicit LocalNativeHelpers(LocalNativeHelpersSettings settings = {}) : settings_(std::move(settings)) {}

  engine::Status OpenAlert(const AlertRequest& request) override;
  engine::Result<MessageCounts> GetMessagesCount() override;
  engine::Status ShowBoard() override { return Note("show board"); }
  engine::Status ShowUrgentBoard() override { return Note("show urgent board"); }
  engine::Status DismissBoard() override { return Note("dismiss board"); }
  engine::Status SetInGameFlag(bool inGame) override;
  engine::Status ScheduleLocalNotification(const std::string& title, const std::string& text,
                                           int delaySeconds) override;
  engine::Status CancelAllLocalNotifications() override { return Note("cancel all local notifications"); }
  engine::Status SendTweet(const std::string& text, const std::string& url, const std::string& image) override;
  engine::Status CheckLogin(const std::optional<std::string>& nextUrl) override;
  engine::Status RequestGraphPath(const std::string& path) override;
  engine::Status OpenDialog(const std::string& action, const DialogParameters& params) override;
  engine::Status Logout() override { return Note("log out"); }
  engine::Result<std::optional<std::string>> NetworkDate() override;
  engine::Result<double> NetworkTimeOffsetSeconds() override;
  engine::Result<int> NetworkResponsesCount() override;

  /// Every call so far, as logged ("show board", "schedule notification 'Fuel' in 420 s"...), for tests and the driver.
  const std::vector<std::string>& Calls() const { return calls_; }

 private:
  engine::Status Note(std::string call);

  LocalNativeHelpersSettings settings_;
  std::vector<std::string> calls_;
};

}  // namespace platform
