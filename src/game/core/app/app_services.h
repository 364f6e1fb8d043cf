#pragma once

#include <string>

namespace engine {
class HttpClient;
class Preferences;
}  // namespace engine

namespace platform {
class Device;
class NativeHelpers;
}  // namespace platform

/// The outside services that the game's core reaches, handed over by the app before the first scene loads. The app
/// owns them and polls the HTTP client once a frame. A null service is absent; each user says what it does without.
struct AppServices {
  engine::Preferences* preferences = nullptr;
  engine::HttpClient* http = nullptr;
  platform::Device* device = nullptr;
  platform::NativeHelpers* native = nullptr;
};

/// What the app tells the core services at start. An empty address means "not used".
struct ServicesSettings {
  /// Base address of the time service, ending in "/": "https://time.example.net/". Empty: every request for the
  /// server time succeeds at once with the device's UTC clock.
  std::string timeServiceAddress;
  /// Base address of the publisher's social API, ending in "/", for the older time request.
  std::string socialApiAddress;
  /// The key that enciphers each installation's data key: 16 hexadecimal digits. A secret: never logged.
  std::string cipherKey = "C1E94A7F30D2B685";
  /// A failed time request forgets the last server answer and serves the device clock again.
  bool resetDateOnRequestFail = false;
  /// A time request with no answer by then fails.
  double timeRequestTimeoutSeconds = 5;
};

const AppServices& GetAppServices();
void SetAppServices(const AppServices& services);

const ServicesSettings& GetServicesSettings();
void SetServicesSettings(ServicesSettings settings);

/// Back to no services and the default settings, for tests.
void ResetAppServices();
