/*
 * Forwards the game's alert, login, notification, board and tweet calls to the platform's native
 * helpers, and supplies network time with the device clock as fallback. Most calls go through
 * WithNative, which turns an absent native side into a failed status instead of a crash. The
 * helpers, device and world are looked up on each call and may each be absent. Nothing is cached
 * here, so calls need no order among themselves.
 */
#include "game/core/native/native_bindings.h"

#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "game/core/app/app_services.h"
#include "platform/device.h"
#include "platform/native_helpers.h"

#include <array>
#include <charconv>

namespace {

// The return type is whatever the callable returns, and that type must offer a static Failure
// taking a text. A callable returning void or bool would not compile.
template <class Call>
auto WithNative(Call&& call) -> decltype(call(std::declval<platform::NativeHelpers&>())) {
  platform::NativeHelpers* native = GetAppServices().native;
  // Inside decltype the call is not evaluated, so the null pointer is not dereferenced; the
  // expression only names the type.
  if (!native) return decltype(call(*native))::Failure("no native side");
  return call(*native);
}

// The shared end of the AlertBox overloads, which differ only in the defaults they fill in.
engine::Status Alert(platform::AlertRequest request) {
  return WithNative([&](platform::NativeHelpers& native) { return native.OpenAlert(request); });
}

}  // namespace

namespace KVX::Pellora {

// Defaults to a single "OK" button and to pausing the game; only the longest overload lets the
// caller choose not to pause.
engine::Status AlertViewBindings::AlertBox(const std::string& title, const std::string& message) {
  return Alert({title, message, "OK", {}, true});
}
engine::Status AlertViewBindings::AlertBox(const std::string& title, const std::string& message,
                                           const std::string& button) {
  return Alert({title, message, button, {}, true});
}
engine::Status AlertViewBindings::AlertBox(const std::string& title, const std::string& message,
                                           const std::string& button, const std::vector<std::string>& otherButtons) {
  return Alert({title, message, button, otherButtons, true});
}
engine::Status AlertViewBindings::AlertBox(const std::string& title, const std::string& message,
                                           const std::string& button, const std::vector<std::string>& otherButtons,
                                           bool pauseGame) {
  return Alert({title, message, button, otherButtons, pauseGame});
}

// Passes nullopt, so the native side can tell "no URL" from an empty one.
engine::Status FBBindings::CheckLogin() {
  return WithNative([](platform::NativeHelpers& native) { return native.CheckLogin(std::nullopt); });
}
engine::Status FBBindings::CheckLogin(const std::string& nextURL) {
  return WithNative([&](platform::NativeHelpers& native) { return native.CheckLogin(nextURL); });
}
engine::Status FBBindings::RequestGraphPath(const std::string& path) {
  return WithNative([&](platform::NativeHelpers& native) { return native.RequestGraphPath(path); });
}
engine::Status FBBindings::OpenDialog(const std::string& dialogAction,
                                      const std::vector<std::pair<std::string, std::string>>& params) {
  return WithNative([&](platform::NativeHelpers& native) { return native.OpenDialog(dialogAction, params); });
}
engine::Status FBBindings::Logout() {
  return WithNative([](platform::NativeHelpers& native) { return native.Logout(); });
}

// The second string is accepted but not used. The native call takes the title before the text, the
// reverse of the order here, and delay is passed on unchanged.
engine::Status LNBindings::ScheduleLocalNotification(const std::string& text, const std::string&, int delay,
                                                     const std::string& title) {
  return WithNative(
      [&](platform::NativeHelpers& native) { return native.ScheduleLocalNotification(title, text, delay); });
}
engine::Status LNBindings::CancelAllLocalNotifications() {
  return WithNative([](platform::NativeHelpers& native) { return native.CancelAllLocalNotifications(); });
}

engine::Status PLUtilsBindings::GetMessagesCount(int& unread, int& count) {
  // The return type is spelled out because the lambda returns both a failure and an empty brace,
  // from which none could be deduced.
  return WithNative([&](platform::NativeHelpers& native) -> engine::Status {
    engine::Result<platform::MessageCounts> counts = native.GetMessagesCount();
    // Returns before the assignments, so on failure both output parameters keep the caller's
    // values.
    if (!counts) return engine::Status::Failure(counts.Error());
    unread = counts->unread;
    count = counts->total;
    return {};
  });
}
engine::Status PLUtilsBindings::ShowBoard() {
  return WithNative([](platform::NativeHelpers& native) { return native.ShowBoard(); });
}
// Returns true in each case, also without a native side; the status is dropped.
bool PLUtilsBindings::ShowUrgentBoard() {
  WithNative([](platform::NativeHelpers& native) { return native.ShowUrgentBoard(); });
  return true;
}
engine::Status PLUtilsBindings::DismissBoard() {
  return WithNative([](platform::NativeHelpers& native) { return native.DismissBoard(); });
}
engine::Status PLUtilsBindings::SetInGameFlag(bool flag) {
  return WithNative([&](platform::NativeHelpers& native) { return native.SetInGameFlag(flag); });
}

// The shorter overloads pass empty strings for the missing url and image, so the native side
// receives three strings either way.
engine::Status TWBindings::SendTweet(const std::string& text) { return SendTweet(text, {}, {}); }
engine::Status TWBindings::SendTweet(const std::string& text, const std::string& url) {
  return SendTweet(text, url, {});
}
engine::Status TWBindings::SendTweet(const std::string& text, const std::string& url, const std::string& image) {
  return WithNative([&](platform::NativeHelpers& native) { return native.SendTweet(text, url, image); });
}

void UtilsBindings::ConsoleLog(std::string_view text) { engine::Log::Info("{}", text); }

}  // namespace KVX::Pellora

namespace KVX::Core {

namespace {
// Prefers the clock of the current world, so time follows whatever clock that world uses; the
// system clock serves only while no world exists.
UtcDate DeviceNow() {
  const engine::World* world = engine::World::Current();
  return UtcDate::FromTicks(world ? world->GetWallClock().NowTicks() : engine::SystemWallClock().NowTicks());
}

// Succeeds only if the entire text is a number: "12" passes, while "1x", an empty text and " 5"
// fail, as from_chars skips no spaces. On failure out may already have been written, as with "1x".
bool ReadNumber(std::string_view text, int& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}
}  // namespace

// Reads a fixed-width date as UTC and gives nullopt for anything that does not fit. "02-Jan-1970
// 01:00:00" is 1 day and 1 hour after the epoch: 86400 + 3600 = 90000 seconds.
std::optional<UtcDate> iOSUtils::ParseNetworkDate(std::string_view text) {
  // dd-MMM-yyyy HH:mm:ss
  static constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // The length is tested first, which keeps the indexing and the substr calls below within the
  // text. Days must have two digits, so "2-Jan-..." is refused.
  if (text.size() != 20 || text[2] != '-' || text[6] != '-' || text[11] != ' ' || text[14] != ':' || text[17] != ':') {
    return std::nullopt;
  }
  int day = 0, year = 0, hour = 0, minute = 0, second = 0;
  if (!ReadNumber(text.substr(0, 2), day) || !ReadNumber(text.substr(7, 4), year) ||
      !ReadNumber(text.substr(12, 2), hour) || !ReadNumber(text.substr(15, 2), minute) ||
      !ReadNumber(text.substr(18, 2), second)) {
    return std::nullopt;
  }
  // Case matters: "JAN" is not found, and month then ends at 12, one past the last index.
  unsigned month = 0;
  while (month < kMonths.size() && kMonths[month] != text.substr(3, 3)) ++month;
  using namespace std::chrono;
  // An unknown month becomes 13 here, which is harmless as chrono builds invalid dates without
  // complaint and the next line rejects them.
  const year_month_day date{std::chrono::year(year), std::chrono::month(month + 1), std::chrono::day(day)};
  // ok() knows the month lengths and leap years, so 30-Feb is refused. A leap second written as 60
  // is refused as well.
  if (month == kMonths.size() || !date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  // sys_days counts whole days since the Unix epoch, so no local time zone enters the result.
  const int64_t unixSeconds = sys_days(date).time_since_epoch().count() * 86400 + hour * 3600 + minute * 60 + second;
  return UtcDate::FromUnixSeconds(unixSeconds);
}

// Falls back to the device clock in four cases: no native side, a failed call, a success without a
// date, and a text that does not parse. The caller can't tell from the result which clock it got;
// IsNetworkDateValid reports separately on network responses.
UtcDate iOSUtils::GetNetworkDate() {
  platform::NativeHelpers* native = GetAppServices().native;
  engine::Result<std::optional<std::string>> text =
      native ? native->NetworkDate() : engine::Result<std::optional<std::string>>::Failure("no native side");
  // Two levels: the result may have failed, or have succeeded with an empty optional. Both must be
  // ruled out before the double dereference below.
  if (!text || !*text) return DeviceNow();
  engine::Log::Info("netDate: {}", **text);
  return ParseNetworkDate(**text).value_or(DeviceNow());
}

// In seconds. 0 stands for no native side and for a failed call too, so it does not prove that the
// clocks agree.
double iOSUtils::GetNetworkTimeOffset() {
  platform::NativeHelpers* native = GetAppServices().native;
  if (!native) return 0;
  engine::Result<double> offset = native->NetworkTimeOffsetSeconds();
  return offset ? *offset : 0;
}

bool iOSUtils::IsNetworkDateValid() {
  platform::NativeHelpers* native = GetAppServices().native;
  if (!native) return false;
  engine::Result<int> count = native->NetworkResponsesCount();
  // A failed call counts as not valid, the same as zero responses.
  return count && *count > 0;
}

}  // namespace KVX::Core

// An empty string means that no device is available.
std::string AndroidUtils::GetVersionName() {
  const platform::Device* device = GetAppServices().device;
  return device ? device->ApplicationVersion() : std::string();
}

// Asks both the device and the world to quit, each only if present; without either, nothing
// happens. These are requests, so code after the call may still run.
void AndroidUtils::Quit() {
  if (platform::Device* device = GetAppServices().device) device->RequestQuit();
  if (engine::World* world = engine::World::Current()) world->RequestQuit();
}
