#pragma once

#include "engine/base/enum_names.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {
class Sprite;
}

/// Records that the social and leaderboard API and the cloud backend hand to the rest of the game.
namespace PlSocialApiUtils {

enum class LoginType : int32_t { Facebook = 0, Google = 1, Guest = 2 };
enum class ScoreType : int32_t { Latest = 0, Weekly = 1, Monthly = 2 };
enum class ScoreFilter : int32_t { Friends = 0, Country = 1, Global = 2 };
enum class ErrorCode : int32_t {
  Ok = 0,
  InvalidToken = 1,
  BadRequest = 2,
  InvalidKey = 3,
  TooManyTokens = 4,
  BadBacon = 5,
  MaxQuotaExceeded = 6,
  MessageNotFound = 7,
  Undefined = 8,
};

inline constexpr std::array<engine::EnumEntry<ErrorCode>, 9> kErrorCodeNames{{
    {ErrorCode::Ok, "Ok"},
    {ErrorCode::InvalidToken, "InvalidToken"},
    {ErrorCode::BadRequest, "BadRequest"},
    {ErrorCode::InvalidKey, "InvalidKey"},
    {ErrorCode::TooManyTokens, "TooManyTokens"},
    {ErrorCode::BadBacon, "BadBacon"},
    {ErrorCode::MaxQuotaExceeded, "MaxQuotaExceeded"},
    {ErrorCode::MessageNotFound, "MessageNotFound"},
    {ErrorCode::Undefined, "Undefined"},
}};
constexpr std::span<const engine::EnumEntry<ErrorCode>> EnumNamesOf(ErrorCode) { return kErrorCodeNames; }

const char* LoginTypeName(LoginType type);
const char* ErrorCodeName(ErrorCode code);

namespace ErrorCodeUtils {
/// The code of a reply's error word; exact and case-sensitive. Anything unknown, or no word, logs and is Undefined.
ErrorCode ErrorStringToErrorCode(const std::optional<std::string>& errorString);
}  // namespace ErrorCodeUtils

/// The session of the logged-in user. Expiry in seconds since 1970-01-01 UTC; -1 when none is given.
class LoginData {
 public:
  LoginData() = default;
  LoginData(std::string id, std::string name, std::string token, int64_t expires, LoginType type)
      : id(std::move(id)), name(std::move(name)), token(std::move(token)), expires(expires), type(type) {}

  static LoginData InvalidLogin() { return {"", "", "", -1, LoginType::Guest}; }

  const std::string& Id() const { return id; }
  const std::string& Name() const { return name; }
  const std::string& Token() const { return token; }
  int64_t Expires() const { return expires; }
  LoginType Type() const { return type; }
  void RefreshToken(std::string newToken) { token = std::move(newToken); }
  /// The diagnostic form; never holds the token.
  std::string ToString() const;

  /// Writes the four guest keys, for a guest session only.
  void SaveGuestToPlayerPrefs() const;
  /// A guest counts as saved when its token is not empty.
  static bool GuestLoginDataIsSaved();
  /// The saved guest, or InvalidLogin() when none is saved. An unreadable expiry loads as -1.
  static LoginData LoadPlayerPrefsGuest();
  static void ClearPlayerPrefsGuest();

 private:
  std::string id;
  std::string name;
  std::string token;
  int64_t expires = -1;
  LoginType type = LoginType::Guest;
};

/// A friend as the social API lists it.
class FriendData {
 public:
  FriendData(std::string id, LoginType loginType, std::string loginTypeId, std::string name)
      : id(std::move(id)), loginType(loginType), loginTypeId(std::move(loginTypeId)), name(std::move(name)) {}

  const std::string& Id() const { return id; }
  LoginType Type() const { return loginType; }
  const std::string& LoginTypeId() const { return loginTypeId; }
  const std::string& Name() const { return name; }
  std::string ToString() const;

 private:
  std::string id;
  LoginType loginType = LoginType::Guest;
  std::string loginTypeId;
  std::string name;
};

/// One leaderboard row. Rows are shared: a rank set by one holder shows to every holder.
class ScoreData {
 public:
  ScoreData(std::string id, std::string name, std::string country, int64_t score, int64_t rank, LoginType loginType,
            std::string loginTypeId, int32_t level)
      : id(std::move(id)),
        name(std::move(name)),
        country(std::move(country)),
        score(score),
        rank(rank),
        loginType(loginType),
        loginTypeId(std::move(loginTypeId)),
        level(level) {}

  const std::string& Id() const { return id; }
  const std::string& Name() const { return name; }
  const std::string& Country() const { return country; }
  int64_t Score() const { return score; }
  int64_t Rank() const { return rank; }
  LoginType GetLoginType() const { return loginType; }
  const std::string& LoginTypeId() const { return loginTypeId; }
  int32_t Level() const { return level; }
  void SetRank(int32_t newRank) { rank = newRank; }
  std::string ToString() const;

 private:
  std::string id;
  std::string name;
  std::string country;
  int64_t score = 0;
  int64_t rank = 0;
  LoginType loginType = LoginType::Guest;
  std::string loginTypeId;
  int32_t level = 1;
};

using ScoreDataPtr = std::shared_ptr<ScoreData>;

/// A stored field's value: a whole number, a fraction, a text, a flag, or absent.
using StoredValue = std::variant<std::monostate, int64_t, double, std::string, bool>;

/// The text form of a stored value; empty when absent.
std::string StoredValueText(const StoredValue& value);
/// A stored value read as a 32-bit whole number; nothing when absent or not a whole number.
std::optional<int32_t> StoredValueAsInt(const StoredValue& value);

/// One stored user field.
class DataToStore {
 public:
  DataToStore(std::string name, StoredValue value, bool isPublic)
      : name(std::move(name)), value(std::move(value)), isPublic(isPublic) {}

  const std::string& Name() const { return name; }
  const StoredValue& Value() const { return value; }
  bool HasValue() const { return !std::holds_alternative<std::monostate>(value); }
  bool IsPublic() const { return isPublic; }
  std::string ToString() const;

 private:
  std::string name;
  StoredValue value;
  bool isPublic = false;
};

/// The stored fields of one user.
class RetrievedData {
 public:
  RetrievedData(std::string userId, std::vector<DataToStore> data) : userId(std::move(userId)), data(std::move(data)) {}

  const std::string& UserId() const { return userId; }
  const std::vector<DataToStore>& Data() const { return data; }
  /// The value of the first field of that name that holds one.
  const StoredValue* FirstValue(std::string_view fieldName) const;
  std::string ToString() const;

 private:
  std::string userId;
  std::vector<DataToStore> data;
};

using RetrievedDataPtr = std::shared_ptr<RetrievedData>;

/// One mailbox message.
class ReceivedNotification {
 public:
  ReceivedNotification(std::string messageId, std::string senderId, std::string senderName, int64_t sendDate,
                       std::string contentType, std::string payload)
      : messageId(std::move(messageId)),
        senderId(std::move(senderId)),
        senderName(std::move(senderName)),
        sendDate(sendDate),
        contentType(std::move(contentType)),
        payload(std::move(payload)) {}

  const std::string& MessageId() const { return messageId; }
  const std::string& SenderId() const { return senderId; }
  const std::string& SenderName() const { return senderName; }
  int64_t SendDate() const { return sendDate; }
  const std::string& ContentType() const { return contentType; }
  const std::string& Payload() const { return payload; }
  const std::shared_ptr<engine::Sprite>& SenderPicture() const { return senderPicture; }
  void SetSenderName(std::string name) { senderName = std::move(name); }
  void SetSenderPicture(std::shared_ptr<engine::Sprite> picture) { senderPicture = std::move(picture); }
  std::string ToString() const;

 private:
  std::string messageId;
  std::string senderId;
  std::string senderName;
  int64_t sendDate = 0;
  std::string contentType;
  std::string payload;
  std::shared_ptr<engine::Sprite> senderPicture;
};

using ReceivedNotificationPtr = std::shared_ptr<ReceivedNotification>;

/// The parameters of a rankings request, kept so that the follow-up for the player's own row can repeat them.
struct ScoreRequest {
  bool showTopScores = false;
  bool showFriends = false;
  ScoreType scoresType = ScoreType::Latest;
  int64_t spread = 0;
  std::string leaderboard;
  std::string country;
};

}  // namespace PlSocialApiUtils
