#pragma once

#include "platform/device.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct LocalDeviceSettings {
  std::string dataFolder;  // where the device id is kept
  std::string applicationVersion;
  bool networkAllowed = false;                  // reachability answers this; nothing is probed
  std::string language;                         // empty: from the environment (LC_ALL, LC_MESSAGES, LANG)
  const engine::WallClock* clock = nullptr;     // null: the system clock
  std::function<void(bool)> applyKeepScreenOn;  // the window's screen-saver switch, where there is one
};

/// The device as a desktop sees it. The id is made once and kept in the data folder. Opening an address or a store
/// page launches nothing: it is logged, and remembered for tests and the driver.
class LocalDevice final : public Device {
 public:
  explicit LocalDevice(LocalDeviceSettings settings);

  std::string UniqueId() const override { return id_; }
  bool InternetReachable() const override { return settings_.networkAllowed; }
  void SetKeepScreenOn(bool on) override;
  bool KeepScreenOn() const override { return keepScreenOn_; }
  std::string ApplicationVersion() const override { return settings_.applicationVersion; }
  void OpenUrl(std::string_view url) override;
  void OpenStorePage(std::string_view applicationId) override;
  void RequestQuit() override { quitRequested_ = true; }
  bool QuitRequested() const override { return quitRequested_; }
  std::string Language() const override { return language_; }
  const engine::WallClock& Clock() const override { return *clock_; }

  /// Every address and store page asked for, in order ("store:" and the id for store pages).
  const std::vector<std::string>& Opened() const { return opened_; }

 private:
  LocalDeviceSettings settings_;
  std::unique_ptr<engine::WallClock> ownClock_;
  const engine::WallClock* clock_ = nullptr;
  std::string id_;
  std::string language_;
  bool keepScreenOn_ = false;
  bool quitRequested_ = false;
  std::vector<std::string> opened_;
};

}  // namespace platform
