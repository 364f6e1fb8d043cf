#pragma once

#include "engine/scene/routine.h"
#include "game/core/manager.h"
#include "game/core/time/utc_date.h"

#include <cstdint>
#include <functional>
#include <string>

/// Trusted UTC time, which the player cannot move by changing the device clock. The time service is asked at
/// creation, every `trustThreshold` seconds after that and at every return to the foreground; the current date is the
/// device's own while that lies within `trustThreshold` seconds of the estimate made from the last answer, and the
/// estimate otherwise. Every date comes with a validity flag: whether the last request succeeded.
///
/// With no time service address in the settings nothing is requested: each request succeeds at once with the
/// device's UTC clock. A request with no answer after `ServicesSettings::timeRequestTimeoutSeconds` fails.
///
/// Found by search on every Instance call; it does not register itself.
class DateTimeManager : public Manager<DateTimeManager> {
  TORVANE_COMPONENT(DateTimeManager, Manager<DateTimeManager>)

 public:
  using UtcDate = KVX::Core::UtcDate;
  /// (the replaced date, whether it may be trusted, whole seconds from the given date to it)
  using DeltaAnswer = std::function<void(UtcDate date, bool isValid, int64_t deltaSeconds)>;
  using ValidationAnswer = std::function<void(bool valid)>;

  static DateTimeManager* Instance() { return Get(); }

  void OnCreate();
  void OnAppPause(bool paused);

  void GetDate(UtcDate& now, bool& dateIsValid) const;
  /// Whole seconds from `lastDate` to the trusted now, which replaces `lastDate`; `lastDateWasValid` becomes the
  /// current validity. True when either the given date or the current one is valid.
  bool GetDeltaSeconds(UtcDate& lastDate, bool& lastDateWasValid, int64_t& deltaSeconds) const;
  /// GetDeltaSeconds; when that gives false, the new date is validated against the service for up to `timeout`
  /// seconds and `onValidationFinished` hears the outcome later; else it hears true at once.
  void GetDeltaSecondsWithValidation(UtcDate& lastDate, bool& lastDateWasValid, int64_t& deltaSeconds, float timeout,
                                     ValidationAnswer onValidationFinished);
  /// GetDeltaSeconds on copies; when that gives false, the answer waits for the service first.
  void GetDeltaSecondsAsync(UtcDate lastDate, bool lastDateWasValid, int64_t deltaSeconds, DeltaAnswer onFinished);

  engine::Routine RequestDateTime();
  /// The older request through the social API's "timestamp" method. Nothing starts it.
  engine::Routine RequestDateTimeOld();
  engine::Routine RefreshDateTime(float period);
  engine::Routine ValidateDateTime(UtcDate dateTime, float timeout, ValidationAnswer onValidationFinished);
  engine::Routine GetDateTimeAsync(UtcDate dateTime, bool dateIsValid, DeltaAnswer onFinished);

  void OnRequestSuccess(int64_t unixTimeStamp);
  void OnRequestFailure();

  bool RequestInProgress() const { return inRequestDateTime; }
  /// Drops the running request at its next check.
  void StopRequest() { stopRequestFlag = inRequestDateTime; }
  /// Milliseconds of real time since the world started.
  int64_t TickCount() const;

  std::string requestURL;
  int64_t trustThreshold = 300;
  bool resetDateOnRequestFail = false;
  static constexpr int64_t ticksPerSecond = 1000;

 private:
  struct Reply;
  struct TimeService;
  static const TimeService kTimeService;       // the time service's own
  static const TimeService kTimestampService;  // the social API's "timestamp"
  struct Trusted {
    UtcDate now;
    bool fromDevice = false;
    int64_t elapsedSeconds = 0;
  };
  Trusted TrustedNow() const;
  UtcDate DeviceNow() const;
  /// Starts a request unless one is under way, and waits for it to end.
  engine::Routine AwaitRequest();
  /// Sends a GET and waits for its end, a stop or the time-out. Nothing in `reply` when stopped.
  engine::Routine Fetch(std::string url, Reply& reply);
  /// One request for the time at `base` (none when it is empty: the device's clock answers; a failure offline).
  engine::Routine RequestFrom(const std::string& base, const TimeService& service);
  void NoteRoundTrip(int64_t startTicks);

  bool inRequestDateTime = false;
  bool stopRequestFlag = false;
  UtcDate lastReqDateTime;
  bool lastReqSuccessful = false;
  int64_t lastReqTicks = 0;
  float halfRtt = 0;
};
