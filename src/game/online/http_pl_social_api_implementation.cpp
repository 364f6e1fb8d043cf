/*
 * Carries social requests to the platform service as a method path with a JSON body, and turns the
 * replies into callbacks. The request methods build a body and hand it to CallServerMethod; the
 * WaitServerResponse coroutine polls the call each frame and passes the text to HandleResponse.
 * The callback slot is then chosen by comparing the path. Login and mailbox calls also need the
 * request body for this, so it travels with the call to the end. Failed transfers, server errors
 * and unreadable replies all end in the operation's failure slot. UseService must have set the
 * shared service before a request starts.
 */
#include "game/online/http_pl_social_api_implementation.h"

#include "engine/base/log.h"
#include "engine/io/hmac_md5.h"
#include "engine/io/json.h"
#include "engine/scene/type_info.h"
#include "game/online/pl_social_api_manager.h"
#include "platform/social_api_service.h"

#include <fmt/format.h>

using PlSocialApiUtils::LoginType;

namespace {

// Shared by all instances and not owned: whoever sets it keeps it alive while requests use it.
// While it is null, each request ends as a transport error.
platform::SocialApiService* gService = nullptr;

// Lives as long as the program, so ItemsOf can return its address for a list that is not there.
const engine::Json::Items kNoItems;

const char* ScoreTypeWord(PlSocialApiUtils::ScoreType type) {
  switch (type) {
    case PlSocialApiUtils::ScoreType::Latest: return "latest";
    case PlSocialApiUtils::ScoreType::Weekly: return "weekly";
    case PlSocialApiUtils::ScoreType::Monthly: return "monthly";
  }
  // Reached only by a value outside the enum, which is then asked for as "latest".
  return "latest";
}

engine::Json TextArray(const std::vector<std::string>& texts) {
  engine::Json array = engine::Json::Array();
  for (const std::string& text : texts) array.Push(text);
  return array;
}

// One overload per alternative of the stored value; a field without a value becomes JSON null.
// StoredValueOf is the way back.
engine::Json ValueJson(const PlSocialApiUtils::StoredValue& value) {
  struct ToJson {
    engine::Json operator()(std::monostate) const { return nullptr; }
    // int64_t is `long` on some platforms; the cast gives Json the same type on each.
    engine::Json operator()(int64_t number) const { return static_cast<long long>(number); }
    engine::Json operator()(double number) const { return number; }
    engine::Json operator()(const std::string& text) const { return text; }
    engine::Json operator()(bool flag) const { return flag; }
  };
  return std::visit(ToJson{}, value);
}

PlSocialApiUtils::StoredValue StoredValueOf(const engine::Json& json) {
  switch (json.GetType()) {
    case engine::Json::Type::Null: return std::monostate{};
    case engine::Json::Type::Bool: return json.AsBool();
    case engine::Json::Type::Int: return json.AsInt();
    case engine::Json::Type::Float: return json.AsFloat();
    case engine::Json::Type::String: return std::string(json.AsString());
    // Arrays and objects have no alternative of their own, so they are kept as their JSON text.
    // Storing such a value again sends a string, not the original structure.
    default: return json.Dump();
  }
}

/// The network of an entry and its id there.
std::pair<LoginType, std::string> NetworkOf(const engine::Json& entry) {
  // Facebook is tested first and wins when an entry has both ids. An id that is not a string, such
  // as a number, counts as missing, and an entry with neither id is a guest.
  if (const engine::Json* id = entry.Find("facebook_id"); id && id->IsString()) {
    return {LoginType::Facebook, std::string(id->AsString())};
  }
  if (const engine::Json* id = entry.Find("googleplus_id"); id && id->IsString()) {
    return {LoginType::Google, std::string(id->AsString())};
  }
  return {LoginType::Guest, ""};
}

// Tells whether a required key holds a string. Text does no such check, so callers test the ids
// with IsText first and read optional keys, such as a name, directly.
bool IsText(const engine::Json& entry, std::string_view key) { return entry[key].IsString(); }
std::string Text(const engine::Json& entry, std::string_view key) { return std::string(entry[key].AsString()); }

/// An array's items; null when "data" is there and is no array. A missing "data" reads as an empty list.
const engine::Json::Items* ItemsOf(const engine::Json* data) {
  // JSON null counts as missing too. A non-null result points either at kNoItems or into the
  // parsed reply, so it must not outlive that reply.
  if (!data || data->IsNull()) return &kNoItems;
  return data->IsArray() ? &data->GetItems() : nullptr;
}

PlSocialApiUtils::ReceivedNotificationPtr MessageOf(const engine::Json& entry, bool withPayload) {
  // Only the two ids are required; a null result tells the caller that the entry is malformed. The
  // sender's name, time and content type may be missing without failing the message.
  if (!entry.IsObject() || !IsText(entry, "message_id") || !IsText(entry, "sender_id")) return nullptr;
  return std::make_shared<PlSocialApiUtils::ReceivedNotification>(
      Text(entry, "message_id"), Text(entry, "sender_id"), Text(entry, "sender_name"), entry["send_time"].AsInt(),
      Text(entry, "content_type"), withPayload ? Text(entry, "payload") : std::string());
}

// A field counts as public only when the manager exists, has a rule and the rule accepts the name;
// with no manager or no rule it is private.
bool IsPublicField(const std::string& name) {
  const PlSocialApiManager* manager = PlSocialApiManager::Instance();
  return manager && manager->PublicFieldCheck() && manager->PublicFieldCheck()(name);
}

/// "retain" of a mailbox read: a delete when false.
bool RetainsMessage(const std::string& requestBody) {
  engine::Result<engine::Json> body = engine::Json::Parse(requestBody);
  // A body that cannot be parsed, or has no "retain", counts as a plain read. The success and
  // failure paths both ask this function, so one request gets the same kind of slot either way.
  return !body || body.Value()["retain"].AsBool(true);
}

/// The friends of a "get friends" answer, or none when an entry is malformed.
std::optional<PlSocialApiCallbacksHandler::FriendList> FriendsOf(const engine::Json* data) {
  const engine::Json::Items* items = ItemsOf(data);
  if (!items) return std::nullopt;
  PlSocialApiCallbacksHandler::FriendList list;
  for (const engine::Json& entry : *items) {
    // One bad entry rejects the whole list, so the caller never gets a partial one. A missing name
    // is not an error.
    if (!entry.IsObject() || !IsText(entry, "user_id")) return std::nullopt;
    auto [type, networkId] = NetworkOf(entry);
    list.emplace_back(Text(entry, "user_id"), type, std::move(networkId), Text(entry, "name"));
  }
  return list;
}

/// The rows of a "get scores" answer, or none when an entry is malformed.
std::optional<PlSocialApiCallbacksHandler::ScoreList> ScoresOf(const engine::Json* data) {
  const engine::Json::Items* items = ItemsOf(data);
  if (!items) return std::nullopt;
  PlSocialApiCallbacksHandler::ScoreList list;
  for (const engine::Json& entry : *items) {
    // The score must be an integer, so a score sent as text or with a fraction rejects the whole
    // answer. The rank is read without such a check.
    if (!entry.IsObject() || !IsText(entry, "user_id") || !entry["score"].IsInt()) return std::nullopt;
    auto [type, networkId] = NetworkOf(entry);
    list.push_back(std::make_shared<PlSocialApiUtils::ScoreData>(Text(entry, "user_id"), Text(entry, "name"),
                                                                 Text(entry, "country"), entry["score"].AsInt(),
                                                                 entry["rank"].AsInt(), type, std::move(networkId), 1));
  }
  return list;
}

/// The stored fields of a "retrieve data" answer, or none when an entry is malformed.
std::optional<PlSocialApiCallbacksHandler::RetrievedList> RetrievedOf(const engine::Json* data) {
  const engine::Json::Items* items = ItemsOf(data);
  if (!items) return std::nullopt;
  PlSocialApiCallbacksHandler::RetrievedList list;
  for (const engine::Json& entry : *items) {
    // A missing "user_id" does not reject the entry here, unlike in FriendsOf and ScoresOf.
    if (!entry.IsObject()) return std::nullopt;
    std::vector<PlSocialApiUtils::DataToStore> fields;
    for (const engine::Json& field : entry["data"].GetItems()) {
      if (!field.IsObject() || !IsText(field, "name")) return std::nullopt;
      const engine::Json* value = field.Find("value");
      const std::string name = Text(field, "name");
      // An absent value and a null one are the same case: the field stays in the list without a
      // value and is marked private without asking the game's rule.
      if (!value || value->IsNull()) {
        fields.emplace_back(name, std::monostate{}, false);
        continue;
      }
      // The reply's own public flags are not trusted: which fields are public is the game's rule.
      fields.emplace_back(name, StoredValueOf(*value), IsPublicField(name));
    }
    list.push_back(std::make_shared<PlSocialApiUtils::RetrievedData>(Text(entry, "user_id"), std::move(fields)));
  }
  return list;
}

/// The messages of a "list notifications" answer, or none when one is malformed.
std::optional<PlSocialApiCallbacksHandler::NotificationList> NotificationsOf(const engine::Json* data) {
  const engine::Json::Items* items = ItemsOf(data);
  if (!items) return std::nullopt;
  PlSocialApiCallbacksHandler::NotificationList list;
  for (const engine::Json& entry : *items) {
    // The list leaves payloads empty even when the reply has them; only the retrieve method, used
    // by ReceiveNotification and DeleteNotification, fills them in.
    PlSocialApiUtils::ReceivedNotificationPtr message = MessageOf(entry, false);
    if (!message) return std::nullopt;
    list.push_back(std::move(message));
  }
  return list;
}

}  // namespace

// Affects requests whose routine starts later; a call already sent keeps its own handle.
void HttpPlSocialApiImplementation::UseService(platform::SocialApiService* service) { gService = service; }
platform::SocialApiService* HttpPlSocialApiImplementation::Service() { return gService; }

void HttpPlSocialApiImplementation::Describe(engine::TypeInfo<HttpPlSocialApiImplementation>&) {}

// Signs the text "userId:score" with HMAC-MD5 and returns the 16 bytes as 32 lowercase hex digits.
// User "u1" with score 250 signs "u1:250"; any change to the separator or the number format gives
// a different signature.
std::string HttpPlSocialApiImplementation::SignScore(const std::string& hmacKey, const std::string& userId,
                                                     int64_t score) {
  const std::string message = fmt::format("{}:{}", userId, score);
  const auto digest = engine::HmacMd5({reinterpret_cast<const uint8_t*>(hmacKey.data()), hmacKey.size()},
                                      {reinterpret_cast<const uint8_t*>(message.data()), message.size()});
  std::string hex;
  // The width of two keeps leading zeros: byte 10 becomes "0a". Without it the text would vary in
  // length and could not be split back into bytes.
  for (uint8_t byte : digest) hex += fmt::format("{:02x}", byte);
  return hex;
}

// The token is sent only for Facebook and Google, each under its own key; a guest sends the API
// key alone. HandleSuccessfulResponse later looks for these same keys in the body to learn the
// login type, so the names must match there.
void HttpPlSocialApiImplementation::Login(const std::string& apiKey, LoginType loginType, const std::string& token) {
  engine::Json body = engine::Json::Object({{"api_key", apiKey}});
  if (loginType == LoginType::Facebook) body.Set("facebook_token", token);
  if (loginType == LoginType::Google) body.Set("googleplus_token", token);
  CallServerMethod(METHOD_LOGIN_USER, body);
}

void HttpPlSocialApiImplementation::GetFriends(const std::string& token) {
  CallServerMethod(METHOD_GET_FRIENDS, engine::Json::Object({{"token", token}}));
}

void HttpPlSocialApiImplementation::GetScores(const std::string& token, bool showTopScores, bool showFriends,
                                              PlSocialApiUtils::ScoreType scoresType, int64_t spread,
                                              const std::string& leaderboard, const std::string& country) {
  // An empty country is sent as ALL_COUNTRIES, so the key is present in each request. PostScore,
  // in contrast, sends the country as it was given.
  CallServerMethod(METHOD_GET_SCORES, engine::Json::Object({{"token", token},
                                                            {"topscores", showTopScores},
                                                            {"friends", showFriends},
                                                            {"type", ScoreTypeWord(scoresType)},
                                                            {"spread", static_cast<long long>(spread)},
                                                            {"country", country.empty() ? ALL_COUNTRIES : country},
                                                            {"leaderboard", leaderboard}}));
}

void HttpPlSocialApiImplementation::PostScore(const std::string& token, const std::string& hmacKey,
                                              const std::string& userId, int64_t score, const std::string& leaderboard,
                                              const std::string& country) {
  // The key itself stays out of the body; only the signature goes, under "bacon". It is computed
  // from the same score that is sent, so the two must change together.
  CallServerMethod(METHOD_POST_SCORES, engine::Json::Object({{"token", token},
                                                             {"score", static_cast<long long>(score)},
                                                             {"bacon", SignScore(hmacKey, userId, score)},
                                                             {"leaderboard", leaderboard},
                                                             {"country", country}}));
}

void HttpPlSocialApiImplementation::StoreData(const std::string& token,
                                              const std::vector<PlSocialApiUtils::DataToStore>& data) {
  engine::Json fields = engine::Json::Array();
  for (const PlSocialApiUtils::DataToStore& entry : data) {
    // A field without a value still goes out, with JSON null. The public flag is the entry's own
    // here, while on reading RetrievedOf replaces it by the game's rule.
    fields.Push(engine::Json::Object(
        {{"name", entry.Name()}, {"value", ValueJson(entry.Value())}, {"public", entry.IsPublic()}}));
  }
  CallServerMethod(METHOD_STORE_DATA, engine::Json::Object({{"token", token}, {"fields", std::move(fields)}}));
}

void HttpPlSocialApiImplementation::GetData(const std::string& token, const std::vector<std::string>& fieldsName,
                                            const std::string& userId) {
  engine::Json body = engine::Json::Object({{"token", token}});
  // Empty arguments are left out of the body instead of being sent as an empty list or string.
  if (!fieldsName.empty()) body.Set("fields", TextArray(fieldsName));
  if (!userId.empty()) body.Set("user_id", userId);
  CallServerMethod(METHOD_RETRIEVE_DATA, body);
}

// Differs from the single-user form only in sending "user_ids" as an array. Both use the same
// method path, so both are answered through the same pair of slots.
void HttpPlSocialApiImplementation::GetData(const std::string& token, const std::vector<std::string>& fieldsName,
                                            const std::vector<std::string>& userIds) {
  engine::Json body = engine::Json::Object({{"token", token}});
  if (!fieldsName.empty()) body.Set("fields", TextArray(fieldsName));
  if (!userIds.empty()) body.Set("user_ids", TextArray(userIds));
  CallServerMethod(METHOD_RETRIEVE_DATA, body);
}

void HttpPlSocialApiImplementation::SendNotification(const std::string& token, const std::string& recepientId,
                                                     const std::string& contentType,
                                                     const std::string& notificationPayload) {
  CallServerMethod(METHOD_SEND_NOTIFICATION, engine::Json::Object({{"token", token},
                                                                   {"recipient_id", recepientId},
                                                                   {"content_type", contentType},
                                                                   {"payload", notificationPayload}}));
}

void HttpPlSocialApiImplementation::ListNotifications(const std::string& token) {
  CallServerMethod(METHOD_LIST_NOTIFICATIONS, engine::Json::Object({{"token", token}}));
}

void HttpPlSocialApiImplementation::ReceiveNotification(const std::string& token, const std::string& messageId) {
  // With "retain" true the message is only read. DeleteNotification calls the same method with
  // false, and this flag is the only thing that tells the two apart when the reply arrives.
  CallServerMethod(METHOD_RETRIEVE_NOTIFICATION,
                   engine::Json::Object({{"token", token}, {"message_id", messageId}, {"retain", true}}));
}

void HttpPlSocialApiImplementation::DeleteNotification(const std::string& token, const std::string& messageId) {
  CallServerMethod(METHOD_RETRIEVE_NOTIFICATION,
                   engine::Json::Object({{"token", token}, {"message_id", messageId}, {"retain", false}}));
}

void HttpPlSocialApiImplementation::GetUtcTime(const std::string&) {
  // The time is asked with a GET: no body, and the token does not travel.
  CallServerMethod(METHOD_GET_UTC_TIME, engine::Json());
}

void HttpPlSocialApiImplementation::StopAnyWWWRequest() {
  // Each reader holds its request; stopping the readers drops them, which cancels the transfers.
  StopAllRoutines();
}

void HttpPlSocialApiImplementation::CallServerMethod(const std::string& methodPath, const engine::Json& body) {
  // A null body must become an empty string; Dump would turn it into the text "null".
  const std::string text = body.IsNull() ? std::string() : body.Dump();
  StartRoutine(WaitServerResponse(methodPath, text));
}

// Path and body are taken by value, because the coroutine needs them frames after CallServerMethod
// has returned and its locals are gone.
engine::Routine HttpPlSocialApiImplementation::WaitServerResponse(std::string methodPath, std::string body) {
  // Without a service the handle is null, which skips the wait below and goes straight to the
  // error branch.
  platform::SocialApiCallHandle call = gService ? gService->Send(methodPath, body) : nullptr;
  while (call && !call->Done()) co_await engine::NextFrame();
  // Handles only transfers that failed. An error reported by the server arrives as reply text and
  // is sorted out in HandleResponse.
  if (!call || !call->Error().empty()) {
    engine::Log::Info("Response Error: {}", call ? call->Error() : "no social API service");
    HandleWwwRequestError(methodPath, body);
    co_return;
  }
  // The text is copied out first, so the handle can be released before any callback runs.
  const std::string reply(call->Text());
  call.reset();
  HandleResponse(methodPath, body, reply);
}

void HttpPlSocialApiImplementation::HandleResponse(const std::string& methodPath, const std::string& requestBody,
                                                   std::string_view replyText) {
  engine::Result<engine::Json> parsed = engine::Json::Parse(replyText);
  if (!parsed || !parsed.Value().IsObject()) {
    // A reply that is no JSON object still ends the request, or its caller would wait for ever.
    engine::Log::Info("ERROR - {} - the reply is not a JSON object", methodPath);
    HandleErrorResponse(methodPath, requestBody);
    return;
  }
  const engine::Json& reply = parsed.Value();
  const engine::Json* error = reply.Find("error");
  std::optional<std::string> word;
  // An "error" that is missing or not a string leaves the word unset; ErrorStringToErrorCode
  // decides what that means, and only Ok goes on to the data.
  if (error && error->IsString()) word = std::string(error->AsString());
  const PlSocialApiUtils::ErrorCode code = PlSocialApiUtils::ErrorCodeUtils::ErrorStringToErrorCode(word);
  if (code == PlSocialApiUtils::ErrorCode::Ok) {
    // False means that no success callback was made because the data had the wrong shape. The
    // failure slot then runs instead, so a readable error and bad data look alike to the caller.
    if (HandleSuccessfulResponse(methodPath, requestBody, reply.Find("data"))) return;
    engine::Log::Info("ERROR - {} - the reply's data cannot be read", methodPath);
    HandleErrorResponse(methodPath, requestBody);
    return;
  }
  std::string line = fmt::format("ERROR - {} - error: {}", methodPath, word.value_or(""));
  // The server's details go only to the log; the failure slots take no arguments.
  for (const engine::Json& detail : reply["error_list"].GetItems()) line += fmt::format("\n{}", detail.AsString());
  engine::Log::Info("{}", line);
  HandleErrorResponse(methodPath, requestBody);
}

bool HttpPlSocialApiImplementation::HandleSuccessfulResponse(const std::string& methodPath,
                                                             const std::string& requestBody, const engine::Json* data) {
  // With nobody to tell, the reply counts as handled, which keeps HandleResponse from logging it
  // as unreadable.
  if (!callbacksHandler) return true;
  PlSocialApiCallbacksHandler& slots = *callbacksHandler;
  if (methodPath == METHOD_LOGIN_USER) {
    // The user id and the token are required; the name and the expiry may be missing.
    if (!data || !data->IsObject() || !IsText(*data, "user_id") || !IsText(*data, "token")) return false;
    LoginType type = LoginType::Guest;
    // The login type is not taken from the reply but from the token key in the request. If neither
    // key is there, or the body cannot be parsed, the type stays Guest.
    if (engine::Result<engine::Json> body = engine::Json::Parse(requestBody)) {
      if (body.Value().Contains("facebook_token")) type = LoginType::Facebook;
      if (body.Value().Contains("googleplus_token")) type = LoginType::Google;
    }
    // A missing or non-integer expiry is passed on as -1.
    const engine::Json* expires = data->Find("expires");
    slots.loginSuccessCallback(PlSocialApiUtils::LoginData(Text(*data, "user_id"), Text(*data, "name"),
                                                           Text(*data, "token"),
                                                           expires && expires->IsInt() ? expires->AsInt() : -1, type));
    return true;
  }
  if (methodPath == METHOD_GET_FRIENDS) {
    std::optional<PlSocialApiCallbacksHandler::FriendList> list = FriendsOf(data);
    // The callback runs only for a list that was read completely; otherwise the false result leads
    // to the failure slot. The list branches below follow the same rule.
    if (list) slots.getFriendsSuccessCallback(*list);
    return list.has_value();
  }
  if (methodPath == METHOD_GET_SCORES) {
    std::optional<PlSocialApiCallbacksHandler::ScoreList> list = ScoresOf(data);
    if (list) slots.getScoresSuccessCallback(*list);
    return list.has_value();
  }
  if (methodPath == METHOD_RETRIEVE_DATA) {
    std::optional<PlSocialApiCallbacksHandler::RetrievedList> list = RetrievedOf(data);
    if (list) slots.getDataSuccessCallback(*list);
    return list.has_value();
  }
  if (methodPath == METHOD_LIST_NOTIFICATIONS) {
    std::optional<PlSocialApiCallbacksHandler::NotificationList> list = NotificationsOf(data);
    if (list) slots.receiveAllNotificationsSuccessCallback(*list);
    return list.has_value();
  }
  if (methodPath == METHOD_RETRIEVE_NOTIFICATION) {
    PlSocialApiUtils::ReceivedNotificationPtr message;
    // Missing data, null and an empty object all mean that there is no message. That is still a
    // success, so both callbacks below can receive a null pointer. Data with any content must be a
    // well-formed message, or the failure slot runs.
    if (data && !data->IsNull() && !(data->IsObject() && data->Size() == 0)) {
      message = MessageOf(*data, true);
      if (!message) return false;
    }
    // Reads and deletes share the path, so the request body decides which of the two callers is
    // answered.
    if (RetainsMessage(requestBody)) {
      slots.receiveSingleNotoficationSuccessCallback(message);
    } else {
      slots.deleteNotificationSuccessCallback(message);
    }
    return true;
  }
  if (methodPath == METHOD_GET_UTC_TIME) {
    // The data is a bare integer, not an object: whole seconds counted from the clock's epoch.
    if (!data || !data->IsInt()) return false;
    slots.getUtcTimeSuccessCallback(PlSocialApiCallbacksHandler::UtcTime(std::chrono::seconds(data->AsInt())));
    return true;
  }
  // The last three methods do not look at the data, so any reply without an error counts as
  // success for them.
  if (methodPath == METHOD_POST_SCORES) {
    slots.postScoreSuccessCallback();
  } else if (methodPath == METHOD_STORE_DATA) {
    slots.storeDataSuccessCallback();
  } else if (methodPath == METHOD_SEND_NOTIFICATION) {
    slots.sendNotificationSuccessCallback();
  } else {
    // An unknown path still returns true; false would send it to HandleErrorResponse, which has no
    // slot for it either and would log it a second time.
    engine::Log::Error("Unhandled Successful Response for Api Method: {}", methodPath);
  }
  return true;
}

// Must know the same paths as HandleSuccessfulResponse: a method added only there would succeed
// normally, but its failures would reach nobody. `unhandledLine` is used only to log a path that
// matches none.
void HttpPlSocialApiImplementation::HandleErrorResponse(const std::string& methodPath, const std::string& requestBody,
                                                        std::string_view unhandledLine) {
  if (!callbacksHandler) return;
  PlSocialApiCallbacksHandler& slots = *callbacksHandler;
  if (methodPath == METHOD_LOGIN_USER) {
    slots.loginFailCallback();
  } else if (methodPath == METHOD_GET_FRIENDS) {
    slots.getFriendsFailCallback();
  } else if (methodPath == METHOD_GET_SCORES) {
    slots.getScoresFailCallback();
  } else if (methodPath == METHOD_POST_SCORES) {
    slots.postScoreFailCallback();
  } else if (methodPath == METHOD_STORE_DATA) {
    slots.storeDataFailCallback();
  } else if (methodPath == METHOD_RETRIEVE_DATA) {
    slots.getDataFailCallback();
  } else if (methodPath == METHOD_SEND_NOTIFICATION) {
    slots.sendNotificationFailCallback();
  } else if (methodPath == METHOD_LIST_NOTIFICATIONS) {
    slots.receiveAllNotificationsFailCallback();
  } else if (methodPath == METHOD_RETRIEVE_NOTIFICATION) {
    // Uses the same test as the success path, so a failed delete reaches the delete slot and not
    // the read slot.
    if (RetainsMessage(requestBody)) {
      slots.receiveSingleNotificationFailCallback();
    } else {
      slots.deleteNotificationFailCallback();
    }
  } else if (methodPath == METHOD_GET_UTC_TIME) {
    slots.getUtcTimeFailCallback();
  } else {
    engine::Log::Error("{}{}", unhandledLine, methodPath);
  }
}

// Failed transfers use the same slots as server errors, so callers cannot tell them apart; only
// the log text for an unknown path differs.
void HttpPlSocialApiImplementation::HandleWwwRequestError(const std::string& methodPath,
                                                          const std::string& requestBody) {
  HandleErrorResponse(methodPath, requestBody, "Unhandled WWW Request Error for Api Method: ");
}

TORVANE_REGISTER(HttpPlSocialApiImplementation);
