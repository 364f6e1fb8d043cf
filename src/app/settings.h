#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace app {

struct PixelSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

/// Where the game's outside services are, and their secrets. An empty address means "not used": the game then
/// plays on its built-in configuration and the device's clock, and requests nothing.
struct OnlineSettings {
  /// Base address of the content server that offers newer configuration archives, ending in "/".
  std::string contentServerAddress;
  /// Base address of the time service, ending in "/".
  std::string timeServiceAddress;
  /// Password of the configuration archive. A secret: never logged or shown.
  std::string archivePassword;
  /// The key that enciphers each installation's data key, 16 hexadecimal digits. A secret: never logged or shown.
  std::string cipherKey = "C1E94A7F30D2B685";
  /// The ad tag server's delivery address, and the location value sent with each tag request.
  std::string adTagServerAddress;
  std::string adTagLocation;
  /// The game's page in the device's store, before the application id.
  std::string storeAddress = "market://details?id=";
  std::string applicationId = "com.torvane.game";
  /// A short link to that page, shared with stories and messages. Empty: the page's own address.
  std::string storeShortLink;
  /// The address of the game's icon, shown with every story on the social network. Empty: none.
  std::string feedPictureAddress;
  /// The ads service's unit ids (empty: the wrapper's own test units) and the push service's application id.
  std::string bannerUnitId;
  std::string interstitialUnitId;
  std::string rewardedVideoUnitId;
  std::string pushApplicationId;
  /// Base address of the publisher's social API, ending in "/". Empty: a small stand-in on this device answers.
  std::string socialApiAddress;
  /// The application's key for the social API, sent with every log-in. A secret: never logged or shown.
  std::string socialApiKey;
  /// The key that signs posted scores. A secret: never logged or shown.
  std::string socialApiHmacKey;
  /// The address of the web page that hosts the game, as a web build would see it. Empty: none, the game runs on
  /// its own. An address on the publisher's portal shows the portal's items, whose page calls then do nothing.
  std::string pageAddress;
};

/// Everything the game can be told at start, by flag or by a settings file (`--settings FILE`, INI: `key = value`
/// lines under the flag's long name, `#` comments). Flags win over the file.
struct Settings {
  // ---- the game's: shared by the game and the driver ----
  /// Profile, preferences and caches; empty until given. The game then uses DefaultDataFolder(), the driver a fresh
  /// temporary folder.
  std::string dataFolder;
  /// The baked content. Default: the `content` folder beside the program.
  std::string contentFolder;
  /// Two lower-case letters; empty means the device's language.
  std::string language;
  /// The random generator's seed; 0 picks one from the clock.
  uint64_t seed = 0;
  /// The scene shown first.
  std::string scene = "preloader";
  OnlineSettings online;

  // ---- the window's: the game only ----
  PixelSize windowSize{960, 640};
  bool fullScreen = false;
  /// Saves one picture of the window after `screenshotAfter` seconds, then quits.
  std::string screenshot;
  double screenshotAfter = 0;
};

/// What parsing the command line came to: run with these settings, or stop at once with a code and a text for the
/// user (help and version go to standard output with code 0; a bad value to standard error with code 2).
struct SettingsParse {
  Settings settings;
  bool run = true;
  int exitCode = 0;
  std::string message;
};

/// Lets a program add its own flags (the driver's) next to the game's before parsing.
using ExtraFlags = std::function<void(CLI::App&)>;

enum class SettingsGroup { GameOnly, WithWindow };

/// Parses flags and the settings file. `arguments` excludes the program name.
SettingsParse ParseSettings(const std::vector<std::string>& arguments, SettingsGroup group,
                            const ExtraFlags& extra = {}, std::string programName = "torvane");
SettingsParse ParseSettings(int argc, const char* const* argv, SettingsGroup group, const ExtraFlags& extra = {});

/// Adds the game's settings to a parser. Adding a setting is one line here (settings.cpp).
void AddGameSettings(CLI::App& parser, Settings& settings);
void AddWindowSettings(CLI::App& parser, Settings& settings);
void AddOnlineSettings(CLI::App& parser, OnlineSettings& online);

/// A WIDTHxHEIGHT flag that writes into `size`; a bad value is an error that names the flag.
CLI::Option* AddPixelSize(CLI::App& parser, const std::string& flag, PixelSize& size, const std::string& help);

/// Reads "960x640"; false on anything else, or a side outside 1..16384.
bool ParsePixelSize(const std::string& text, PixelSize& size);

/// The default data folder from the environment: $XDG_DATA_HOME/torvane, else $HOME/.local/share/torvane.
std::string DefaultDataFolder();

/// The `content` folder beside the running program, where the build puts the baked content.
std::string DefaultContentFolder();

/// The version of the game, as `--version` prints it.
const char* GameVersion();

}  // namespace app
