#pragma once

#include "platform/cloud_backend.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace platform {

/// The cloud backend kept on this machine: the accounts live in one file in the data folder, with invented rivals
/// written the first time so that every leaderboard has someone to beat. A statistic keeps the best value posted,
/// except "LEVEL", which keeps the latest. Answers come at the next Poll, never inside the call. Nothing leaves the
/// process.
class LocalCloudBackend final : public CloudBackend {
 public:
  /// `file` is where the accounts are kept; empty keeps them in memory only. `rivalsPerBoard` invented players are
  /// written on each of the four location boards when the file does not exist yet.
  explicit LocalCloudBackend(std::string file, int rivalsPerBoard = 15);

  void LoginWithCustomId(const std::string& customId, std::function<void(const CloudLoginResult&)> result,
                         Fail error) override;
  void LoginWithSocialToken(const std::string& accessToken, std::function<void(const CloudLoginResult&)> result,
                            Fail error) override;
  void LinkSocialAccount(const std::string& accessToken, Done result, Fail error) override;
  void GetPlayerProfile(const std::string& playerId, std::function<void(const CloudProfile&)> result,
                        Fail error) override;
  void UpdateDisplayName(const std::string& name, Done result, Fail error) override;
  void UpdateAvatarUrl(const std::string& url, Done result, Fail error) override;
  void UpdateStatistics(const std::vector<CloudStatistic>& statistics, Done result, Fail error) override;
  void GetLeaderboard(const std::string& statistic, int32_t start, int32_t count,
                      std::function<void(const std::vector<CloudLeaderboardEntry>&)> result, Fail error) override;
  void GetLeaderboardAroundPlayer(const std::string& statistic, int32_t count,
                                  std::function<void(const std::vector<CloudLeaderboardEntry>&)> result,
                                  Fail error) override;
  void WritePlayerEvent(const std::string& eventName, const std::map<std::string, std::string>& body,
                        Fail error) override;
  void Poll() override;

  /// Answers waiting for the next Poll.
  size_t Pending() const { return due_.size(); }
  /// The player id of the current log-in; empty when logged out.
  const std::string& LoggedInId() const { return current_; }

 private:
  struct Account {
    std::string id;
    std::string customId;
    std::string displayName;
    std::string avatarUrl;
    std::vector<std::string> linked;  // social-network user ids, custom id first when there is one
    std::map<std::string, int32_t> statistics;
  };

  void Later(std::function<void()> answer) { due_.push_back(std::move(answer)); }
  Account* Find(const std::string& id);
  Account* FindLinked(const std::string& platformId);
  Account& Create();
  std::vector<CloudLeaderboardEntry> Board(const std::string& statistic) const;
  void Seed(int rivalsPerBoard);
  void Load();
  void Save() const;

  std::string file_;
  std::vector<Account> accounts_;
  std::string current_;
  uint32_t nextId_ = 1;
  std::deque<std::function<void()>> due_;
};

}  // namespace platform
