#pragma once

#include <cstdint>
#include <memory>
#include <string>

/// Records that the social and leaderboard API and the cloud backend hand to the rest of the game.
namespace PlSocialApiUtils {

enum class LoginType : int32_t { Facebook = 0, Google = 1, Guest = 2 };
enum class ScoreType : int32_t { Latest = 0, Weekly = 1, Monthly = 2 };
enum class ScoreFilter : int32_t { Friends = 0, Country = 1, Global = 2 };

const char* LoginTypeName(LoginType type);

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
  std::string ToString() const;

 private:
  std::string id;
  std::string name;
  std::string token;
  int64_t expires = -1;
  LoginType type = LoginType::Guest;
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

}  // namespace PlSocialApiUtils
