/*
 * Reads values out of JSON payloads whose types are not guaranteed. The Extract and Build methods
 * fall back to 0 or whatever text AsString gives, while the To methods accept a value or its text
 * form and return none when it does not fit. Quote goes the other way, turning text into a JSON
 * literal.
 */
#include "game/portal/pellora_utils.h"

#include "engine/io/json.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace com::pellora {
namespace {

engine::Json ParseObject(std::string_view json) {
  auto parsed = engine::Json::Parse(json);
  // An empty object stands in for bad input, so callers can look up members without a check of
  // their own.
  if (!parsed || !parsed->IsObject()) return engine::Json::Object();
  return std::move(*parsed);
}

std::string Lower(std::string_view text) {
  std::string out(text);
  std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

int32_t PelloraUtils::ExtractCode(std::string_view json) {
  return static_cast<int32_t>(ToInteger(ParseObject(json)["code"]).value_or(0));
}

std::string PelloraUtils::ExtractMessage(std::string_view json) {
  // The copy is made while the temporary object still lives; a view kept from it would dangle.
  return std::string(ParseObject(json)["message"].AsString());
}

AwardData PelloraUtils::BuildAwardData(std::string_view json) { return BuildAwardDataFromJson(ParseObject(json)); }

AwardData PelloraUtils::BuildAwardDataFromJson(const engine::Json& fromJson) {
  const auto id = ToInteger(fromJson["id"]).value_or(0);
  return AwardData(static_cast<uint32_t>(id), std::string(fromJson["title"].AsString()),
                   std::string(fromJson["description"].AsString()));
}

std::optional<int64_t> PelloraUtils::ToInteger(const engine::Json& value) {
  // Taken first because a double cannot hold every integer above 2^53 exactly.
  if (value.IsInt()) return value.AsInt();
  if (value.IsNumber()) {
    // A number beyond the integers (or not finite) is none: converting it would be undefined.
    const double number = value.AsFloat();
    // Written as a negated range so that NaN fails as well. The upper bound is exclusive because
    // 2^63 itself does not fit.
    if (!(number >= -0x1p63 && number < 0x1p63)) return std::nullopt;
    // Drops the fraction: 3.9 gives 3 and -3.9 gives -3.
    return static_cast<int64_t>(number);
  }
  if (!value.IsString()) return std::nullopt;
  const std::string_view text = value.AsString();
  int64_t out = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be a number: "12" gives 12, while "12px", " 12", "+12", an empty text and
  // an overflow give none.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return out;
}

std::optional<double> PelloraUtils::ToFloat(const engine::Json& value) {
  if (value.IsNumber()) return value.AsFloat();
  if (!value.IsString()) return std::nullopt;
  const std::string_view text = value.AsString();
  double out = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return out;
}

std::optional<bool> PelloraUtils::ToBool(const engine::Json& value) {
  if (value.IsBool()) return value.AsBool();
  if (value.IsNumber()) return value.AsFloat() != 0;
  if (!value.IsString()) return std::nullopt;
  // Any letter case passes, but the text "1" gives none although the number 1 gives true.
  const std::string lower = Lower(value.AsString());
  if (lower == "true") return true;
  if (lower == "false") return false;
  return std::nullopt;
}

std::string PelloraUtils::Quote(std::string_view text) { return engine::Json(text).Dump(); }

}  // namespace com::pellora
