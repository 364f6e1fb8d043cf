/*
 * Answers social API requests inside the process, from memory and an optional local file. Send
 * only parses and queues a request; Poll later has State::Answer build the reply, writes its text
 * into the caller's handle and marks it done. A reply that is not yet due sends the request back
 * to the end of the queue. The player id, the friend list and the clock come from callbacks in the
 * settings and are asked for afresh when needed. Stored scores, fields, messages and placed gifts
 * live in State: the constructor loads them, and handlers that change them save the whole state
 * again.
 */
#include "engine/base/log.h"
#include "engine/io/json.h"
#include "platform/social_api_service.h"

#include <fmt/format.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace platform {
namespace {

/// Only the first friends start with a gift waiting, so that the first visit shows a short chain, not a long one.
constexpr size_t kFriendsWithAGift = 2;
/// A log-in waits this many frames for the backend's player id before it fails.
constexpr int kLoginWaitFrames = 600;
constexpr int64_t kTokenLifetimeSeconds = 30 * 24 * 3600;

// Shared between the sender, who holds the handle, and Poll, which fills it in. Error stays empty
// even for a refused request: a refusal is the "error" word inside the reply text, so callers have
// to read that as well.
class LocalCall final : public SocialApiCall {
 public:
  bool Done() const override { return done; }
  std::string_view Error() const override { return {}; }
  std::string_view Text() const override { return text; }

  bool done = false;
  std::string text;
};

struct Message {
  std::string id;
  std::string senderId;
  std::string senderName;
  int64_t sendTime = 0;
  std::string contentType;
  std::string payload;
};

// Friend lists, stored fields and gift senders all build the id here, so they match each other. A
// network id of "42" becomes "friend_42".
std::string FriendUserId(const LocalSocialFriend& entry) { return "friend_" + entry.networkId; }

// Successes and refusals share one shape: "error" holds "ok" or a word for the refusal, and "data"
// holds the result or null.
engine::Json Reply(engine::Json data) { return engine::Json::Object({{"error", "ok"}, {"data", std::move(data)}}); }

engine::Json ErrorReply(std::string_view word) {
  return engine::Json::Object({{"error", std::string(word)}, {"data", nullptr}});
}

}  // namespace

struct LocalSocialApiService::State {
  LocalSocialApiSettings settings;
  struct Pending {
    // Weak, so that the queue does not keep a call alive. Once the sender lets go of its handle,
    // Poll drops the request before answering it, and a store that was still queued changes
    // nothing.
    std::weak_ptr<LocalCall> call;
    std::string path;
    engine::Json body;
    // Polls this request has waited through; only a log-in counts them.
    int frames = 0;
  };
  std::deque<Pending> pending;
  std::map<std::string, engine::Json> fields;                    // user id to an object of stored fields
  std::vector<Message> mailbox;                                  // the player's
  // Kept apart from the mailbox, because a retrieved gift may be erased there and its friend must
  // still count as served.
  std::vector<std::string> giftedFriends;                        // friends whose first gift was placed
  std::map<std::string, std::map<std::string, int64_t>> scores;  // leaderboard to user id to best score
  // Saved with the rest, so that message ids go on counting after a restart and do not repeat.
  int64_t nextMessage = 1;

  int64_t Now() const {
    if (settings.now) return settings.now();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
  // Empty while no id is known; the handlers take that as "no player yet".
  std::string PlayerId() const { return settings.playerId ? settings.playerId() : std::string(); }
  std::vector<LocalSocialFriend> Friends() const {
    return settings.friends ? settings.friends() : std::vector<LocalSocialFriend>{};
  }

  void Load();
  void Save() const;
  /// The reply, or nothing while it is not yet due.
  std::optional<engine::Json> Answer(Pending& request);
  engine::Json Authenticate(const engine::Json& body);
  engine::Json FriendList() const;
  engine::Json RetrieveScores(const engine::Json& body) const;
  engine::Json StoreScore(const engine::Json& body);
  engine::Json StoreFields(const engine::Json& body);
  engine::Json RetrieveFields(const engine::Json& body);
  engine::Json UserFields(const std::string& userId, const engine::Json* names);
  void PlaceFirstGifts();
  engine::Json MessageJson(const Message& message, bool withPayload) const;
  engine::Json RetrieveMessage(const engine::Json& body);
};

LocalSocialApiService::LocalSocialApiService(LocalSocialApiSettings settings) : state_(std::make_unique<State>()) {
  // The settings have to be in place before Load, which reads the file name from them.
  state_->settings = std::move(settings);
  state_->Load();
}

// Defined here, where State is a complete type, as the owning pointer needs for deleting it.
LocalSocialApiService::~LocalSocialApiService() = default;

SocialApiCallHandle LocalSocialApiService::Send(const std::string& methodPath, const std::string& body) {
  auto call = std::make_shared<LocalCall>();
  engine::Json parsed;
  if (!body.empty()) {
    // A body that is empty or does not parse leaves a default value, and the request is queued all
    // the same; the refusal, if there is one, comes from Answer.
    engine::Result<engine::Json> json = engine::Json::Parse(body);
    if (json) parsed = std::move(json).Value();
  }
  state_->pending.push_back({call, methodPath, std::move(parsed), 0});
  return call;
}

size_t LocalSocialApiService::Pending() const { return state_->pending.size(); }

void LocalSocialApiService::Poll() {
  // The count is fixed before the loop, because waiting requests are pushed back onto the same
  // queue. Looping until the queue is empty would spend all of a log-in's waiting frames within a
  // single Poll.
  const size_t count = state_->pending.size();
  for (size_t i = 0; i < count; ++i) {
    State::Pending request = std::move(state_->pending.front());
    state_->pending.pop_front();
    std::shared_ptr<LocalCall> call = request.call.lock();
    if (!call) continue;  // dropped by its sender
    std::optional<engine::Json> reply = state_->Answer(request);
    if (!reply) {
      state_->pending.push_back(std::move(request));
      continue;
    }
    call->text = reply->Dump();
    call->done = true;
  }
}

// The order of the checks matters. The timestamp needs no token and the log-in hands one out, so
// both come before the token test that guards the remaining paths.
std::optional<engine::Json> LocalSocialApiService::State::Answer(Pending& request) {
  const engine::Json& body = request.body;
  if (request.path == "timestamp") return Reply(Now());
  if (request.path == "user/authenticate") {
    // With no player id, polls 1 to 599 return nothing and the 600th goes on to Authenticate,
    // which refuses the empty id. An id that turns up earlier is answered at the next poll.
    if (PlayerId().empty() && ++request.frames < kLoginWaitFrames) return std::nullopt;
    return Authenticate(body);
  }
  const std::string player = PlayerId();
  // The token is the player id itself, so a change of player makes earlier tokens invalid. The
  // empty id is ruled out first, since an empty token would otherwise equal it.
  if (player.empty() || body["token"].AsString() != player) return ErrorReply("invalid_token");
  if (request.path == "user/friends") return FriendList();
  if (request.path == "scores/retrieve") return RetrieveScores(body);
  if (request.path == "scores/store") return StoreScore(body);
  if (request.path == "data/store") return StoreFields(body);
  if (request.path == "data/retrieve") return RetrieveFields(body);
  if (request.path == "mailbox/send") {
    // Friends here are made up: a gift sent to one is accepted and goes no further.
    return Reply(nullptr);
  }
  if (request.path == "mailbox/list") {
    PlaceFirstGifts();
    engine::Json list = engine::Json::Array();
    for (const Message& message : mailbox) list.Push(MessageJson(message, false));
    return Reply(std::move(list));
  }
  if (request.path == "mailbox/retrieve") return RetrieveMessage(body);
  return ErrorReply("bad_request");
}

engine::Json LocalSocialApiService::State::Authenticate(const engine::Json& body) {
  const std::string player = PlayerId();
  // The key has to be present, but its value is not looked at.
  if (player.empty() || !body.Contains("api_key")) return ErrorReply("bad_request");
  engine::Json data = engine::Json::Object();
  data.Set("user_id", player);
  data.Set("name", "Guest");
  data.Set("token", player);
  // An absolute time in seconds on the same clock as the "timestamp" reply.
  data.Set("expires", Now() + kTokenLifetimeSeconds);
  return Reply(std::move(data));
}

engine::Json LocalSocialApiService::State::FriendList() const {
  engine::Json list = engine::Json::Array();
  for (const LocalSocialFriend& entry : Friends()) {
    list.Push(engine::Json::Object(
        {{"user_id", FriendUserId(entry)}, {"name", entry.name}, {"facebook_id", entry.networkId}}));
  }
  return Reply(std::move(list));
}

engine::Json LocalSocialApiService::State::RetrieveScores(const engine::Json& body) const {
  const std::string board(body["leaderboard"].AsString());
  std::vector<std::pair<std::string, int64_t>> rows;
  // Looked up with find, so that asking for an unknown board gives an empty list and creates
  // nothing.
  if (const auto found = scores.find(board); found != scores.end())
    rows.assign(found->second.begin(), found->second.end());
  // The map hands the rows over in order of user id, and the stable sort keeps that order among
  // equal scores. Scores of a=50, b=80, c=50 rank as b 1, a 2, c 3: ties still get ranks of their
  // own.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  const std::string player = PlayerId();
  engine::Json list = engine::Json::Array();
  int64_t rank = 0;
  for (const auto& [user, score] : rows) {
    ++rank;
    // The rank has already been counted when a row is skipped, so the player's row alone still
    // shows its place on the whole board.
    if (!body["topscores"].AsBool() && user != player) continue;
    list.Push(engine::Json::Object({{"user_id", user},
                                    {"name", user == player ? "Guest" : user},
                                    {"country", "all"},
                                    {"score", score},
                                    {"rank", rank}}));
  }
  return Reply(std::move(list));
}

engine::Json LocalSocialApiService::State::StoreScore(const engine::Json& body) {
  if (!body["score"].IsInt() || !body["bacon"].IsString()) return ErrorReply("bad_request");
  // Creates the board and the player's row when they are missing, with 0 as the score to beat. A
  // later 90 leaves a stored 120 as it is.
  int64_t& best = scores[std::string(body["leaderboard"].AsString())][PlayerId()];
  best = std::max(best, body["score"].AsInt());
  Save();
  return Reply(nullptr);
}

engine::Json LocalSocialApiService::State::StoreFields(const engine::Json& body) {
  engine::Json& own = fields[PlayerId()];
  // A new player's entry starts as a default value and has to become an object before fields are
  // set. An existing one is kept, so a store replaces the named fields and leaves the others.
  if (!own.IsObject()) own = engine::Json::Object();
  for (const engine::Json& field : body["fields"].GetItems()) {
    if (!field["name"].IsString()) return ErrorReply("bad_request");
    own.Set(field["name"].AsString(), field["value"]);
  }
  Save();
  return Reply(nullptr);
}

engine::Json LocalSocialApiService::State::UserFields(const std::string& userId, const engine::Json* names) {
  // A copy: what is added below goes into this reply only, and `fields` stays unchanged. The
  // contains test keeps a lookup from creating entries for unknown users.
  engine::Json stored = fields.contains(userId) ? fields[userId] : engine::Json::Object();
  // A friend's level and experience are made up once, from the order of the friend list, and then kept.
  const std::vector<LocalSocialFriend> friendList = Friends();
  const auto [levelField, experienceField] =
      settings.levelAndExperienceFields ? settings.levelAndExperienceFields() : std::pair<std::string, std::string>();
  for (size_t i = 0; i < friendList.size(); ++i) {
    // A level that is already stored wins over an invented one, and without a name for the level
    // field nothing is invented.
    if (FriendUserId(friendList[i]) != userId || levelField.empty() || stored.Contains(levelField)) continue;
    // Levels run 2, 5, 8 and repeat; experience runs 0, 1500, 3000, 4500 and repeats. The fourth
    // friend (i = 3) gets level 2 and experience 4500.
    stored.Set(levelField, static_cast<int64_t>(2 + (i * 3) % 9));
    if (!experienceField.empty()) stored.Set(experienceField, static_cast<int64_t>(1500 * (i % 4)));
  }
  engine::Json data = engine::Json::Array();
  for (const auto& [name, value] : stored.GetMembers()) {
    bool wanted = names == nullptr;
    if (names) {
      // Null `names` asks for everything. Otherwise the reply follows the order of the stored
      // members, and a requested name that is not stored is left out.
      for (const engine::Json& asked : names->GetItems()) wanted = wanted || asked.AsString() == name;
    }
    if (wanted) data.Push(engine::Json::Object({{"name", name}, {"value", value}}));
  }
  return engine::Json::Object({{"user_id", userId}, {"data", std::move(data)}});
}

engine::Json LocalSocialApiService::State::RetrieveFields(const engine::Json& body) {
  const engine::Json* names = body.Find("fields");
  std::vector<std::string> users;
  // A list of ids takes precedence over a single id, and with neither the player is meant. Each id
  // gets an entry, so a repeated id appears twice and an unknown one has empty data.
  if (const engine::Json* ids = body.Find("user_ids")) {
    for (const engine::Json& id : ids->GetItems()) users.emplace_back(id.AsString());
  } else if (const engine::Json* id = body.Find("user_id")) {
    users.emplace_back(id->AsString());
  } else {
    users.push_back(PlayerId());
  }
  engine::Json list = engine::Json::Array();
  for (const std::string& user : users) list.Push(UserFields(user, names));
  return Reply(std::move(list));
}

// Runs on every listing of the mailbox but adds at most one gift per friend. It looks at the front
// of the current friend list, so a newcomer there still gets a gift later.
void LocalSocialApiService::State::PlaceFirstGifts() {
  const std::vector<LocalSocialFriend> friendList = Friends();
  bool placed = false;
  for (size_t i = 0; i < friendList.size() && i < kFriendsWithAGift; ++i) {
    const std::string sender = FriendUserId(friendList[i]);
    if (std::find(giftedFriends.begin(), giftedFriends.end(), sender) != giftedFriends.end()) continue;
    giftedFriends.push_back(sender);
    mailbox.push_back(
        {fmt::format("msg{}", nextMessage++), sender, friendList[i].name, Now(), "gift_fuel_notification", "1"});
    placed = true;
  }
  // Listings that place nothing leave the file alone.
  if (placed) Save();
}

// Listings leave the payload out; retrieval and the saved file include it. Load reads these same
// keys back, so a renamed key has to change in both places.
engine::Json LocalSocialApiService::State::MessageJson(const Message& message, bool withPayload) const {
  engine::Json json = engine::Json::Object({{"message_id", message.id},
                                            {"sender_id", message.senderId},
                                            {"sender_name", message.senderName},
                                            {"send_time", message.sendTime},
                                            {"content_type", message.contentType}});
  if (withPayload) json.Set("payload", message.payload);
  return json;
}

engine::Json LocalSocialApiService::State::RetrieveMessage(const engine::Json& body) {
  const std::string_view id = body["message_id"].AsString();
  for (auto message = mailbox.begin(); message != mailbox.end(); ++message) {
    if (message->id != id) continue;
    // Built before the erase below, which destroys the message.
    engine::Json json = MessageJson(*message, true);
    // Without a "retain" value the message is kept; only an explicit false removes it.
    if (!body["retain"].AsBool(true)) {
      mailbox.erase(message);
      Save();
    }
    return Reply(std::move(json));
  }
  return ErrorReply("message_not_found");
}

// No file name means nothing is persisted. A file that cannot be opened, as on a first run, leaves
// the state empty without a warning, while unreadable content is logged.
void LocalSocialApiService::State::Load() {
  if (settings.file.empty()) return;
  std::ifstream in(settings.file);
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  engine::Result<engine::Json> parsed = engine::Json::Parse(text.str());
  if (!parsed || !parsed->IsObject()) {
    engine::Log::Warning("The social API's local file cannot be read; starting afresh");
    return;
  }
  const engine::Json& json = parsed.Value();
  for (const auto& [user, stored] : json["fields"].GetMembers()) fields[user] = stored;
  for (const engine::Json& entry : json["mailbox"].GetItems()) {
    mailbox.push_back({std::string(entry["message_id"].AsString()), std::string(entry["sender_id"].AsString()),
                       std::string(entry["sender_name"].AsString()), entry["send_time"].AsInt(),
                       std::string(entry["content_type"].AsString()), std::string(entry["payload"].AsString())});
  }
  for (const engine::Json& id : json["gifted"].GetItems()) giftedFriends.emplace_back(id.AsString());
  for (const auto& [board, rows] : json["scores"].GetMembers()) {
    for (const auto& [user, score] : rows.GetMembers()) scores[board][user] = score.AsInt();
  }
  // Numbering starts at 1 when the file has no usable counter.
  nextMessage = std::max<int64_t>(1, json["next_message"].AsInt(1));
}

void LocalSocialApiService::State::Save() const {
  if (settings.file.empty()) return;
  engine::Json json = engine::Json::Object();
  engine::Json storedFields = engine::Json::Object();
  for (const auto& [user, stored] : fields) storedFields.Set(user, stored);
  json.Set("fields", std::move(storedFields));
  engine::Json messages = engine::Json::Array();
  for (const Message& message : mailbox) messages.Push(MessageJson(message, true));
  json.Set("mailbox", std::move(messages));
  engine::Json gifted = engine::Json::Array();
  for (const std::string& id : giftedFriends) gifted.Push(id);
  json.Set("gifted", std::move(gifted));
  engine::Json boards = engine::Json::Object();
  for (const auto& [board, rows] : scores) {
    engine::Json entries = engine::Json::Object();
    for (const auto& [user, score] : rows) entries.Set(user, score);
    boards.Set(board, std::move(entries));
  }
  json.Set("scores", std::move(boards));
  json.Set("next_message", nextMessage);
  // Written beside the real file and then renamed over it, so an interruption halfway through the
  // writing leaves the earlier state in place.
  const std::string temporary = settings.file + ".new";
  {
    // The stream closes at the end of this block, which flushes the text before the rename.
    std::ofstream out(temporary, std::ios::trunc);
    out << json.Dump();
    if (!out) {
      engine::Log::Warning("The social API's local file cannot be written");
      return;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, settings.file, ec);
}

}  // namespace platform
