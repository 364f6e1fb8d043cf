/*
 * Estimates the current UTC time from the last answer of a time service and the ticks counted
 * since. lastReqDateTime, lastReqTicks and lastReqSuccessful form the shared base: OnCreate()
 * fills it from the device, RequestFrom() renews it through OnRequestSuccess() or
 * OnRequestFailure(), and TrustedNow() reads it. Callers take an estimate at once or pass a
 * callback that may be answered after a request. inRequestDateTime keeps requests from
 * overlapping, so AwaitRequest() joins one that is already under way.
 */
#include "game/core/time/date_time_manager.h"

#include "engine/base/log.h"
#include "engine/io/http_client.h"
#include "engine/io/json.h"
#include "engine/scene/world.h"
#include "game/core/app/app_services.h"
#include "game/core/asserts.h"
#include "platform/device.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

constexpr std::string_view kTimePath = "test/services/getTime.php?nocache=";
constexpr std::string_view kTimestampPath = "v1/timestamp";
constexpr float kValidationSpacingSeconds = 0.6f;
constexpr float kBusyRecheckSeconds = 1;

// The digit check comes first because from_chars alone would take a minus sign and stop quietly at
// trailing text. A number too large for int64_t, such as 9223372036854775808, gives no value.
std::optional<int64_t> ParseDigits(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

/// The time service's answer: milliseconds since the epoch, as plain digits.
std::optional<int64_t> SecondsFromMilliseconds(const std::string& body) {
  const std::optional<int64_t> milliseconds = ParseDigits(body);
  if (!milliseconds) return std::nullopt;
  return *milliseconds / 1000;
}

/// The social API's "timestamp" answer: {"error": "ok", "data": SECONDS}.
std::optional<int64_t> SecondsFromTimestamp(const std::string& body) {
  const engine::Result<engine::Json> answer = engine::Json::Parse(body);
  const engine::Json* error = answer ? answer->Find("error") : nullptr;
  const engine::Json* data = answer ? answer->Find("data") : nullptr;
  if (error && error->IsString() && error->AsString() == "ok" && data && data->IsInt()) return data->AsInt();
  return std::nullopt;
}

// Without a device service the connection counts as present, so the request is still tried.
bool Reachable() {
  const platform::Device* device = GetAppServices().device;
  return !device || device->InternetReachable();
}

}  // namespace

/// Where a time request goes after the base address (the tick follows), and how its answer reads.
struct DateTimeManager::TimeService {
  std::string_view query;
  std::optional<int64_t> (*seconds)(const std::string& body);
  std::string_view routine;    // named in the warning of a failure
  std::string_view badAnswer;  // the warning for an answer that does not read
};

const DateTimeManager::TimeService DateTimeManager::kTimeService{kTimePath, SecondsFromMilliseconds, "RequestDateTime",
                                                                 "the answer is not a plain number of milliseconds"};
// requestURL already ends in its path, added in OnCreate(), so this query holds only the
// parameter, whereas that of kTimeService holds the path as well.
const DateTimeManager::TimeService DateTimeManager::kTimestampService{
    "?nocache=", SecondsFromTimestamp, "RequestDateTimeOld", "the answer is not a good timestamp"};

// A stopped request leaves `error` empty too, so `stopped` has to be tested before an empty error
// is read as success.
struct DateTimeManager::Reply {
  bool stopped = false;
  std::string error;  // empty on a good reply
  std::string body;
};

void DateTimeManager::OnCreate() {
  resetDateOnRequestFail = GetServicesSettings().resetDateOnRequestFail;
  if (!GetServicesSettings().socialApiAddress.empty()) {
    requestURL = GetServicesSettings().socialApiAddress + std::string(kTimestampPath);
  }
  // The base is filled before the routine starts: with an empty service address the first request
  // has nothing to wait for, and assigning after it would overwrite its result.
  lastReqDateTime = DeviceNow();
  lastReqSuccessful = false;
  lastReqTicks = TickCount();
  StartRoutine(RefreshDateTime(static_cast<float>(trustThreshold)));
}

void DateTimeManager::OnAppPause(bool paused) {
  if (!paused && !inRequestDateTime) StartRoutine(RequestDateTime());
}

int64_t DateTimeManager::TickCount() const {
  // Halves go to the even neighbour, the default rounding.
  return static_cast<int64_t>(std::nearbyint(GetWorld().GetFrameClock().Seconds() * ticksPerSecond));
}

DateTimeManager::UtcDate DateTimeManager::DeviceNow() const {
  return UtcDate::FromTicks(GetWorld().GetWallClock().NowTicks());
}

// Returns the device clock while it lies within trustThreshold seconds of the estimate, the limit
// included, and the estimate otherwise. With an estimate of 12:00:00 and a threshold of, say, 60,
// a device showing 12:00:40 gives 12:00:40, and one showing 14:00:00 gives 12:00:00.
DateTimeManager::Trusted DateTimeManager::TrustedNow() const {
  Trusted trusted;
  trusted.elapsedSeconds =
      (TickCount() - lastReqTicks) / ticksPerSecond - static_cast<int64_t>(std::nearbyint(halfRtt));
  const UtcDate estimate = lastReqDateTime + KVX::Core::Seconds(trusted.elapsedSeconds);
  const UtcDate device = DeviceNow();
  trusted.fromDevice = std::abs(KVX::Core::TotalSeconds(device - estimate)) <= static_cast<double>(trustThreshold);
  trusted.now = trusted.fromDevice ? device : estimate;
  return trusted;
}

void DateTimeManager::GetDate(UtcDate& now, bool& dateIsValid) const {
  now = TrustedNow().now;
  dateIsValid = lastReqSuccessful;
}

// lastDate and lastDateWasValid are both input and output: they come back as the present time and
// its validity, so the old values have to be used before they are overwritten. On the estimate
// branch, a base 60 s after lastDate with 30 s elapsed gives 90.
bool DateTimeManager::GetDeltaSeconds(UtcDate& lastDate, bool& lastDateWasValid, int64_t& deltaSeconds) const {
  const bool givenWasValid = lastDateWasValid;
  lastDateWasValid = lastReqSuccessful;
  const Trusted trusted = TrustedNow();
  deltaSeconds = trusted.fromDevice ? KVX::Core::WholeSeconds(trusted.now - lastDate)
                                    : KVX::Core::WholeSeconds(lastReqDateTime - lastDate) + trusted.elapsedSeconds;
  lastDate = trusted.now;
  return givenWasValid || lastReqSuccessful;
}

// The delta is written before this returns in either case; the callback tells only whether the
// time held up. The lastDate handed to ValidateDateTime() is already the present time.
void DateTimeManager::GetDeltaSecondsWithValidation(UtcDate& lastDate, bool& lastDateWasValid, int64_t& deltaSeconds,
                                                    float timeout, ValidationAnswer onValidationFinished) {
  if (GetDeltaSeconds(lastDate, lastDateWasValid, deltaSeconds)) {
    if (onValidationFinished) onValidationFinished(true);
    return;
  }
  StartRoutine(ValidateDateTime(lastDate, timeout, std::move(onValidationFinished)));
}

void DateTimeManager::GetDeltaSecondsAsync(UtcDate lastDate, bool lastDateWasValid, int64_t deltaSeconds,
                                           DeltaAnswer onFinished) {
  if (GetDeltaSeconds(lastDate, lastDateWasValid, deltaSeconds)) {
    if (onFinished) onFinished(lastDate, true, deltaSeconds);
    return;
  }
  StartRoutine(GetDateTimeAsync(lastDate, lastDateWasValid, std::move(onFinished)));
}

// Relies on StartRoutine() running the request up to its first wait. A request that needs no wait,
// as with an empty address, has then already lowered the flag, and nothing is left to await.
engine::Routine DateTimeManager::AwaitRequest() {
  if (!inRequestDateTime) StartRoutine(RequestDateTime());
  if (inRequestDateTime) co_await engine::Until([this] { return !inRequestDateTime; });
}

// The recheck loop covers a request begun elsewhere, such as by OnAppPause(); starting another
// over it would trip the assert in RequestFrom().
engine::Routine DateTimeManager::RefreshDateTime(float period) {
  while (true) {
    StartRoutine(RequestDateTime());
    co_await engine::RealSeconds(period);
    while (inRequestDateTime) co_await engine::RealSeconds(kBusyRecheckSeconds);
  }
}

// Moves halfRtt a quarter of the way towards each new measurement, so that one slow answer shifts
// it little. From 0, a round trip of 400 ticks gives 0.05, and a second one 0.0875.
void DateTimeManager::NoteRoundTrip(int64_t startTicks) {
  const float roundTrip = static_cast<float>(TickCount() - startTicks);
  halfRtt += (roundTrip / 1000 * 0.5f - halfRtt) * 0.25f;
}

engine::Routine DateTimeManager::Fetch(std::string url, Reply& reply) {
  engine::HttpClient* http = GetAppServices().http;
  if (!http) {
    reply.error = "no HTTP client";
    co_return;
  }
  const int64_t start = TickCount();
  const double timeout = GetServicesSettings().timeRequestTimeoutSeconds;
  engine::HttpHandle request = http->Get(std::move(url));
  while (true) {
    // The app polls once a frame too; polling here as well keeps this routine independent of where that happens.
    http->Poll();
    // Completion is tested before the stop flag and the time limit, so an answer that arrives in
    // the same frame still counts.
    if (request->Done()) break;
    if (stopRequestFlag) {
      request->Abort();
      reply.stopped = true;
      co_return;
    }
    if (static_cast<double>(TickCount() - start) >= timeout * ticksPerSecond) {
      request->Abort();
      reply.error = fmt::format("no answer within {} s", timeout);
      co_return;
    }
    co_await engine::EndOfFrame();
  }
  NoteRoundTrip(start);
  if (!request->Succeeded()) {
    reply.error = request->Error();
    co_return;
  }
  reply.body = std::string(request->Text());
}

engine::Routine DateTimeManager::RequestDateTime() {
  return RequestFrom(GetServicesSettings().timeServiceAddress, kTimeService);
}

engine::Routine DateTimeManager::RequestDateTimeOld() { return RequestFrom(requestURL, kTimestampService); }

engine::Routine DateTimeManager::RequestFrom(const std::string& base, const TimeService& service) {
  KVX::Core::Asserts::Assert(!inRequestDateTime, "a second time request while one is under way");
  inRequestDateTime = true;
  // With no address, the device's own time is taken as a successful answer and therefore reads as
  // valid.
  if (base.empty()) {
    OnRequestSuccess(KVX::Core::WholeSeconds(DeviceNow() - UtcDate::UnixEpoch()));
  } else if (!Reachable()) {
    OnRequestFailure();
  } else {
    Reply reply;
    // Narrowing wraps large ticks, even to negative numbers (3000000000 becomes -1294967296); the
    // value only serves to vary the URL.
    const auto tick = static_cast<int32_t>(static_cast<uint32_t>(TickCount()));
    co_await Fetch(fmt::format("{}{}{}", base, service.query, tick), reply);
    // A stop leaves the base as it was and uses up the flag, so that the next request is not
    // stopped as well.
    if (reply.stopped) {
      inRequestDateTime = false;
      stopRequestFlag = false;
      co_return;
    }
    const std::optional<int64_t> seconds = reply.error.empty() ? service.seconds(reply.body) : std::nullopt;
    if (seconds) {
      OnRequestSuccess(*seconds);
    } else {
      engine::Log::Warning("DateTimeManager::{}: {}", service.routine,
                           reply.error.empty() ? service.badAnswer : reply.error);
      OnRequestFailure();
    }
  }
  // Lowered last, because routines waiting in AwaitRequest() resume on it and then read the base.
  inRequestDateTime = false;
}

void DateTimeManager::OnRequestSuccess(int64_t unixTimeStamp) {
  lastReqDateTime = UtcDate::FromUnixSeconds(unixTimeStamp);
  lastReqSuccessful = true;
  lastReqTicks = TickCount();
}

// Without resetDateOnRequestFail the earlier base stays in force together with its validity, and
// the estimate keeps running from it. With it, the device's time takes over, marked as not valid.
void DateTimeManager::OnRequestFailure() {
  if (!resetDateOnRequestFail) return;
  lastReqDateTime = DeviceNow();
  lastReqSuccessful = false;
  lastReqTicks = TickCount();
}

engine::Routine DateTimeManager::GetDateTimeAsync(UtcDate dateTime, bool dateIsValid, DeltaAnswer onFinished) {
  co_await AwaitRequest();
  int64_t deltaSeconds = 0;
  const bool valid = GetDeltaSeconds(dateTime, dateIsValid, deltaSeconds);
  if (onFinished) onFinished(dateTime, valid, deltaSeconds);
}

// Repeats requests until the base is valid or `timeout` seconds are spent. Attempt n asks no
// sooner than 0.6 * n seconds in: if the first ended at 0.8 s, the second pauses 0.4 s. The limit
// is checked only between attempts, so the last one can overrun it, and a timeout of 0 answers
// false without asking.
engine::Routine DateTimeManager::ValidateDateTime(UtcDate dateTime, float timeout,
                                                  ValidationAnswer onValidationFinished) {
  double spent = 0;
  int attempts = 0;
  while (spent < timeout) {
    const double mark = GetWorld().GetFrameClock().Seconds();
    ++attempts;
    const double pause = std::max(0.0, kValidationSpacingSeconds * attempts - spent);
    if (pause > 0) co_await engine::RealSeconds(static_cast<float>(pause));
    co_await AwaitRequest();
    spent += GetWorld().GetFrameClock().Seconds() - mark;
    if (lastReqSuccessful) {
      // dateTime is moved on by the time spent here, so that it can be compared with the newly
      // received date.
      const UtcDate expected = dateTime + KVX::Core::TimeSpan(static_cast<int64_t>(spent * engine::kTicksPerSecond));
      const bool close =
          std::abs(KVX::Core::TotalSeconds(expected - lastReqDateTime)) <= static_cast<double>(trustThreshold);
      if (onValidationFinished) onValidationFinished(close);
      co_return;
    }
  }
  if (onValidationFinished) onValidationFinished(false);
}

TORVANE_REGISTER(DateTimeManager);
