/*
 * Turns the page's JSON into typed records, and the user record back into JSON. Small helpers
 * convert one value at a time and yield a fallback or no text instead of failing, so one odd
 * member leaves the others readable. User details and highscore rows start from JSON that is
 * already parsed, while embed variables and parameters parse a raw text themselves and keep the
 * resulting object beside their fields. The constructors do all the reading.
 */
#include "game/portal/portal_records.h"

#include "engine/base/log.h"
#include "game/portal/pellora_utils.h"

#include <array>

namespace com::pellora {
namespace {

/// A string member as text; null, another kind or an absent member give no text.
OptionalText Text(const engine::Json& value) {
  if (!value.IsString()) return std::nullopt;
  return std::string(value.AsString());
}

// The value passes through 64 bits and then keeps its low 32, so 4294967295 survives, -1 becomes
// 4294967295 and 4294967296 becomes 0. The fallback covers values that do not convert, not numbers
// too wide for the field.
uint32_t Unsigned(const engine::Json& value, uint32_t fallback = 0) {
  return static_cast<uint32_t>(PelloraUtils::ToInteger(value).value_or(fallback));
}
int32_t Signed(const engine::Json& value, int32_t fallback = 0) {
  return static_cast<int32_t>(PelloraUtils::ToInteger(value).value_or(fallback));
}
float Float(const engine::Json& value, float fallback = 0) {
  return static_cast<float>(PelloraUtils::ToFloat(value).value_or(fallback));
}
engine::Json TextValue(const OptionalText& text) { return text ? engine::Json(*text) : engine::Json(); }

std::string_view KindName(const engine::Json& value) {
  static constexpr std::array<std::string_view, 7> kNames{"Null",   "Boolean", "Integer", "Float",
                                                          "String", "Array",   "Object"};
  // The kind serves as an index, so the names must stay in the order of the JSON type enumeration;
  // an index of 7 or more gives "Unknown".
  const auto index = static_cast<size_t>(value.GetType());
  return index < kNames.size() ? kNames[index] : "Unknown";
}

std::optional<engine::Json> ParseObject(std::string_view text) {
  auto parsed = engine::Json::Parse(text);
  // A valid array, number or text is turned down as well, so callers may look up members without
  // checking the kind again.
  if (!parsed || !parsed->IsObject()) return std::nullopt;
  return std::move(*parsed);
}

}  // namespace

UserDetails::UserDetails(const engine::Json& map) {
  engine::Log::Info("-> id - Type: {}", KindName(map["id"]));
  _id = Unsigned(map["id"]);
  // Presence decides here, not content: a "sessionid" that is null still hides a usable "sid" and
  // leaves no session text.
  _sessionid = Text(map.Contains("sessionid") ? map["sessionid"] : map["sid"]);
  _email = Text(map["email"]);
  _nickname = Text(map["nickname"]);
  _location = Text(map["location"]);
  _avatar = false;
  _worldRank = Float(map["worldRank"]);
  _starRank = Float(map["starRank"]);
  _challenges = Unsigned(map["challenges"]);
  _friends = Unsigned(map["friends"]);
  _playerPageURL = Text(map["playerPageURL"]);
  _playerAvatarURL = Text(map["playerAvatarURL"]);
  _userLevel = Signed(map["userLevel"]);
  if (map.Contains("avatar")) _avatar = PelloraUtils::ToBool(map["avatar"]).value_or(false);
  // Read after "avatar" so that the code wins when both are present: "avatar" true with
  // "avatarCode" 0 ends as false. A code that does not convert counts as 0.
  if (map.Contains("avatarCode")) _avatar = Unsigned(map["avatarCode"]) != 0;
}

engine::Json UserDetails::ToDictionary() const {
  // Unsigned fields are widened to 64 bits so that values above 2147483647 stay positive.
  // Whichever name the session came under, it is written as "sessionid".
  return engine::Json::Object({{"id", static_cast<int64_t>(_id)},
                               {"sessionid", TextValue(_sessionid)},
                               {"email", TextValue(_email)},
                               {"nickname", TextValue(_nickname)},
                               {"location", TextValue(_location)},
                               {"avatar", _avatar},
                               {"worldRank", static_cast<double>(_worldRank)},
                               {"starRank", static_cast<double>(_starRank)},
                               {"challenges", static_cast<int64_t>(_challenges)},
                               {"friends", static_cast<int64_t>(_friends)},
                               {"playerPageURL", TextValue(_playerPageURL)},
                               {"playerAvatarURL", TextValue(_playerAvatarURL)},
                               {"userLevel", static_cast<int64_t>(_userLevel)}});
}

Highscore::Highscore(const engine::Json& map) {
  const auto read = [&map](std::string_view member, auto&& store) {
    if (const engine::Json* value = map.Find(member)) {
      store(*value);
    } else {
      engine::Log::Info("-> HighscoreEntry - no '{}' ! :(", member);
    }
  };
  // The text fields start as empty strings, so an absent member leaves an empty text, while one
  // that is null or a number replaces it with no text at all.
  read("location", [this](const engine::Json& v) { _location = Text(v); });
  read("player_avatar_url", [this](const engine::Json& v) { _playerAvatarURL = Text(v); });
  read("player_page_url", [this](const engine::Json& v) { _playerPageURL = Text(v); });
  // The current value is the fallback, so a member that is present but does not convert keeps the
  // default, just as an absent one does, though without the log line.
  read("position", [this](const engine::Json& v) { _position = Unsigned(v, _position); });
  read("rank", [this](const engine::Json& v) { _rank = Float(v, _rank); });
  read("registered", [this](const engine::Json& v) { _registered = PelloraUtils::ToBool(v).value_or(_registered); });
  read("score", [this](const engine::Json& v) { _score = Signed(v, _score); });
  read("user_id", [this](const engine::Json& v) { _userId = Unsigned(v, _userId); });
  read("username", [this](const engine::Json& v) { _username = Text(v); });
}

EmbedVariables::EmbedVariables(std::string_view text) : _dictionary(ParseObject(text)) {
  if (!_dictionary) return;
  const engine::Json& map = *_dictionary;
  if (const engine::Json* value = map.Find("pl_sessid")) _sessionId = Text(*value);
  if (const engine::Json* value = map.Find("pl_geoCode")) _geoCode = Text(*value);
  if (const engine::Json* value = map.Find("pl_lang")) _language = Text(*value);
  // The kind is checked before the text is read; a number 1 or a boolean true therefore leaves the
  // flag false.
  if (const engine::Json* value = map.Find("pl_webmaster"))
    _isWebmasterGame = value->IsString() && value->AsString() == "1";
}

Parameters::Parameters(std::string_view text) : _dictionary(ParseObject(text)) {
  if (!_dictionary) return;
  if (const engine::Json* value = _dictionary->Find("pl_geoCode")) _geoCode = Text(*value);
  if (const engine::Json* value = _dictionary->Find("pl_sessid")) _sessionId = Text(*value);
}

}  // namespace com::pellora
