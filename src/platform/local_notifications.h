#pragma once

#include <string>
#include <vector>

namespace platform {

/// A notification that the device shows later, while the game is not in front.
struct LocalNotification {
  int delaySeconds = 0;
  std::string title;
  std::string text;
  /// The small icon's colour, red, green, blue and alpha from 0 to 1.
  float iconColour[4] = {0, 0, 0, 1};
};

/// The device's local notifications: schedule one after a delay, cancel all that are pending.
class LocalNotifications {
 public:
  virtual ~LocalNotifications() = default;
  virtual void Schedule(const LocalNotification& notification) = 0;
  virtual void CancelAll() = 0;
};

/// Local notifications kept in a list, as a desktop has no notification centre: what is pending can be read back.
class ListedNotifications final : public LocalNotifications {
 public:
  void Schedule(const LocalNotification& notification) override {
    pending_.push_back(notification);
    ++scheduled_;
  }
  void CancelAll() override {
    cancelled_ += static_cast<int>(pending_.size());
    pending_.clear();
  }
  const std::vector<LocalNotification>& Pending() const { return pending_; }
  /// How many were ever scheduled, and how many of those were cancelled before showing.
  int ScheduledSoFar() const { return scheduled_; }
  int CancelledSoFar() const { return cancelled_; }

 private:
  std::vector<LocalNotification> pending_;
  int scheduled_ = 0;
  int cancelled_ = 0;
};

}  // namespace platform
