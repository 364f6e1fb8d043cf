#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

/// The push-notification service.
class Push {
 public:
  virtual ~Push() = default;
  /// Starts the service; `opened` runs when the player opens a push. A push that comes while the game is in front is
  /// shown as a system notification.
  virtual void Start(const std::string& appId, std::function<void(const std::string& payload)> opened) = 0;
  virtual void SetDebugLogging() = 0;
};

/// The app-analytics service. Answers come on the main thread, in a later frame.
class Analytics {
 public:
  using Parameters = std::vector<std::pair<std::string, std::string>>;

  virtual ~Analytics() = default;
  /// Reports "available" or what is missing.
  virtual void CheckDependencies(std::function<void(const std::string& status)> answer) = 0;
  virtual void EnableCollection(bool enabled) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  virtual void SetUserId(const std::string& id) = 0;
  virtual void SetSessionDurations(int minimumSeconds, int timeoutSeconds) = 0;
  virtual void LogEvent(const std::string& name, const Parameters& parameters = {}) = 0;
};

/// Opens the game's page in the device's store.
class StoreLink {
 public:
  virtual ~StoreLink() = default;
  virtual void Open(const std::string& address) = 0;
};

/// Push, analytics and the store link of a desktop: each call is logged and goes nowhere. The dependency check
/// answers "available" at the next `Poll`.
class LoggedOutsideServices final : public Push, public Analytics, public StoreLink {
 public:
  void Start(const std::string& appId, std::function<void(const std::string&)> opened) override;
  void SetDebugLogging() override;
  void CheckDependencies(std::function<void(const std::string&)> answer) override;
  void EnableCollection(bool enabled) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void SetUserId(const std::string& id) override;
  void SetSessionDurations(int minimumSeconds, int timeoutSeconds) override;
  void LogEvent(const std::string& name, const Parameters& parameters = {}) override;
  void Open(const std::string& address) override;

  void Poll();
  /// Every call so far, as logged, for tests and the driver.
  const std::vector<std::string>& Calls() const { return calls_; }

 private:
  void Note(std::string call);

  std::vector<std::function<void()>> pending_;
  std::vector<std::string> calls_;
};

}  // namespace platform
