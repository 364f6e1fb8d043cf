#pragma once

#include "game/portal/award_data.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Json;
}

namespace com::pellora {

/// Reading the members that the page's notices share.
class PelloraUtils {
 public:
  /// The member "code", 0 when it is absent or the payload is no JSON object.
  static int32_t ExtractCode(std::string_view json);
  /// The member "message", empty when it is absent or the payload is no JSON object.
  static std::string ExtractMessage(std::string_view json);
  /// From "id", "title" and "description"; absent members give 0 and empty texts.
  static AwardData BuildAwardData(std::string_view json);
  static AwardData BuildAwardDataFromJson(const engine::Json& fromJson);

  /// A number, or a text that spells one, as an integer (a fraction cut toward zero); nothing for anything else,
  /// nor for a number beyond 64-bit integers.
  static std::optional<int64_t> ToInteger(const engine::Json& value);
  static std::optional<double> ToFloat(const engine::Json& value);
  /// A boolean, a number (true when not 0), or "true"/"false" in any letter case.
  static std::optional<bool> ToBool(const engine::Json& value);
  /// A text as a JSON string literal, quotes and escapes included.
  static std::string Quote(std::string_view text);
};

}  // namespace com::pellora
