/*
 * Stands in for push, analytics and store services by turning each call into a line of text, which
 * Note logs and keeps in calls_. Only the dependency check answers its caller, through pending_
 * and the next Poll; the callback given to Start is not used.
 */
#include "platform/outside_services.h"

#include "engine/base/log.h"

#include <fmt/format.h>

namespace platform {

void LoggedOutsideServices::Note(std::string call) {
  // Logged first, because the next line moves the text away.
  engine::Log::Info("Local services: {}", call);
  calls_.push_back(std::move(call));
}

void LoggedOutsideServices::Start(const std::string& appId, std::function<void(const std::string&)> /*opened*/) {
  // The application id names the app to the service; it is not a secret, but nothing more is needed of it here.
  Note(fmt::format("start push ({} characters of id)", appId.size()));
}

void LoggedOutsideServices::SetDebugLogging() { Note("push debug logging"); }

void LoggedOutsideServices::CheckDependencies(std::function<void(const std::string&)> answer) {
  Note("check analytics dependencies");
  // Deferred, so the caller does not get its answer inside its own call. An empty callback is
  // accepted.
  pending_.push_back([answer = std::move(answer)] {
    if (answer) answer("available");
  });
}

void LoggedOutsideServices::EnableCollection(bool enabled) {
  Note(fmt::format("analytics collection {}", enabled ? "on" : "off"));
}

void LoggedOutsideServices::SetUserProperty(const std::string& name, const std::string& value) {
  Note(fmt::format("user property {} = {}", name, value));
}

// The note leaves the id itself out.
void LoggedOutsideServices::SetUserId(const std::string& /*id*/) { Note("analytics user id set"); }

void LoggedOutsideServices::SetSessionDurations(int minimumSeconds, int timeoutSeconds) {
  Note(fmt::format("sessions from {} s, ending after {} s", minimumSeconds, timeoutSeconds));
}

void LoggedOutsideServices::LogEvent(const std::string& name, const Parameters& parameters) {
  std::string text = fmt::format("event {}", name);
  for (const auto& [key, value] : parameters) text += fmt::format(" {}={}", key, value);
  Note(std::move(text));
}

void LoggedOutsideServices::Open(const std::string& address) { Note(fmt::format("open store page {}", address)); }

void LoggedOutsideServices::Poll() {
  std::vector<std::function<void()>> due;
  // Swapped out first, so a step that queues another adds to an empty list and waits for the next
  // Poll.
  due.swap(pending_);
  for (auto& step : due) step();
}

}  // namespace platform
