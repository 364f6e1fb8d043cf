#pragma once

#include "engine/base/result.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace torvane {

/// The two files of the downloaded configuration archive, as text.
struct ConfigurationArchive {
  static constexpr std::string_view kFileName = "config_v4.zip";
  static constexpr std::string_view kConfigurationEntry = "config.xml";
  static constexpr std::string_view kLocalizationEntry = "translations.xml";

  std::string configuration;
  std::string localization;

  /// Reads both entries of a stored archive; fails, saying why, when it cannot be opened, an entry is missing,
  /// damaged or too large, or the password does not open it.
  static engine::Result<ConfigurationArchive> ReadFile(const std::string& path, std::string_view password);
  static engine::Result<ConfigurationArchive> ReadBytes(std::span<const uint8_t> bytes, std::string_view password);
};

}  // namespace torvane
