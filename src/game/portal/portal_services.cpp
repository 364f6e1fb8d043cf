/*
 * Carries the game's storage, social and leaderboards requests to the page and hands the page's
 * answers back as events. Plain storage requests only raise an event for a listener to forward;
 * the others build a JSON body and go straight to JSCaller. Requests return nothing: an answer
 * comes in later through the ProcessData of its service, which looks up the notice id or method
 * name in a table and raises the matching event. Social and leaderboards answers first pass
 * through ReadApiAnswer, which splits them into method and text.
 */
#include "game/portal/portal_services.h"

#include "engine/io/json.h"
#include "game/portal/js_caller.h"
#include "game/portal/notice_id.h"

#include <fmt/format.h>

#include <array>
#include <initializer_list>
#include <utility>

namespace com::pellora {
namespace {

using Entries = JSCaller::JsonEntries;

/// A body written member by member, every value a JSON string, with no blanks.
std::string Direct(std::initializer_list<std::pair<std::string_view, std::string_view>> members) {
  // Numbers arrive here already as text, so level 3 is sent as "3" in quotes and not as a bare 3.
  engine::Json object = engine::Json::Object();
  for (const auto& [key, value] : members) object.Set(key, value);
  return object.Dump();
}

std::string Flag(bool value) { return value ? "1" : "0"; }
// Fifteen significant digits without trailing zeros: 0.1 gives "0.1" and 1500.0 gives "1500". From
// 1e15 upward the text takes exponent form, as in "1e+15".
std::string Fraction(double value) { return fmt::format("{:.15g}", value); }

// The ids "7" and "12" give "7,12", and an empty list gives an empty text. Commas inside an id are
// not escaped, so ids need to be free of them to stay separable.
std::string Joined(const std::vector<std::string>& ids) {
  std::string out;
  for (size_t i = 0; i < ids.size(); ++i) out += (i ? "," : "") + ids[i];
  return out;
}

template <class Handler, class Args>
void RaiseIfHeard(const Handler& handler, const Args& args) {
  if (handler.HasListeners()) handler.Raise(args);
}

}  // namespace

// ---- Storage ------------------------------------------------------------------------------------------------------

void Storage::get() {
  JSCaller::consoleLog("Storage.get");
  Get.Raise(StorageEventArgs{""});
}

void Storage::get(const std::string& json) {
  JSCaller::consoleLog("Storage.get " + json);
  // Nothing is sent from here: without a subscriber to Get the request ends at this line. Set and
  // Delete work the same way.
  Get.Raise(StorageEventArgs{json});
}

void Storage::set(const std::string& json) {
  JSCaller::consoleLog("Storage.set " + json);
  Set.Raise(StorageEventArgs{json});
}

void Storage::delete_(const std::string& json) {
  JSCaller::consoleLog("Storage.delete " + json);
  Delete.Raise(StorageEventArgs{json});
}

// Ghost data skips the request events and calls the page at once, so it needs no subscriber to go
// out; the answer still arrives through ProcessData.
void Storage::getGhostData(const std::string& userID, int32_t level) {
  JSCaller::Call(NoticeID::STORAGE_GHOSTDATA_GET,
                 JSCaller::BuildJSON(Entries{{"userID", userID}, {"level", std::to_string(level)}}));
}

void Storage::setGhostData(const std::string& userID, int32_t level, const std::string& jsonObject) {
  JSCaller::Call(
      NoticeID::STORAGE_GHOSTDATA_SET,
      JSCaller::BuildJSON(Entries{{"userID", userID}, {"level", std::to_string(level)}, {"jsonObject", jsonObject}}));
}

// Uses the same notice id as the form without a score; the extra "score" member is the one
// difference the page sees.
void Storage::setGhostData(const std::string& userID, int32_t level, const std::string& jsonObject,
                           const std::string& score) {
  JSCaller::Call(
      NoticeID::STORAGE_GHOSTDATA_SET,
      JSCaller::BuildJSON(
          Entries{{"userID", userID}, {"level", std::to_string(level)}, {"jsonObject", jsonObject}, {"score", score}}));
}

void Storage::deleteGhostData(const std::string& userID, int32_t level) {
  JSCaller::Call(NoticeID::STORAGE_GHOSTDATA_DELETE, Direct({{"userID", userID}, {"level", std::to_string(level)}}));
}

// The four list requests share one notice id and differ in their members alone. Their answers
// therefore all raise GhostdataListReceived, and a listener cannot tell from the event which form
// was asked.
void Storage::listGhostData(int32_t level, int32_t limit, bool random, double lowScore, double topScore) {
  JSCaller::Call(NoticeID::STORAGE_GHOSTDATA_LIST, JSCaller::BuildJSON(Entries{{"level", std::to_string(level)},
                                                                               {"limit", std::to_string(limit)},
                                                                               {"random", Flag(random)},
                                                                               {"low_score", Fraction(lowScore)},
                                                                               {"top_score", Fraction(topScore)}}));
}

// The type of the last argument picks the overload: an int32_t is sent as "lek", while two doubles
// give the score range.
void Storage::listGhostData(int32_t level, int32_t limit, bool random, int32_t lek) {
  JSCaller::Call(NoticeID::STORAGE_GHOSTDATA_LIST, JSCaller::BuildJSON(Entries{{"level", std::to_string(level)},
                                                                               {"limit", std::to_string(limit)},
                                                                               {"random", Flag(random)},
                                                                               {"lek", std::to_string(lek)}}));
}

void Storage::listGhostData(int32_t level, int32_t limit, bool random) {
  JSCaller::Call(NoticeID::STORAGE_GHOSTDATA_LIST,
                 JSCaller::BuildJSON(Entries{
                     {"level", std::to_string(level)}, {"limit", std::to_string(limit)}, {"random", Flag(random)}}));
}

// Asks for given users, so neither a limit nor the random flag is sent; the ids travel as one
// comma-separated text.
void Storage::listGhostData(int32_t level, const std::vector<std::string>& uids) {
  JSCaller::Call(NoticeID::STORAGE_GHOSTDATA_LIST,
                 JSCaller::BuildJSON(Entries{{"level", std::to_string(level)}, {"uids", Joined(uids)}}));
}

// The request's own name serves as the notice id here, whereas PLSocial::getUser sends the same
// "uid0" member under the social notice with a method name.
void Storage::getUser(const std::string& userID) {
  JSCaller::Call("getUser", JSCaller::BuildJSON(Entries{{"uid0", userID}}));
}

void Storage::ProcessData(std::string_view noticeID, const std::string& json) {
  JSCaller::consoleLog(fmt::format("Storage ProcessData {} {}", noticeID, json));
  // The table holds addresses of this object's own events, so it is built per call and cannot be
  // shared between instances.
  const std::array<std::pair<std::string_view, const StorageChangedEventHandler*>, 8> routes{{
      {NoticeID::STORAGE_SET, &DataSet},
      {NoticeID::STORAGE_GET, &DataReceived},
      {NoticeID::STORAGE_DELETE, &DataDeleted},
      {NoticeID::STORAGE_GHOSTDATA_SET, &GhostdataSet},
      {NoticeID::STORAGE_GHOSTDATA_GET, &GhostdataReceived},
      {NoticeID::STORAGE_GHOSTDATA_LIST, &GhostdataListReceived},
      {NoticeID::STORAGE_GHOSTDATA_DELETE, &GhostdataDeleted},
      {NoticeID::STORAGE_ERROR, &Error},
  }};
  for (const auto& [id, event] : routes) {
    // The first match ends the search, and an id outside the table has no effect beyond the log
    // line. The argument is a temporary that lives until the listeners return, so a listener that
    // needs the data later must copy it.
    if (id == noticeID) return RaiseIfHeard(*event, StorageEventArgs{json});
  }
}

// ---- Answers of the API services
// --------------------------------------------------------------------------------------

ApiAnswer ReadApiAnswer(const std::string& json, std::string_view missingDataError) {
  // These defaults stand for a text that is no JSON object or has no "method": the caller then
  // gets the whole answer unchanged, even when it has a "data" member.
  ApiAnswer answer{"default", json};
  auto parsed = engine::Json::Parse(json);
  if (!parsed || !parsed->IsObject()) return answer;
  const engine::Json* method = parsed->Find("method");
  if (!method) return answer;
  // A null method keeps "default", yet the data is still read. A method that is not a text is
  // taken in its JSON form, so the number 5 becomes "5".
  if (!method->IsNull()) answer.method = method->IsString() ? std::string(method->AsString()) : method->Dump();
  if (const engine::Json* data = parsed->Find("data")) {
    // The data stays JSON: a text ok comes out with its quotes, and {"uid0":"7"} as that object.
    // Null data turns into an object with an "error" member, while absent data leaves the whole
    // answer as the text.
    answer.text = data->IsNull() ? Direct({{"error", missingDataError}}) : data->Dump();
  }
  return answer;
}

// ---- PLSocial -------------------------------------------------------------------------------------------------------

namespace {
// The method name travels beside the body. ProcessData matches the same names in answers, so a
// name changed in a request must change in its table too.
void Social(std::string_view method, const std::string& body) { JSCaller::Call(NoticeID::SOCIAL_API, method, body); }
void Leaderboards(std::string_view method, const std::string& body) {
  JSCaller::Call(NoticeID::LEADERBOARDS_API, method, body);
}
}  // namespace

void PLSocial::saveFriend(const std::string& uid0) { Social("saveFriend", Direct({{"uid0", uid0}})); }
void PLSocial::listUsersFriended(const std::string& uid0) { Social("listUsersFriended", Direct({{"uid0", uid0}})); }
void PLSocial::listUsersFriending(const std::string& uid0) { Social("listUsersFriending", Direct({{"uid0", uid0}})); }
void PLSocial::getFriendship(const std::string& uid0, const std::string& uid1) {
  Social("getFriendship", Direct({{"uid0", uid0}, {"uid1", uid1}}));
}
void PLSocial::deleteFriend(const std::string& userID) { Social("deleteFriend", Direct({{"uid0", userID}})); }
// The awards go out as a single text, not as a JSON array: "7" and "12" are sent as
// "awards":"7,12".
void PLSocial::submitAward(const std::vector<std::string>& awards, const std::string& platform) {
  Social("submitAward", Direct({{"awards", Joined(awards)}, {"platform", platform}}));
}
void PLSocial::chellengeFriend(const std::string& platform) {
  Social("chellengeFriend", Direct({{"platform", platform}}));
}
// The two-argument form in the class ends up here with level "1".
void PLSocial::submitScore(const std::string& score, const std::string& level, const std::string& platform) {
  Social("submitScore", JSCaller::BuildJSON(Entries{{"score", score}, {"level", level}, {"platform", platform}}));
}
void PLSocial::inviteFriend(const std::string& platform) { Social("inviteFriend", Direct({{"platform", platform}})); }
void PLSocial::postMessage(const std::string& msg, const std::string& platform) {
  Social("postMessage", JSCaller::BuildJSON(Entries{{"msg", msg}, {"platform", platform}}));
}
void PLSocial::getUser(const std::string& uid0) { Social("getUser", JSCaller::BuildJSON(Entries{{"uid0", uid0}})); }

void PLSocial::ProcessData(const std::string& json) {
  JSCaller::consoleLog("PLSocial::" + json);
  const ApiAnswer answer = ReadApiAnswer(json, "response datanot found");
  JSCaller::consoleLog("################" + answer.method);
  const std::array<std::pair<std::string_view, const SocialChangedEventHandler*>, 11> routes{{
      {"saveFriend", &SaveFriend},
      {"listUsersFriended", &ListUsersFriended},
      {"listUsersFriending", &ListUsersFriending},
      {"getFriendship", &GetFriendship},
      {"deleteFriend", &DeleteFriend},
      {"submitAward", &SubmitAward},
      {"chellengeFriend", &ChellengeFriend},
      {"submitScore", &SubmitScore},
      {"inviteFriend", &InviteFriend},
      {"postMessage", &PostMessage},
      {"getUser", &GetUser},
  }};
  for (const auto& [method, event] : routes) {
    // A known method without listeners also returns here, so its text is not logged below.
    if (method == answer.method) return RaiseIfHeard(*event, SocialEventArgs{answer.text, ""});
  }
  // Reached by methods outside the table, among them "default" from answers that name no method.
  JSCaller::consoleLog("##: " + answer.text);
}

// ---- PLLeaderboards -----------------------------------------------------------------------------------------------

void PLLeaderboards::registerUser(const std::string& eventId) {
  Leaderboards("registerUser", JSCaller::BuildJSON(Entries{{"event_id", eventId}}));
}
// Takes no parameters, but still sends an empty object so that the body is valid JSON.
void PLLeaderboards::listActiveEvents() { Leaderboards("listActiveEvents", "{}"); }
void PLLeaderboards::getEvent(const std::string& eventId) {
  Leaderboards("getEvent", JSCaller::BuildJSON(Entries{{"event_id", eventId}}));
}
void PLLeaderboards::showLeaderboard(const std::string& level) {
  Leaderboards("showLeaderboard", JSCaller::BuildJSON(Entries{{"level", level}}));
}
// Shares its method name with the social request; the notice id keeps the two apart, and this one
// names no platform.
void PLLeaderboards::submitScore(const std::string& score, const std::string& level) {
  Leaderboards("submitScore", JSCaller::BuildJSON(Entries{{"score", score}, {"level", level}}));
}

void PLLeaderboards::ProcessData(const std::string& json) {
  // Both traces go to the page under "flashtracer", the raw answer before parsing and the method
  // after it, so an answer that cannot be parsed still leaves a trace.
  JSCaller::Call("flashtracer", "PLLeaderboards::ProcessData " + json);
  const ApiAnswer answer = ReadApiAnswer(json, "response data not found");
  JSCaller::Call("flashtracer", "PLLeaderboards: notice_id" + answer.method);
  const std::array<std::pair<std::string_view, const LeaderboardsEvents*>, 5> routes{{
      {"registerUser", &RegisterUser},
      {"listActiveEvents", &ListActiveEvents},
      {"getEvent", &GetEvent},
      {"showLeaderboard", &ShowLeaderboard},
      {"submitScore", &SubmitScore},
  }};
  for (const auto& [method, event] : routes) {
    // Matching is exact and case-sensitive, as the table holds the names that the requests above
    // send.
    if (method == answer.method) return RaiseIfHeard(*event, LeaderboardsEventArgs{answer.text});
  }
  JSCaller::consoleLog("##: " + answer.text);
}

}  // namespace com::pellora
