/*
 * Answers the game's native calls on a desktop, where there is nothing native to reach. Each call
 * is turned into a line of text that Note logs and appends to calls_, and the caller gets a fixed,
 * empty or zero answer. Only an alert goes further, to the presentAlert callback from the
 * settings.
 */
#include "platform/local_native_helpers.h"

#include "engine/base/log.h"

#include <fmt/format.h>

namespace platform {

engine::Status LocalNativeHelpers::Note(std::string call) {
  // Logged before the move, which gives the text away to the list.
  engine::Log::Info("native: {}", call);
  calls_.push_back(std::move(call));
  return {};
}

engine::Status LocalNativeHelpers::OpenAlert(const AlertRequest& request) {
  Note(fmt::format("open alert '{}'", request.title));
  // The callback is optional. Without it the status returned is the same, so only the warning
  // shows that nobody will answer.
  if (settings_.presentAlert) {
    settings_.presentAlert(request);
  } else {
    engine::Log::Warning("native: no dialog to show the alert '{}' in; it gets no answer", request.title);
  }
  return {};
}

engine::Result<MessageCounts> LocalNativeHelpers::GetMessagesCount() {
  Note("get message counts");
  return MessageCounts{};
}

engine::Status LocalNativeHelpers::SetInGameFlag(bool inGame) { return Note(fmt::format("in game {}", inGame)); }

// The notification's text is not recorded, only its title and delay.
engine::Status LocalNativeHelpers::ScheduleLocalNotification(const std::string& title, const std::string&,
                                                             int delaySeconds) {
  return Note(fmt::format("schedule notification '{}' in {} s", title, delaySeconds));
}

engine::Status LocalNativeHelpers::SendTweet(const std::string& text, const std::string& url, const std::string&) {
  return Note(fmt::format("share '{}' {}", text, url));
}

engine::Status LocalNativeHelpers::CheckLogin(const std::optional<std::string>& nextUrl) {
  return Note(nextUrl ? fmt::format("check login then {}", *nextUrl) : std::string("check login"));
}

engine::Status LocalNativeHelpers::RequestGraphPath(const std::string& path) {
  return Note(fmt::format("request graph path {}", path));
}

engine::Status LocalNativeHelpers::OpenDialog(const std::string& action, const DialogParameters& params) {
  std::string call = fmt::format("open dialog {}", action);
  // Parameters keep their order: action "feed" with a=1 and b=2 is noted as "open dialog feed:
  // a=1, b=2", and without parameters there is no colon.
  for (size_t i = 0; i < params.size(); ++i) {
    call += fmt::format("{}{}={}", i == 0 ? ": " : ", ", params[i].first, params[i].second);
  }
  return Note(std::move(call));
}

engine::Result<std::optional<std::string>> LocalNativeHelpers::NetworkDate() {
  Note("network date");
  // The result holds an empty optional, which tells the caller that there is no date.
  return std::optional<std::string>();
}

engine::Result<double> LocalNativeHelpers::NetworkTimeOffsetSeconds() {
  Note("network time offset");
  return 0.0;
}

engine::Result<int> LocalNativeHelpers::NetworkResponsesCount() {
  Note("network responses count");
  return 0;
}

}  // namespace platform
