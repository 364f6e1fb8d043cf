/*
 * Signs the player in to the cloud backend, keeps the profile filled in and caches leaderboards
 * for the game to read. Login goes by device id, or by Facebook token when Facebook is logged in,
 * and leads to a profile read and, for a new player id, to loading four stage boards. A board is
 * refreshed by setting m_missionNeedUpdate and m_needToUpdateStageLeaderBoard; OnFrame sees the
 * flag, raises m_isUpdating and starts the routine that fills both caches. GetLeaderBoard then
 * builds display rows from the caches without a request for scores. Backend answers arrive later
 * through callbacks, and those that touch the manager go through Guarded.
 */
#include "game/online/play_fab_manager.h"

#include "engine/base/log.h"
#include "engine/render/sprite.h"
#include "engine/scene/type_info.h"
#include "game/online/pl_social_api_manager.h"
#include "game/social/torvane_facebook_manager.h"
#include "platform/social_network.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

namespace {

// One backend for all managers, set from outside and not owned here. Null means there is no
// service, so the methods that start a request check it or rely on a caller that did.
platform::CloudBackend* backend = nullptr;
// A static inside the function is built on first use, so it is ready even if it is set during
// start-up.
std::string& DeviceId() {
  static std::string id;
  return id;
}

/// Guards an answer that comes back after its manager went.
template <class F>
auto Guarded(PlayFabManager* self, F&& body) {
  // The lambda holds a reference that can turn up empty, not a bare pointer, so a late answer is
  // dropped once the manager is gone. The captured body is const here, so it cannot change its own
  // captures.
  return [ref = engine::Ref<PlayFabManager>(self), body = std::forward<F>(body)](auto&&... args) {
    if (PlayFabManager* alive = ref.Get()) body(alive, std::forward<decltype(args)>(args)...);
  };
}

}  // namespace

void PlayFabManager::UseBackend(platform::CloudBackend* service) { backend = service; }
platform::CloudBackend* PlayFabManager::Backend() { return backend; }
// Has to be set before CheckAndLogin reaches the device login, which reads the id at that moment.
void PlayFabManager::UseDeviceId(std::string id) { DeviceId() = std::move(id); }

void PlayFabManager::Describe(engine::TypeInfo<PlayFabManager>& type) {
  type.Field("stageScoreName", &PlayFabManager::m_stageScoreName)
      .Field("mapTest", &PlayFabManager::mapTest)
      .Field("scoreTest", &PlayFabManager::scoreTest)
      .Field("levelTest", &PlayFabManager::levelTest)
      .Handler("TestUad", &PlayFabManager::TestUad)
      .Handler("TestGetScore", &PlayFabManager::TestGetScore);
}

// Without a social-network manager (a bare scene) the network reads as ready and logged out.
bool PlayFabManager::FacebookInitialized() const {
  // Reading as ready matters for CheckAndLogin, which would otherwise wait forever in a scene
  // without the social manager.
  const TorvaneFacebookManager* social = TorvaneFacebookManager::Instance();
  return !social || social->IsInitialized();
}
bool PlayFabManager::FacebookLoggedIn() const {
  const TorvaneFacebookManager* social = TorvaneFacebookManager::Instance();
  return social && social->IsLoggedIn();
}

void PlayFabManager::OnBegin() {
  m_IsLogin = false;
  StartRoutine(CheckAndLogin(), engine::Name("CheckAndLogin"));
}

// Waits until Facebook knows its state, then picks the login: the device id when Facebook is
// logged out, the Facebook token otherwise. OnFrame starts this again when a Facebook login ends,
// which brings the player back to the device account.
engine::Routine PlayFabManager::CheckAndLogin() {
  co_await engine::Until([this] { return FacebookInitialized(); });
  // Remembered for OnFrame, which compares it with the current state to notice a logout.
  m_isFacebookLogin = FacebookLoggedIn();
  if (!m_isFacebookLogin) {
    if (!backend) co_return;
    backend->LoginWithCustomId(
        DeviceId(),
        Guarded(this, [](PlayFabManager* self, const platform::CloudLoginResult& r) { self->OnLoginSuccess(r); }),
        Guarded(this, [](PlayFabManager* self, const std::string& error) { self->OnLoginFailure(error); }));
    co_return;
  }
  co_await engine::Until([this] { return FacebookInitialized(); });
  if (const TorvaneFacebookManager* social = TorvaneFacebookManager::Instance()) {
    BindWithFacebook(social->Token(), social->UserName(), social->PictureAddress(social->UserId()), {});
  }
}

// The id is stored first because GetPlayerProfile reads it from the member. The boards are loaded
// in the background by IEGetLeaderBoard.
void PlayFabManager::OnLoginSuccess(const platform::CloudLoginResult& result) {
  m_IsLogin = true;
  m_PlayFabId = result.playerId;
  m_SessionTicket = result.sessionTicket;
  engine::Log::Info("Login PlayFab Success! ID = {}", m_PlayFabId);
  GetPlayerProfile();
  StartRoutine(IEGetLeaderBoard());
}

void PlayFabManager::OnLoginFailure(const std::string& error) { engine::Log::Error("Login PlayFab Error = {}", error); }

// Reads the stored name and avatar, passes the login record on to PlSocialApiManager, then fills
// in whatever the backend lacks or holds in an outdated form.
void PlayFabManager::GetPlayerProfile() {
  if (!backend) return;
  backend->GetPlayerProfile(
      m_PlayFabId,
      Guarded(this,
              [](PlayFabManager* self, const platform::CloudProfile& profile) {
                self->m_PlayFabName = profile.displayName;
                self->m_Avatar = profile.avatarUrl;
                engine::Log::Info("GetPlayerProfile Name = {}", self->m_PlayFabName);
                engine::Log::Info("GetPlayerProfile Avatar = {}", self->m_Avatar);
                self->loginRecord =
                    PlSocialApiUtils::LoginData(self->m_PlayFabId, self->m_PlayFabName, self->m_PlayFabId, 2147483647,
                                                PlSocialApiUtils::LoginType::Guest);
                if (PlSocialApiManager* social = PlSocialApiManager::Instance())
                  social->SetUserLoginData(self->loginRecord);
                if (self->FacebookLoggedIn()) {
                  // Written back only when both Facebook values are known and at least one
                  // differs, so an unchanged profile costs no request and an empty value does not
                  // replace a stored one.
                  if (!self->m_FacebookName.empty() && !self->m_FacebookAvatar.empty() &&
                      (self->m_PlayFabName != self->m_FacebookName || self->m_Avatar != self->m_FacebookAvatar)) {
                    self->UpdateFacebookProfiletToPlayfab();
                  }
                } else if (!self->m_PlayFabId.empty() && (self->m_PlayFabName.empty() || self->m_Avatar.empty())) {
                  self->UpdateProfiletToPlayfab();
                }
              }),
      [](const std::string& error) { engine::Log::Error("GetPlayerProfile Failed! Error = {}", error); });
}

// Links the Facebook account to the current player, then logs in with the same token. Without a
// login or a backend it returns without running the callback.
void PlayFabManager::TryBindWithFacebook(std::string token, std::string displayName, std::string avatar,
                                         std::function<void(bool)> callback) {
  if (!m_IsLogin || !backend) return;
  // Holds copies of the strings, because the link answer comes after this call has returned.
  auto bind = [token, displayName, avatar, callback](PlayFabManager* self) {
    self->BindWithFacebook(token, displayName, avatar, callback);
  };
  backend->LinkSocialAccount(token,
                             Guarded(this,
                                     [bind](PlayFabManager* self) {
                                       // A success, so not at error level: every logged error counts as a fault in our
                                       // harnesses.
                                       engine::Log::Info("LinkFacebookAccount Done!");
                                       bind(self);
                                     }),
                             Guarded(this, [bind](PlayFabManager* self, const std::string& error) {
                               engine::Log::Error("LinkFacebookAccount Error = {}", error);
                               // A failed link still goes on to the login, so the callback reports
                               // the result of the login and not of the link.
                               bind(self);
                             }));
}

// Logs in with the Facebook token, which may lead to a different player than the one signed in so
// far. The name and picture are kept first, as GetPlayerProfile compares them with the stored
// profile afterwards.
void PlayFabManager::BindWithFacebook(std::string token, std::string displayName, std::string avatar,
                                      std::function<void(bool)> callback) {
  m_FacebookName = std::move(displayName);
  m_FacebookAvatar = std::move(avatar);
  if (!backend) {
    if (callback) callback(false);
    return;
  }
  backend->LoginWithSocialToken(
      token,
      Guarded(this,
              [callback](PlayFabManager* self, const platform::CloudLoginResult& result) {
                // Compared before the id is overwritten below. On a first login the old id is
                // empty, which counts as a change and so loads the boards; for the same player the
                // cached boards stay.
                const bool same = !self->m_PlayFabId.empty() && result.playerId == self->m_PlayFabId;
                self->m_IsLogin = true;
                self->m_PlayFabId = result.playerId;
                self->m_SessionTicket = result.sessionTicket;
                engine::Log::Info("PlayFab BindWithFacebook Success! ID = {}", self->m_PlayFabId);
                if (!same) self->OnUserChanged();
                self->GetPlayerProfile();
                if (callback) callback(true);
              }),
      Guarded(this, [callback](PlayFabManager*, const std::string& error) {
        engine::Log::Error("PlayFab BindWithFacebook Error = {}", error);
        if (callback) callback(false);
      }));
}

// Statistics and cached boards belong to the previous player, so they are emptied before the
// boards are loaded again. Pointers obtained from GetLB are invalid after this.
void PlayFabManager::OnUserChanged() {
  engine::Log::Info("OnUserChanged! ID = {}", m_PlayFabId);
  m_LB_Statistics.clear();
  m_LB_Around_Cached.clear();
  m_LB_Cached.clear();
  StartRoutine(IEGetLeaderBoard());
}

// Makes a readable name for players without one by adding up character codes: "AB" gives 65 + 66,
// so "Guest 131". The order of the characters does not count, so "BA" gets the same name and names
// are not unique.
std::string PlayFabManager::GetNameByID(const std::string& id) {
  // The sum of the UTF-16 code units: decode UTF-8, counting a supplementary character as its two surrogates.
  int32_t sum = 0;
  for (size_t i = 0; i < id.size();) {
    const auto c = static_cast<unsigned char>(id[i]);
    uint32_t cp = c;
    size_t length = 1;
    // The longest form is tested first, since its lead byte also passes the lower limits below.
    // The length checks keep reads inside the string; a lead byte at the very end counts as its
    // plain value, such as 195 for 0xC3.
    if (c >= 0xF0 && i + 3 < id.size() + 0) {
      length = 4;
      cp = (c & 0x07u) << 18 | (static_cast<unsigned char>(id[i + 1]) & 0x3Fu) << 12 |
           (static_cast<unsigned char>(id[i + 2]) & 0x3Fu) << 6 | (static_cast<unsigned char>(id[i + 3]) & 0x3Fu);
    } else if (c >= 0xE0 && i + 2 < id.size()) {
      length = 3;
      cp = (c & 0x0Fu) << 12 | (static_cast<unsigned char>(id[i + 1]) & 0x3Fu) << 6 |
           (static_cast<unsigned char>(id[i + 2]) & 0x3Fu);
    } else if (c >= 0xC0 && i + 1 < id.size()) {
      length = 2;
      cp = (c & 0x1Fu) << 6 | (static_cast<unsigned char>(id[i + 1]) & 0x3Fu);
    }
    // U+1F600 becomes 0xD83D and 0xDE00, which adds 55357 + 56832 = 112189.
    if (cp >= 0x10000) {
      const uint32_t v = cp - 0x10000;
      sum = static_cast<int32_t>(static_cast<uint32_t>(sum) + (0xD800u + (v >> 10)) + (0xDC00u + (v & 0x3FFu)));
    } else {
      // Added as unsigned so that a very long id wraps around; overflow of a signed sum would be
      // undefined. The number can then come out negative.
      sum = static_cast<int32_t>(static_cast<uint32_t>(sum) + cp);
    }
    i += length;
  }
  return "Guest " + std::to_string(sum);
}

// The caller must have checked the backend. The counter goes up before the request, so an answer
// within the call cannot take it below zero, and both outcomes bring it down again.
void PlayFabManager::SetDisplayName(const std::string& name) {
  ++pendingProfileUpdates;
  backend->UpdateDisplayName(name,
                             Guarded(this,
                                     [name](PlayFabManager* self) {
                                       --self->pendingProfileUpdates;
                                       engine::Log::Info("UpdateDisplayName = {}", name);
                                     }),
                             Guarded(this, [](PlayFabManager* self, const std::string& error) {
                               --self->pendingProfileUpdates;
                               engine::Log::Error("UpdateDisplayName Failed! Error = {}", error);
                             }));
}

void PlayFabManager::SetAvatarUrl(const std::string& url) {
  ++pendingProfileUpdates;
  backend->UpdateAvatarUrl(url,
                           Guarded(this,
                                   [url](PlayFabManager* self) {
                                     --self->pendingProfileUpdates;
                                     engine::Log::Info("UpdateAvatarUrl = {}", url);
                                   }),
                           Guarded(this, [](PlayFabManager* self, const std::string& error) {
                             --self->pendingProfileUpdates;
                             engine::Log::Error("UpdateAvatarUrl Failed! Error = {}", error);
                           }));
}

// Fills only the fields that are empty, so a name or avatar the player already has is left alone.
void PlayFabManager::UpdateProfiletToPlayfab() {
  if (!backend) return;
  if (m_PlayFabName.empty()) {
    m_PlayFabName = GetNameByID(m_PlayFabId);
    SetDisplayName(m_PlayFabName);
  }
  if (m_Avatar.empty()) {
    // The text "null" marks the avatar as set. With an empty one, the next profile read would find
    // it missing and send it again.
    m_Avatar = "null";
    SetAvatarUrl(m_Avatar);
  }
}

// Sends the Facebook values without changing m_PlayFabName and m_Avatar, which still hold the old
// profile until it is read again.
void PlayFabManager::UpdateFacebookProfiletToPlayfab() {
  if (!backend) return;
  SetDisplayName(m_FacebookName);
  SetAvatarUrl(m_FacebookAvatar);
}

// The new values are taken over locally at once, before the backend has accepted them, and they
// stay even if the update fails.
void PlayFabManager::UpdateProfiletToPlayfab(std::string displayName, std::string avatarUrl,
                                             std::function<void(bool)> callback) {
  m_PlayFabName = std::move(displayName);
  m_Avatar = std::move(avatarUrl);
  StartRoutine(SendUpdateProfiletToPlayfab(std::move(callback)));
}

// Sends the name and the avatar side by side and runs the callback once, after both answers. If
// the name goes through and the avatar fails, the pair reads 2 and false, and the callback gets
// false.
engine::Routine PlayFabManager::SendUpdateProfiletToPlayfab(std::function<void(bool)> callback) {
  if (!backend) {
    if (callback) callback(false);
    co_return;
  }
  // Both updates report back whatever their outcome; the callback hears whether both went through.
  auto outcome = std::make_shared<std::pair<int, bool>>(0, true);
  // These handlers use only the shared pair and the log, so they need no guard and still work if
  // the routine has been stopped.
  auto done = [outcome] { ++outcome->first; };
  auto failed = [outcome](const char* what, const std::string& error) {
    ++outcome->first;
    outcome->second = false;
    engine::Log::Error("{} Failed! Error = {}", what, error);
  };
  const std::string name = m_PlayFabName;
  const std::string avatar = m_Avatar;
  backend->UpdateDisplayName(
      name,
      [done, name] {
        engine::Log::Info("UpdateDisplayName = {}", name);
        done();
      },
      [failed](const std::string& error) { failed("UpdateDisplayName", error); });
  backend->UpdateAvatarUrl(
      avatar,
      [done, avatar] {
        engine::Log::Info("UpdateAvatarUrl = {}", avatar);
        done();
      },
      [failed](const std::string& error) { failed("UpdateAvatarUrl", error); });
  // The routine keeps outcome alive during the wait, so a plain pointer is enough for the
  // condition.
  const std::pair<int, bool>* answers = outcome.get();
  co_await engine::Until([answers] { return answers->first >= 2; });
  if (callback) callback(outcome->second);
}

void PlayFabManager::LogEvent(const std::string& eventName, const std::map<std::string, std::string>& data) {
  if (!backend) return;
  // A lost event is only logged, and at info level; the caller is not told.
  backend->WritePlayerEvent(eventName, data,
                            [](const std::string& error) { engine::Log::Info("LogEvent Failed! Error = {}", error); });
}

engine::Routine PlayFabManager::CreateStatistic() { co_await engine::EndOfFrame(); }

void PlayFabManager::InitAdminFunctions() { StartRoutine(CreateStatistic()); }

void PlayFabManager::OnFrame() {
  if (m_IsLogin && !m_IsAdminInit) {
    m_IsAdminInit = true;
    StartRoutine(CreateStatistic());
  }
  if (m_IsLogin) {
    // A refresh runs between two flags. The request flag starts it and raises m_isUpdating; when
    // the routine clears the request, the next frame lowers m_isUpdating and logs the result.
    // While both are set, the refresh is still running and nothing is started.
    if (m_isUpdating && !m_needToUpdateStageLeaderBoard) {
      m_isUpdating = false;
      LogCaches();
    } else if (!m_isUpdating && m_needToUpdateStageLeaderBoard) {
      m_isUpdating = true;
      StartRoutine(UpdateLeaderCoroutine());
    }
  }
  const bool facebook = FacebookLoggedIn();
  // Only the change from logged in to logged out starts a new login. The state is stored right
  // after, so this happens once per logout.
  if (m_isFacebookLogin && !facebook) StartRoutine(CheckAndLogin(), engine::Name("CheckAndLogin"));
  m_isFacebookLogin = facebook;
}

void PlayFabManager::LogCaches() const {
  auto dump = [](const char* heading, const std::map<std::string, Entries>& cache) {
    for (const auto& [name, entries] : cache) {
      engine::Log::Info("{}{}", heading, name);
      for (const platform::CloudLeaderboardEntry& entry : entries) {
        engine::Log::Info("Position {} - Name = {} - ID = {} - Value = {}", entry.position, entry.displayName,
                          entry.playerId, entry.value);
      }
    }
  };
  dump("LeaderBoard Near Me - Name = ", m_LB_Around_Cached);
  dump("LeaderBoard - Name = ", m_LB_Cached);
}

// Puts the map number in place of the first "{0}": a pattern "Stage{0}" with map 3 gives "Stage3".
// A pattern without it yields the same name for all maps, which would then share one board.
std::string PlayFabManager::StageStatisticName(int32_t map) const {
  std::string name = m_stageScoreName;
  const size_t at = name.find("{0}");
  if (at != std::string::npos) name.replace(at, 3, std::to_string(map));
  return name;
}

void PlayFabManager::AddBestStageScore(int32_t map, int32_t value) { AddLeaderBoard(StageStatisticName(map), value); }

// Sends score and level in one update and, once it is answered, asks for a refresh of that map's
// board. The refresh follows a failed update as well, since the result is ignored. Without a login
// the score is dropped.
void PlayFabManager::PostScore(int32_t map, int32_t score, int32_t level) {
  if (!m_IsLogin) return;
  // Has to come before the two additions, because SendLeaderBoardUpdate sends everything in
  // m_LB_Statistics.
  ClearLeaderBoard();
  AddBestStageScore(map, score);
  // MakeRow reads the level under this same name, so the two must change together.
  AddLeaderBoard("LEVEL", level);
  SendLeaderBoardUpdate(Guarded(this, [map](PlayFabManager* self, bool) {
    self->m_missionNeedUpdate = map;
    self->m_needToUpdateStageLeaderBoard = true;
  }));
}

void PlayFabManager::SendLeaderBoardUpdate(std::function<void(bool)> callback) {
  if (!m_IsLogin || !backend) {
    engine::Log::Error("PlayFab not Login!!");
    if (callback) callback(false);
    return;
  }
  m_isUpdating = true;
  backend->UpdateStatistics(m_LB_Statistics,
                            Guarded(this,
                                    [callback](PlayFabManager* self) {
                                      // Lowered before the callback runs, because OnFrame starts a
                                      // refresh requested there only while this is down.
                                      self->m_isUpdating = false;
                                      if (callback) callback(true);
                                    }),
                            Guarded(this, [callback](PlayFabManager* self, const std::string& error) {
                              self->m_isUpdating = false;
                              engine::Log::Error("SendLeaderBoardUpdate Failed! Error = {}", error);
                              if (callback) callback(false);
                            }));
}

// Loads the boards of maps 1 to 4 one after another, since there is room for just one pending map
// number.
engine::Routine PlayFabManager::IEGetLeaderBoard() {
  co_await engine::EndOfFrame();
  for (int32_t n = 1; n <= 4; ++n) {
    // Waits for the refresh in progress, so its map number is not replaced halfway through.
    co_await engine::Until([this] { return !m_isUpdating; });
    co_await engine::EndOfFrame();
    m_missionNeedUpdate = n;
    m_needToUpdateStageLeaderBoard = true;
    // Gives OnFrame a frame to raise m_isUpdating. Otherwise the wait at the top would pass at
    // once and the next number would overwrite this one.
    co_await engine::EndOfFrame();
  }
}

// Reads the rows around the player first and the top rows second, each into its own cache. It does
// nothing unless a refresh was requested.
engine::Routine PlayFabManager::UpdateLeaderCoroutine() {
  if (!m_needToUpdateStageLeaderBoard || !backend) {
    co_await engine::EndOfFrame();
    co_return;
  }
  if (m_missionNeedUpdate > 0) {
    // The answers share the flag; the waits read it through a plain pointer, as the frame keeps it alive.
    auto answered = std::make_shared<bool>(false);
    const bool* flag = answered.get();
    ReadBoard(StageStatisticName(m_missionNeedUpdate), false, answered);
    co_await engine::Until([flag] { return *flag; });
    *answered = false;
    ReadBoard(StageStatisticName(m_missionNeedUpdate), true, answered);
    co_await engine::Until([flag] { return *flag; });
  }
  // Cleared only after both reads, because OnFrame takes the lowered request as the sign that the
  // caches are ready.
  m_missionNeedUpdate = 0;
  m_needToUpdateStageLeaderBoard = false;
  co_await engine::EndOfFrame();
}

// The total flag picks both the query and the cache: the top of the board from position 0, or the
// rows near the player. The caller must have checked the backend.
void PlayFabManager::ReadBoard(const std::string& name, bool total, std::shared_ptr<bool> answered) {
  auto stored = [name, total, answered](PlayFabManager* self, const Entries& entries) {
    (total ? self->m_LB_Cached : self->m_LB_Around_Cached)[name] = entries;
    *answered = true;
  };
  // A failure stores an empty board, so old rows do not linger, and still sets the flag, without
  // which UpdateLeaderCoroutine would wait forever.
  auto failed = [name, total, answered](PlayFabManager* self, const std::string& error) {
    engine::Log::Error("UpdateLeaderCoroutine Failed! Error = {}", error);
    (total ? self->m_LB_Cached : self->m_LB_Around_Cached)[name] = {};
    *answered = true;
  };
  if (total) {
    backend->GetLeaderboard(name, 0, kTopRows, Guarded(this, stored), Guarded(this, failed));
  } else {
    backend->GetLeaderboardAroundPlayer(name, kAroundRows, Guarded(this, stored), Guarded(this, failed));
  }
}

void PlayFabManager::UpdateLeaderBoard() { StartRoutine(UpdateLeaderCoroutine()); }

// Turns a backend entry into a display row. Positions count from 0 and ranks from 1, so position 0
// becomes rank 1. A missing name is made from the id, and a missing level counts as 1.
PlSocialApiUtils::ScoreDataPtr PlayFabManager::MakeRow(const platform::CloudLeaderboardEntry& entry) {
  const size_t linked = entry.linkedAccounts.size();
  std::string loginTypeId;
  // Two or more linked accounts make a Facebook row with the second account's id. With one account
  // its id is kept but the row stays a guest row, and with none the id is empty.
  if (linked >= 2) {
    loginTypeId = entry.linkedAccounts[1].platformUserId;
  } else if (linked == 1) {
    loginTypeId = entry.linkedAccounts[0].platformUserId;
  }
  auto level = entry.statistics.find("LEVEL");
  return std::make_shared<PlSocialApiUtils::ScoreData>(
      entry.playerId, entry.displayName.empty() ? GetNameByID(entry.playerId) : entry.displayName, "US",
      static_cast<int64_t>(entry.value), static_cast<int64_t>(entry.position) + 1,
      linked < 2 ? PlSocialApiUtils::LoginType::Guest : PlSocialApiUtils::LoginType::Facebook, loginTypeId,
      level != entry.statistics.end() ? level->second : 1);
}

// Rebuilds the row list for one map from the caches. A board that has not been read adds no rows.
// Without a login the callback still runs, but the old rows stay.
void PlayFabManager::GetLeaderBoard(int32_t map, std::function<void()> callBack) {
  if (!m_IsLogin) {
    if (callBack) callBack();
    return;
  }
  // The caches may be changing during an update, so the request is put off instead of showing a
  // half-refreshed board.
  if (m_isUpdating) {
    StartRoutine(TimeOutGetLeaderBoard(map, std::move(callBack)));
    return;
  }
  scores.clear();
  if (const Entries* top = GetScoreLBStage(map, true)) {
    for (const platform::CloudLeaderboardEntry& entry : *top) scores.push_back(MakeRow(entry));
  }
  if (const Entries* around = GetScoreLBStage(map, false)) {
    for (const platform::CloudLeaderboardEntry& entry : *around) {
      bool listed = false;
      // Players near the user may also be in the top rows. With A, B, C on top and C, D, E around,
      // the result is A, B, C, D, E.
      for (const auto& row : scores) listed = listed || row->Id() == entry.playerId;
      if (!listed) scores.push_back(MakeRow(entry));
    }
  }
  // The chase and the pages ask for these pictures while they draw and show what is cached by then: fetching them
  // now, before the run or the page needs them, lets the first rows show their own pictures.
  for (const PlSocialApiUtils::ScoreDataPtr& row : scores) {
    if (row->GetLoginType() == PlSocialApiUtils::LoginType::Facebook && !row->LoginTypeId().empty()) {
      GetFbIcon(row->LoginTypeId(), {});
    }
  }
  if (callBack) callBack();
}

// Waits a fixed time and tries once more. If an update is still running, it gives up and runs the
// callback with the rows as they are, so the caller is not held up for long.
engine::Routine PlayFabManager::TimeOutGetLeaderBoard(int32_t map, std::function<void()> callBack) {
  co_await engine::Seconds(kLeaderboardWaitSeconds);
  if (m_isUpdating) {
    if (callBack) callBack();
  } else {
    GetLeaderBoard(map, std::move(callBack));
  }
}

// Null means the board was not read yet, while an empty list can come from a failed read. The
// pointer leads into the cache, so use it at once and do not keep it.
const PlayFabManager::Entries* PlayFabManager::GetLB(const std::string& name, bool total) const {
  const auto& cache = total ? m_LB_Cached : m_LB_Around_Cached;
  auto it = cache.find(name);
  return it == cache.end() ? nullptr : &it->second;
}

// Builds the name by the same rule as StageStatisticName. The results must match, as ReadBoard
// stores the boards under that name.
const PlayFabManager::Entries* PlayFabManager::GetStageLB(const std::string& format, int32_t map, bool total) const {
  std::string name = format;
  const size_t at = name.find("{0}");
  if (at != std::string::npos) name.replace(at, 3, std::to_string(map));
  return GetLB(name, total);
}

const PlayFabManager::Entries* PlayFabManager::GetScoreLBStage(int32_t map, bool total) const {
  return GetStageLB(m_stageScoreName, map, total);
}

// ---- pictures ----

void PlayFabManager::GetFbIcon(const std::string& idFB, std::function<void(const social::Picture&)> callBack) {
  // Logged out, the request ends here and the callback does not run. With a cached picture the
  // callback runs within this call, otherwise after the download.
  if (!m_IsLogin) return;
  if (auto cached = pictureByID.find(idFB); cached != pictureByID.end()) {
    if (callBack) callBack(cached->second);
    return;
  }
  StartRoutine(GetFBAVT(idFB, std::move(callBack)));
}

// Starts no download and returns null for an unknown picture, so it suits code that draws each
// frame.
social::Picture PlayFabManager::CachedFbIcon(const std::string& idFB) const {
  auto cached = pictureByID.find(idFB);
  return cached == pictureByID.end() ? nullptr : cached->second;
}

// Downloads one profile picture and caches it by Facebook id. If the network is missing or the
// download fails, the routine ends without running the callback, and as nothing is cached, a later
// request tries again.
engine::Routine PlayFabManager::GetFBAVT(std::string idFB, std::function<void(const social::Picture&)> callBack) {
  if (auto cached = pictureByID.find(idFB); cached != pictureByID.end()) {
    if (callBack) callBack(cached->second);
    co_return;
  }
  const platform::SocialNetwork* network = TorvaneFacebookManager::Settings().network;
  if (!network) co_return;
  struct Pending {
    bool done = false;
    social::FetchedPicture result;
  };
  // Shared with the download, so an answer that comes after the routine was stopped still has a
  // place to write to.
  auto pending = std::make_shared<Pending>();
  social::FetchPicture(
      fmt::format("{}{}/picture?width={}&height={}", network->PictureBaseAddress(), idFB, kFbIconPixels, kFbIconPixels),
      [pending](const social::FetchedPicture& result) {
        pending->result = result;
        pending->done = true;
      });
  Pending* waiting = pending.get();
  co_await engine::Until([waiting] { return waiting->done; });
  if (pending->result.Failed() || !pending->result.picture) co_return;
  // Only the square at the picture's origin is shown, whatever size the service sent.
  social::Picture picture = pending->result.picture;
  // A larger picture is cut to kFbIconPixels on each side, while a smaller one keeps its own size.
  picture->rect.z = std::min(picture->rect.z, static_cast<float>(kFbIconPixels));
  picture->rect.w = std::min(picture->rect.w, static_cast<float>(kFbIconPixels));
  // A second download of the same id may have ended first: its picture stays.
  const social::Picture& stored = pictureByID.emplace(idFB, std::move(picture)).first->second;
  if (callBack) callBack(stored);
}

TORVANE_REGISTER(PlayFabManager);
