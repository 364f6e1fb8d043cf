#pragma once

#include "app/settings.h"

#include <memory>
#include <string>

namespace engine {
class HttpClient;
class Preferences;
class World;
}  // namespace engine

namespace platform {
class CloudBackend;
class Device;
class JavaBridge;
class ListedNotifications;
class LocalAds;
class LocalNativeHelpers;
class LocalSocialNetwork;
class LoggedOutsideServices;
class PageBridge;
class SocialApiService;
}  // namespace platform

namespace app {

/// The game's outside services: made here, handed to the game's core and configuration before the first scene
/// loads, and taken back when they go. Each is a local implementation; an empty address leaves its service unused.
/// It also wires the start-up component to the profile and the configuration, and adds the game's driver fields.
class GameServices {
 public:
  GameServices(engine::World& world, engine::Preferences& preferences, platform::Device& device,
               const OnlineSettings& online, const std::string& dataFolder);
  ~GameServices();
  GameServices(const GameServices&) = delete;

  engine::HttpClient& Http() { return *http_; }

 private:
  std::unique_ptr<engine::HttpClient> http_;
  std::unique_ptr<platform::LocalNativeHelpers> native_;
  /// The web page that would host a web build: here none, so the portal's calls do nothing (its address may be set).
  std::unique_ptr<platform::PageBridge> page_;
  /// Ads with a placeholder for the rewarded video, notifications kept in a list, and push, analytics and the store
  /// link logged only: the desktop has none of these services.
  std::unique_ptr<platform::LocalAds> ads_;
  std::unique_ptr<platform::ListedNotifications> notifications_;
  std::unique_ptr<platform::LoggedOutsideServices> outside_;
  /// The cloud backend: kept on this machine, in the data folder, with invented rivals.
  std::unique_ptr<platform::CloudBackend> cloud_;
  /// The Android side's Java classes: a desktop has none, so the Google+ sign-in's calls do nothing.
  std::unique_ptr<platform::JavaBridge> java_;
  /// The social network: a local one, with invented friends, that never leaves the process.
  std::unique_ptr<platform::LocalSocialNetwork> social_;
  /// The publisher's social API: its server, or with no address a stand-in on this device.
  std::unique_ptr<platform::SocialApiService> socialApi_;
};

}  // namespace app
