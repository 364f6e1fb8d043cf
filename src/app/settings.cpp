/*
 * Turns the command line and an optional INI file into a Settings value, and works out the default
 * folders. ParseSettings builds a CLI11 parser, the Add functions bind its options to fields of
 * the result by reference, and parsing then writes straight into them. Defaults must be in the
 * fields before their options are added, since the help text captures them at that moment. Help,
 * version and bad input all end as an exit code and a message in the result, so the caller does
 * the printing and quitting.
 */
#include "app/settings.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace app {
namespace {

constexpr int kLargestSide = 16384;

// The size test comes first, so both indexes exist. The casts matter because islower is undefined
// for negative char values, which bytes of non-ASCII text can be.
bool IsLanguageCode(const std::string& text) {
  return text.size() == 2 && std::islower(static_cast<unsigned char>(text[0])) &&
         std::islower(static_cast<unsigned char>(text[1]));
}

}  // namespace

// The callback keeps a reference to `size`, which must outlive the parse, but its own copy of
// `flag`. A refused text leaves `size` as it was, and the exception it raises is a ParseError,
// which ParseSettings turns into exit code 2.
CLI::Option* AddPixelSize(CLI::App& parser, const std::string& flag, PixelSize& size, const std::string& help) {
  const std::string shown = fmt::format("{}x{}", size.width, size.height);
  return parser
      .add_option_function<std::string>(
          flag,
          [&size, flag](const std::string& text) {
            if (!ParsePixelSize(text, size)) {
              throw CLI::ValidationError(flag, fmt::format("expected WIDTHxHEIGHT such as 960x640, got \"{}\"", text));
            }
          },
          help)
      ->type_name("WxH")
      ->default_str(shown);
}

void AddGameSettings(CLI::App& parser, Settings& settings) {
  // default_str only changes the help text. Without the flag the field stays empty, which is how a
  // caller can tell that no folder was chosen.
  parser.add_option("--data-dir", settings.dataFolder, "Folder of the profile and caches")
      ->type_name("DIR")
      ->default_str(DefaultDataFolder());
  parser.add_option("--content", settings.contentFolder, "Folder of the baked content")
      ->type_name("DIR")
      ->default_str("content/ beside the program");
  // A CLI11 validator accepts by returning an empty string; other text is the error. "en" passes,
  // "EN" and "eng" do not. The empty default is never checked, because validators run only on
  // given values.
  parser.add_option("--language", settings.language, "Two-letter language of the texts (default: the device's)")
      ->type_name("xx")
      ->check(CLI::Validator(
          [](std::string& text) { return IsLanguageCode(text) ? std::string() : "expected two lower-case letters"; },
          ""));
  parser.add_option("--seed", settings.seed, "Seed of the random generator (0: from the clock)")->capture_default_str();
  parser.add_option("--scene", settings.scene, "Scene to start from (empty: none)")->capture_default_str();
  AddOnlineSettings(parser, settings.online);
}

void AddOnlineSettings(CLI::App& parser, OnlineSettings& online) {
  parser
      .add_option("--content-server", online.contentServerAddress, "Base address of newer configurations (empty: none)")
      ->type_name("URL");
  parser.add_option("--time-service", online.timeServiceAddress, "Base address of the time service (empty: none)")
      ->type_name("URL");
  // Secrets: their values are never shown, not even as defaults in the help.
  parser.add_option("--archive-password", online.archivePassword, "Password of configuration archives")
      ->type_name("TEXT");
  // This field starts with a built-in value, so capture_default_str here would print the key in
  // the help.
  parser.add_option("--cipher-key", online.cipherKey, "Key of the saved game's cipher (16 hex digits)")
      ->type_name("HEX");
  parser
      .add_option("--ad-tag-server", online.adTagServerAddress, "Delivery address of the ad tag server (empty: none)")
      ->type_name("URL");
  parser.add_option("--ad-tag-location", online.adTagLocation, "Location value sent with ad tag requests")
      ->type_name("TEXT");
  parser.add_option("--store-address", online.storeAddress, "The store page's address before the application id")
      ->type_name("URL")
      ->capture_default_str();
  parser.add_option("--application-id", online.applicationId, "The game's id in the store")->capture_default_str();
  parser.add_option("--store-short-link", online.storeShortLink, "Short link to the store page (empty: the page)")
      ->type_name("URL");
  parser
      .add_option("--feed-picture", online.feedPictureAddress, "Address of the picture of shared stories (empty: none)")
      ->type_name("URL");
  parser.add_option("--banner-unit", online.bannerUnitId, "Ad unit id of the banner (empty: test unit)");
  parser.add_option("--interstitial-unit", online.interstitialUnitId,
                    "Ad unit id of the interstitial (empty: test unit)");
  parser.add_option("--video-unit", online.rewardedVideoUnitId, "Ad unit id of the rewarded video (empty: test unit)");
  parser.add_option("--push-app-id", online.pushApplicationId, "Application id of the push service");
  parser
      .add_option("--social-api", online.socialApiAddress,
                  "Base address of the social API (empty: a stand-in on this device)")
      ->type_name("URL");
  parser.add_option("--social-api-key", online.socialApiKey, "Application key of the social API")->type_name("TEXT");
  parser.add_option("--social-api-hmac-key", online.socialApiHmacKey, "Key that signs posted scores")
      ->type_name("TEXT");
  parser
      .add_option("--page-address", online.pageAddress,
                  "Address of the web page that hosts the game, as a web build sees it (empty: none)")
      ->type_name("URL");
}

void AddWindowSettings(CLI::App& parser, Settings& settings) {
  AddPixelSize(parser, "--window-size", settings.windowSize, "Size of the window in pixels");
  parser.add_flag("--fullscreen", settings.fullScreen, "Fill the screen");
  auto* shot = parser.add_option("--screenshot", settings.screenshot, "Save one picture of the window, then quit")
                   ->type_name("FILE.png");
  // Given without --screenshot, this flag is a parse error. Zero is accepted as a delay.
  parser.add_option("--screenshot-after", settings.screenshotAfter, "Seconds to run before --screenshot")
      ->check(CLI::NonNegativeNumber)
      ->needs(shot)
      ->capture_default_str();
}

SettingsParse ParseSettings(const std::vector<std::string>& arguments, SettingsGroup group, const ExtraFlags& extra,
                            std::string programName) {
  SettingsParse parse;
  // Set before AddWindowSettings captures it, so that the help shows 3 and not the struct's 0.
  parse.settings.screenshotAfter = 3;
  CLI::App parser("Torvane: weave through five lanes of traffic against the clock.", std::move(programName));
  parser.set_version_flag("--version", GameVersion());
  parser.set_config("--settings", "", "Read settings from an INI file (keys are the flags' long names)")
      ->type_name("FILE");
  // An unknown key in the file stops the parse instead of being ignored. A file with window keys
  // is therefore refused under GameOnly, unless `extra` adds those flags.
  parser.allow_config_extras(CLI::config_extras_mode::error);
  AddGameSettings(parser, parse.settings);
  if (group == SettingsGroup::WithWindow) AddWindowSettings(parser, parse.settings);
  // Runs outside the try block: a flag name that is already taken throws a construction error,
  // which the handler below does not catch.
  if (extra) extra(parser);

  // CLI11 wants the arguments in reverse order for its vector form.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    parser.parse(reversed);
  } catch (const CLI::ParseError& error) {
    std::ostringstream out;
    std::ostringstream err;
    parse.run = false;
    // CLI11 reports help and version as exceptions too, with exit code 0 and their text in `out`.
    // Its various error codes, such as 105 for a failed validation, all become 2.
    parse.exitCode = parser.exit(error, out, err) == 0 ? 0 : 2;
    parse.message = parse.exitCode == 0 ? out.str() : err.str();
    // The hint is added only when the message does not already mention --help.
    if (parse.exitCode != 0 && parse.message.find("--help") == std::string::npos) {
      parse.message += "Run with --help to see every setting.\n";
    }
    return parse;
  }
  // Filled in after parsing, so both the flag and the file have had their chance; an empty value
  // given by either also ends here.
  if (parse.settings.contentFolder.empty()) parse.settings.contentFolder = DefaultContentFolder();
  return parse;
}

SettingsParse ParseSettings(int argc, const char* const* argv, SettingsGroup group, const ExtraFlags& extra) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  std::string program = argc > 0 ? std::string(argv[0]) : "torvane";
  // "/usr/bin/torvane" has its last slash at index 8, so nine characters go and "torvane" is left.
  if (const auto slash = program.find_last_of('/'); slash != std::string::npos) program.erase(0, slash + 1);
  return ParseSettings(arguments, group, extra, program);
}

bool ParsePixelSize(const std::string& text, PixelSize& size) {
  const auto cross = text.find('x');
  if (cross == std::string::npos) return false;
  // Parsed into a local, so the caller's size changes only when the whole text is good.
  PixelSize parsed;
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [widthEnd, widthError] = std::from_chars(begin, begin + cross, parsed.width);
  auto [heightEnd, heightError] = std::from_chars(begin + cross + 1, end, parsed.height);
  // Both numbers must use up their part of the text. In "960x640" the cross is at 3, and the reads
  // end at 3 and 7. "960x640px" also stops at 7, short of its end at 9, and fails; "x640" fails
  // for its empty width.
  if (widthError != std::errc() || heightError != std::errc() || widthEnd != begin + cross || heightEnd != end) {
    return false;
  }
  // from_chars accepts a minus sign, so "-5x3" gets this far and is refused here.
  if (parsed.width < 1 || parsed.height < 1 || parsed.width > kLargestSide || parsed.height > kLargestSide) {
    return false;
  }
  size = parsed;
  return true;
}

std::string DefaultDataFolder() {
  // A relative or empty XDG_DATA_HOME is ignored. With HOME unset or empty as well, the folder is
  // under the current directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/torvane";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/torvane";
}

std::string DefaultContentFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  // Without a readable /proc link the path is relative to the current directory.
  if (error) return "content";
  // Beside the program in a build folder; under share/ when installed.
  const std::filesystem::path beside = program.parent_path() / "content";
  // For /usr/bin/torvane this is /usr/share/torvane/content.
  const std::filesystem::path installed = program.parent_path().parent_path() / "share" / "torvane" / "content";
  // The installed folder is used only if it exists and the one beside the program does not. When
  // neither exists, the path beside the program is returned, so the result may name a missing
  // folder.
  if (!std::filesystem::exists(beside, error) && std::filesystem::exists(installed, error)) return installed.string();
  return beside.string();
}

const char* GameVersion() { return TORVANE_VERSION; }

}  // namespace app
