#pragma once

#include "game/portal/portal_event.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace com::pellora {

/// The answer of the page to a storage, social or leaderboards request: its data as JSON text.
struct StorageEventArgs {
  std::string data;
};
struct SocialEventArgs {
  std::string data;
  std::string methodCalled;
};
struct LeaderboardsEventArgs {
  std::string data;
};

/// The player's key-value storage and ghost data kept by the page. `get`, `set` and `delete` raise request events that
/// the hub forwards to the page; the ghost-data requests call the page themselves. Answers arrive as notices.
class Storage {
 public:
  using StorageChangedEventHandler = Event<const StorageEventArgs&>;

  void get();
  void get(const std::string& json);
  void set(const std::string& json);
  // `delete` is a keyword of the language, so this request is `delete_`.
  void delete_(const std::string& json);

  void getGhostData(const std::string& userID, int32_t level);
  void setGhostData(const std::string& userID, int32_t level, const std::string& jsonObject);
  void setGhostData(const std::string& userID, int32_t level, const std::string& jsonObject, const std::string& score);
  void deleteGhostData(const std::string& userID, int32_t level);
  void listGhostData(int32_t level, int32_t limit, bool random, double lowScore, double topScore);
  void listGhostData(int32_t level, int32_t limit, bool random, int32_t lek);
  void listGhostData(int32_t level, int32_t limit, bool random);
  void listGhostData(int32_t level, const std::vector<std::string>& uids);
  void getUser(const std::string& userID);

  /// Raises the answer event of the notice id, when that event has listeners.
  void ProcessData(std::string_view noticeID, const std::string& json);
  const std::string& data() const { return _data; }

  StorageChangedEventHandler Get, Set, Delete;
  StorageChangedEventHandler DataSet, DataReceived, DataDeleted, Error;
  StorageChangedEventHandler GhostdataSet, GhostdataReceived, GhostdataListReceived, GhostdataDeleted;

 private:
  std::string _data;
};

/// The portal's friends, awards, challenges, scores, invites and messages, through the page's "socialAPI".
class PLSocial {
 public:
  using SocialChangedEventHandler = Event<const SocialEventArgs&>;

  void saveFriend(const std::string& uid0);
  void listUsersFriended(const std::string& uid0);
  void listUsersFriending(const std::string& uid0);
  void getFriendship(const std::string& uid0, const std::string& uid1);
  void deleteFriend(const std::string& userID);
  void submitAward(const std::vector<std::string>& awards, const std::string& platform);
  void chellengeFriend(const std::string& platform);
  void submitScore(const std::string& score, const std::string& level, const std::string& platform);
  void submitScore(const std::string& score, const std::string& platform) { submitScore(score, "1", platform); }
  void inviteFriend(const std::string& platform);
  void postMessage(const std::string& msg, const std::string& platform);
  void getUser(const std::string& uid0);

  /// An answer {"method", "data"}: raises the event of the method's name with the data as JSON text.
  void ProcessData(const std::string& json);

  SocialChangedEventHandler SaveFriend, ListUsersFriended, ListUsersFriending, GetFriendship, DeleteFriend, SubmitAward,
      ChellengeFriend, SubmitScore, InviteFriend, PostMessage, GetUser;
};

/// The portal's leaderboard events and scores, through the page's "leaderboardsAPI".
class PLLeaderboards {
 public:
  using LeaderboardsEvents = Event<const LeaderboardsEventArgs&>;

  void registerUser(const std::string& eventId);
  void listActiveEvents();
  void getEvent(const std::string& eventId);
  void showLeaderboard(const std::string& level);
  void submitScore(const std::string& score, const std::string& level);

  void ProcessData(const std::string& json);

  LeaderboardsEvents RegisterUser, ListActiveEvents, GetEvent, ShowLeaderboard, SubmitScore;
};

/// The answer text of an {"method", "data"} answer, and its method ("default" without one).
struct ApiAnswer {
  std::string method;
  std::string text;
};
ApiAnswer ReadApiAnswer(const std::string& json, std::string_view missingDataError);

}  // namespace com::pellora
