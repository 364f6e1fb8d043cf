/*
 * Turns the social API's records into text and back: names for enums, codes for error words,
 * diagnostic dumps, and conversions of stored field values. It also keeps a guest session in the
 * encrypted preferences as four separate texts. Saving, testing, loading and clearing a guest
 * share the same four keys, and the token alone decides whether a guest exists. Numbers kept as
 * text are read back through one strict parser, which yields nothing rather than a partial value.
 */
#include "game/online/types/pl_social_api_types.h"

#include "engine/base/log.h"
#include "game/core/prefs/encrypted_player_prefs.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <map>

namespace PlSocialApiUtils {
namespace {

constexpr std::string_view kGuestId = "Guest_Id";
// The misspelt key is what saved games hold.
constexpr std::string_view kGuestName = "Guset_Name";
constexpr std::string_view kGuestToken = "Guest_Token";
constexpr std::string_view kGuestExpires = "Guest_Expires";

// Accepts the text only if all of it is one decimal number: "-12" gives -12, while "12a", " 12",
// "+12", an empty text and a number too big for 64 bits give nothing.
std::optional<int64_t> ParseInt64(std::string_view text) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

const char* LoginTypeName(LoginType type) {
  switch (type) {
    case LoginType::Facebook: return "Facebook";
    case LoginType::Google: return "Google";
    case LoginType::Guest: return "Guest";
  }
  // Reached only by a value outside the enum, for example one cast from a raw integer.
  return "Guest";
}

const char* ErrorCodeName(ErrorCode code) {
  switch (code) {
    case ErrorCode::Ok: return "Ok";
    case ErrorCode::InvalidToken: return "InvalidToken";
    case ErrorCode::BadRequest: return "BadRequest";
    case ErrorCode::InvalidKey: return "InvalidKey";
    case ErrorCode::TooManyTokens: return "TooManyTokens";
    case ErrorCode::BadBacon: return "BadBacon";
    case ErrorCode::MaxQuotaExceeded: return "MaxQuotaExceeded";
    case ErrorCode::MessageNotFound: return "MessageNotFound";
    case ErrorCode::Undefined: return "Undefined";
  }
  return "Undefined";
}

// The word "undefined" is not in the table either, so it is logged like any unknown word. The
// table is built once, on the first call.
ErrorCode ErrorCodeUtils::ErrorStringToErrorCode(const std::optional<std::string>& errorString) {
  static const std::map<std::string, ErrorCode, std::less<>> table{
      {"ok", ErrorCode::Ok},
      {"invalid_token", ErrorCode::InvalidToken},
      {"bad_request", ErrorCode::BadRequest},
      {"invalid_key", ErrorCode::InvalidKey},
      {"too_many_tokens", ErrorCode::TooManyTokens},
      {"bad_bacon", ErrorCode::BadBacon},
      {"max_quota_exceeded", ErrorCode::MaxQuotaExceeded},
      {"message_not_found", ErrorCode::MessageNotFound},
  };
  if (errorString) {
    if (const auto found = table.find(*errorString); found != table.end()) return found->second;
  }
  // A missing word is logged as an empty one, so the log does not tell the two apart.
  engine::Log::Error("Undefined error code for string {}", errorString.value_or(""));
  return ErrorCode::Undefined;
}

std::string LoginData::ToString() const {
  return fmt::format("id: {}\nname: {}\nexpires: {}\ntype: {}", id, name, expires, LoginTypeName(type));
}

void LoginData::SaveGuestToPlayerPrefs() const {
  // Any other login type returns before writing, so a guest saved earlier stays in the preferences
  // untouched.
  if (type != LoginType::Guest) return;
  EncryptedPlayerPrefs::SetString(kGuestId, id);
  EncryptedPlayerPrefs::SetString(kGuestName, name);
  EncryptedPlayerPrefs::SetString(kGuestToken, token);
  // Stored as decimal text, which ParseInt64() reads back exactly, including the -1 for no expiry.
  EncryptedPlayerPrefs::SetString(kGuestExpires, std::to_string(expires));
}

bool LoginData::GuestLoginDataIsSaved() { return !EncryptedPlayerPrefs::GetString(kGuestToken).empty(); }

LoginData LoginData::LoadPlayerPrefsGuest() {
  // The token is tested first, so leftover id or name keys without a token never produce a
  // half-filled guest.
  if (!GuestLoginDataIsSaved()) return InvalidLogin();
  return {EncryptedPlayerPrefs::GetString(kGuestId), EncryptedPlayerPrefs::GetString(kGuestName),
          EncryptedPlayerPrefs::GetString(kGuestToken),
          ParseInt64(EncryptedPlayerPrefs::GetString(kGuestExpires)).value_or(-1), LoginType::Guest};
}

void LoginData::ClearPlayerPrefsGuest() {
  for (std::string_view key : {kGuestId, kGuestName, kGuestToken, kGuestExpires}) EncryptedPlayerPrefs::DeleteKey(key);
}

std::string FriendData::ToString() const {
  return fmt::format("id: {}\nloginType: {}\nloginTypeId: {}\nname: {}", id, LoginTypeName(loginType), loginTypeId,
                     name);
}

std::string ScoreData::ToString() const {
  return fmt::format("id: {}\nname: {}\ncountry: {}\nscore: {}\nrank: {}\nloginType: {}\nloginTypeId: {}", id, name,
                     country, score, rank, LoginTypeName(loginType), loginTypeId);
}

// The visitor has an overload for each alternative of the variant, so a flag becomes "True" or
// "False" and is not taken for a number. A new alternative needs its own overload here.
std::string StoredValueText(const StoredValue& value) {
  struct Text {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(int64_t number) const { return std::to_string(number); }
    std::string operator()(double number) const { return fmt::format("{}", number); }
    std::string operator()(const std::string& text) const { return text; }
    std::string operator()(bool flag) const { return flag ? "True" : "False"; }
  };
  return std::visit(Text{}, value);
}

// Whole numbers, fractions without a fractional part and decimal texts qualify: 7, 7.0 and "7" all
// give 7. 7.5, "7.0", a flag and an absent value give nothing.
std::optional<int32_t> StoredValueAsInt(const StoredValue& value) {
  std::optional<int64_t> number;
  if (const auto* whole = std::get_if<int64_t>(&value)) number = *whole;
  if (const auto* fraction = std::get_if<double>(&value); fraction && std::floor(*fraction) == *fraction) {
    number = static_cast<int64_t>(*fraction);
  }
  if (const auto* text = std::get_if<std::string>(&value)) number = ParseInt64(*text);
  // The value is held in 64 bits until this test, so a stored 3000000000 is refused instead of
  // wrapping to a negative number.
  if (!number || *number < INT32_MIN || *number > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(*number);
}

std::string DataToStore::ToString() const {
  // An absent value is spelled out, because StoredValueText() would give the same empty text for
  // it as for a stored empty string.
  return fmt::format("name: {}\nvalue: {}\nisPublic: {}", name, HasValue() ? StoredValueText(value) : "null_value",
                     isPublic ? "True" : "False");
}

// A field of the right name without a value is passed over: with "level" absent and then "level"
// 7, the result points to the 7. The pointer leads into this record's own list, so it must not
// outlive the record. Null means that no such field holds a value.
const StoredValue* RetrievedData::FirstValue(std::string_view fieldName) const {
  for (const DataToStore& field : data) {
    if (field.Name() == fieldName && field.HasValue()) return &field.Value();
  }
  return nullptr;
}

std::string RetrievedData::ToString() const {
  std::string text = "userId: " + userId + "\n";
  for (const DataToStore& field : data) text += "\n" + field.ToString() + "\n";
  // Each field is wrapped in line breaks, which leaves a blank line between fields and one break
  // too many at the end. With no fields, the break after the user id stays.
  if (!data.empty()) text.pop_back();
  return text;
}

std::string ReceivedNotification::ToString() const {
  return fmt::format("messageId: {}\nsenderId: {}\nsenderName: {}\nsendDate: {}\ncontentType: {}\npayload: {}",
                     messageId, senderId, senderName, sendDate, contentType, payload);
}

}  // namespace PlSocialApiUtils
