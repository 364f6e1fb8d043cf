#pragma once

#include "engine/base/clock.h"

#include <string>
#include <string_view>

namespace platform {

/// What the game asks of the device it runs on.
class Device {
 public:
  virtual ~Device() = default;

  /// Stays the same for this installation across runs.
  virtual std::string UniqueId() const = 0;
  /// Whether the internet can be reached now. Online features stay quiet while false.
  virtual bool InternetReachable() const = 0;
  virtual void SetKeepScreenOn(bool on) = 0;
  virtual bool KeepScreenOn() const = 0;
  /// "1.4.0": the version the player sees, and the one servers are told.
  virtual std::string ApplicationVersion() const = 0;
  /// Hands an address to the device's browser.
  virtual void OpenUrl(std::string_view url) = 0;
  /// Shows the game's page, or another application's, in the device's store.
  virtual void OpenStorePage(std::string_view applicationId) = 0;
  /// Asks the application to close after the current frame, with the usual pause and quit steps.
  virtual void RequestQuit() = 0;
  virtual bool QuitRequested() const = 0;
  /// The device's language as two lower-case letters ("de"); "en" when unknown.
  virtual std::string Language() const = 0;
  /// The device's wall clock: local dates, fuel refills and daily rules read it.
  virtual const engine::WallClock& Clock() const = 0;
};

/// The two-letter language of a locale name such as "pt_BR.UTF-8" or "de"; "C", "POSIX", empty or malformed names
/// give "en".
std::string LanguageOfLocale(std::string_view locale);

}  // namespace platform
