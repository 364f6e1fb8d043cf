#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {

/// One row of a backend leaderboard, with the parts of the player's profile the game reads.
struct CloudLeaderboardEntry {
  struct LinkedAccount {
    std::string platformUserId;
  };
  std::string playerId;
  std::string displayName;  // may be empty
  int32_t position = 0;     // 0-based
  int32_t value = 0;
  std::map<std::string, int32_t> statistics;  // the player's statistics by name
  std::vector<LinkedAccount> linkedAccounts;
  std::string avatarUrl;
};

struct CloudLoginResult {
  std::string playerId;
  std::string sessionTicket;
};

struct CloudProfile {
  std::string displayName;
  std::string avatarUrl;
};

struct CloudStatistic {
  std::string name;
  int32_t value = 0;
};

/// The game's cloud backend: accounts, profiles, statistics and leaderboards. Every operation returns at once and
/// ends later in exactly one of its two callbacks, on the main thread, from inside Poll. The error text is a
/// readable report for the log; it never holds a secret.
class CloudBackend {
 public:
  using Fail = std::function<void(const std::string& error)>;
  using Done = std::function<void()>;

  virtual ~CloudBackend() = default;

  /// Logs in with an id of the device's own, creating the account when there is none.
  virtual void LoginWithCustomId(const std::string& customId, std::function<void(const CloudLoginResult&)> result,
                                 Fail error) = 0;
  /// Logs in with a social-network access token, creating the account when there is none.
  virtual void LoginWithSocialToken(const std::string& accessToken, std::function<void(const CloudLoginResult&)> result,
                                    Fail error) = 0;
  /// Links the social account to the logged-in account; fails when another account owns it already.
  virtual void LinkSocialAccount(const std::string& accessToken, Done result, Fail error) = 0;
  virtual void GetPlayerProfile(const std::string& playerId, std::function<void(const CloudProfile&)> result,
                                Fail error) = 0;
  virtual void UpdateDisplayName(const std::string& name, Done result, Fail error) = 0;
  virtual void UpdateAvatarUrl(const std::string& url, Done result, Fail error) = 0;
  virtual void UpdateStatistics(const std::vector<CloudStatistic>& statistics, Done result, Fail error) = 0;
  /// At most `count` entries from position `start`, best first.
  virtual void GetLeaderboard(const std::string& statistic, int32_t start, int32_t count,
                              std::function<void(const std::vector<CloudLeaderboardEntry>&)> result, Fail error) = 0;
  /// At most `count` entries centred on the logged-in player.
  virtual void GetLeaderboardAroundPlayer(const std::string& statistic, int32_t count,
                                          std::function<void(const std::vector<CloudLeaderboardEntry>&)> result,
                                          Fail error) = 0;
  virtual void WritePlayerEvent(const std::string& eventName, const std::map<std::string, std::string>& body,
                                Fail error) = 0;

  /// Delivers the answers that are due. The app calls it once a frame.
  virtual void Poll() = 0;
};

}  // namespace platform
