#pragma once

#include <string>

namespace engine {
class Preferences;
}
namespace platform {
class Device;
}

namespace torvane {

/// How the configuration is found and refreshed; the app sets it before the start-up scene loads.
struct ConfigurationSettings {
  /// Base address of the content server, ending in "/". Empty: nothing is requested and the built-in files serve.
  std::string contentServerAddress;
  /// Password of the downloaded archive. Never logged.
  std::string archivePassword;
  /// Where the downloaded archive is kept between launches. Empty: no archive is read or kept.
  std::string dataFolder;
  /// The store page that social posts link to.
  std::string storePageAddress;
  /// A download that has not finished by then is given up.
  double downloadTimeoutSeconds = 20;
  /// The plain device preferences ("last_vn"); none: nothing is kept.
  engine::Preferences* plainPreferences = nullptr;
  /// Language and reachability; none: English, and reachable.
  const platform::Device* device = nullptr;
};

}  // namespace torvane
