#pragma once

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
