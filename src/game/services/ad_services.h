#pragma once

#include <string>

namespace engine {
class Preferences;
}

namespace platform {
class Ads;
class Analytics;
class LocalNotifications;
class Push;
class StoreLink;
}  // namespace platform

/// The outside services behind ads, notifications and analytics, handed over by the app before the first scene
/// loads and owned by it. A null service is absent: its users then do nothing.
struct AdServices {
  platform::Ads* ads = nullptr;
  platform::LocalNotifications* notifications = nullptr;
  platform::Push* push = nullptr;
  platform::Analytics* analytics = nullptr;
  platform::StoreLink* store = nullptr;
  /// The plain device preferences, for the play counter and the rating answer.
  engine::Preferences* preferences = nullptr;
};

const AdServices& GetAdServices();
void SetAdServices(const AdServices& services);

/// Where the outside services of ads, ad tags and the store are, and the game's ids with them; set by the app from
/// its settings. An empty address means "not used": nothing is requested from it.
struct AdServiceSettings {
  /// The ad tag server's delivery address ("https://ads.example.net/deliver.php"); empty: no ad tags are fetched.
  std::string adTagServerAddress;
  /// The location value sent with each ad tag request.
  std::string adTagLocation;
  /// The store page of the game, before its application id; empty: the rating prompt opens nothing.
  std::string storeAddress = "market://details?id=";
  std::string applicationId;
  /// The ads service's unit ids; empty leaves the wrapper's own.
  std::string bannerUnitId;
  std::string interstitialUnitId;
  std::string rewardedVideoUnitId;
  /// The push service's application id.
  std::string pushApplicationId;
};

const AdServiceSettings& GetAdServiceSettings();
void SetAdServiceSettings(AdServiceSettings settings);
