/*
 * Holds three adapters that answer Google+ requests through the same callbacks record: one over a
 * Java class, one with a fixed test user and one that has nothing to give. In the Java adapter a
 * request goes out through `Call`, and the answer comes back later as a message to one of the
 * `OnGooglePlus...` handlers, which turns its text into values and runs the matching callback. The
 * other two run the callback inside the request itself. Callbacks must therefore be set before the
 * first request; an empty one is skipped and the answer is dropped.
 */
#include "game/social/google_plus/google_plus_adapters.h"

#include "engine/base/log.h"
#include "engine/io/json.h"
#include "platform/java_bridge.h"

#include <algorithm>
#include <cctype>

TORVANE_REGISTER(JavaNativeGooglePlusImplementation);
TORVANE_REGISTER(EditorGooglePlusImplementation);
TORVANE_REGISTER(VoidGooglePlusImplementation);

namespace {

// One pointer for all Java adapters, null until `UseBridge` is called. It is not owned here, so
// the bridge must outlive the requests that use it.
platform::JavaBridge* javaBridge = nullptr;

/// A text value of an object; no object, no such key, or a value that is not a text give "".
std::string GetDictionaryStringValue(const engine::Json* dict, std::string_view key) {
  const engine::Json* value = dict && dict->IsObject() ? dict->Find(key) : nullptr;
  return value ? std::string(value->AsString()) : std::string();
}

// Accepts valid JSON of any kind, not just objects; the readers check for an object themselves.
// The parse error goes to the log, and the caller sees an empty result.
std::optional<engine::Json> ParseObject(const std::string& text) {
  engine::Result<engine::Json> parsed = engine::Json::Parse(text);
  if (!parsed) {
    engine::Log::Warning("Google+ answer is not JSON: {}", parsed.Error());
    return std::nullopt;
  }
  return std::move(*parsed);
}

}  // namespace

std::string GooglePlusUser::ToString() const {
  return "Name: " + name + "\nPhotoUlr: " + photoUrl + "\nProfileUrl: " + profileUrl + "\nEmail: " + email;
}

// ---- the Java side ----

void JavaNativeGooglePlusImplementation::UseBridge(platform::JavaBridge* bridge) { javaBridge = bridge; }

// These names are the messages under which the answers arrive, so they must stay in step with the
// sender.
void JavaNativeGooglePlusImplementation::Describe(engine::TypeInfo<JavaNativeGooglePlusImplementation>& type) {
  type.Handler("OnGooglePlusLoginCompleted", &JavaNativeGooglePlusImplementation::OnGooglePlusLoginCompleted)
      .Handler("OnGooglePlusUserDataAvailable", &JavaNativeGooglePlusImplementation::OnGooglePlusUserDataAvailable)
      .Handler("OnGooglePlusAccessTokenAvailable",
               &JavaNativeGooglePlusImplementation::OnGooglePlusAccessTokenAvailable)
      .Handler("OnGooglePlusUsersPicturesAvailable",
               &JavaNativeGooglePlusImplementation::OnGooglePlusUsersPicturesAvailable);
}

void JavaNativeGooglePlusImplementation::SetCallbacksContainer(GooglePlusImplementationCallbacksContainer callbacks) {
  callbacksContainer = std::move(callbacks);
}

// Looks the class up anew for each call, so a bridge set later is picked up by the next request.
// The request methods drop the returned status; a failure shows in the log.
engine::Status JavaNativeGooglePlusImplementation::Call(const char* method,
                                                        const std::optional<std::string>& argument) {
  std::unique_ptr<platform::JavaClass> bindings = javaBridge ? javaBridge->FindClass(bindingsClass) : nullptr;
  engine::Log::Info("Google+ bindings class {}", bindings ? "found" : "not found");
  if (!bindings) return engine::Status::Failure(fmt::format("no Java class {}", bindingsClass));
  // The handle is released when `bindings` goes, whether the call succeeded or not.
  engine::Status status = bindings->CallStaticVoid(method, argument);
  if (!status) engine::Log::Warning("Google+ call {} failed: {}", method, status.Error());
  return status;
}

void JavaNativeGooglePlusImplementation::Login() {
  engine::Log::Info("Google+ log-in requested");
  Call(loginRequestMethod, std::nullopt);
}

void JavaNativeGooglePlusImplementation::RequestUserData() {
  engine::Log::Info("Google+ user data requested");
  Call(userDataRequestMethod, std::nullopt);
}

void JavaNativeGooglePlusImplementation::RequestAccessToken(const std::string& userEmail) {
  engine::Log::Info("Google+ access token requested");
  Call(accessTokenRequestMethod, userEmail);
}

void JavaNativeGooglePlusImplementation::RequestOtherUsersPicureUrl(const std::vector<std::string>& idsList) {
  engine::Log::Info("Google+ pictures of {} users requested", idsList.size());
  // An empty list still sends an argument, the empty text, unlike `Login`, which sends none.
  Call(otherUsersPictureUrlsRequest, GetCsvFromList(idsList));
}

bool JavaNativeGooglePlusImplementation::ParseBool(std::string_view text) {
  // Takes unsigned char because `std::isspace` is undefined for negative values, which a plain
  // char can have for bytes above 127.
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  // " True " is trimmed and lowered to "true" and gives true; "1", "yes" and empty text give
  // false.
  return lower == "true";
}

// The ids "7" and "8" give "7,8", one id stands alone, and an empty list gives empty text.
std::string JavaNativeGooglePlusImplementation::GetCsvFromList(const std::vector<std::string>& ids) {
  std::string joined;
  for (size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) joined += ",";
    joined += ids[i];
  }
  return joined;
}

void JavaNativeGooglePlusImplementation::OnGooglePlusLoginCompleted(std::string loginResult) {
  if (callbacksContainer.onLoginCompleted) callbacksContainer.onLoginCompleted(ParseBool(loginResult));
}

// An empty message leaves the default user, whose fields read "n/a". A text that is not a JSON
// object gives a user with empty fields instead, as does each key that is absent. The callback
// runs in all of these cases.
void JavaNativeGooglePlusImplementation::OnGooglePlusUserDataAvailable(std::string userJson) {
  GooglePlusUser user;
  if (!userJson.empty()) {
    const std::optional<engine::Json> dict = ParseObject(userJson);
    const engine::Json* object = dict ? &*dict : nullptr;
    user = GooglePlusUser(GetDictionaryStringValue(object, "name"), GetDictionaryStringValue(object, "pictureUrl"),
                          GetDictionaryStringValue(object, "profileUrl"), GetDictionaryStringValue(object, "email"));
  }
  if (callbacksContainer.onUserDataRequestCompleted) callbacksContainer.onUserDataRequestCompleted(user);
}

// The token and its validity are passed on separately, so a token can arrive marked as not valid.
// With an empty or unreadable answer the callback still runs, with empty text and false.
void JavaNativeGooglePlusImplementation::OnGooglePlusAccessTokenAvailable(std::string accessTokenJson) {
  std::string token;
  bool valid = false;
  if (!accessTokenJson.empty()) {
    const std::optional<engine::Json> dict = ParseObject(accessTokenJson);
    const engine::Json* object = dict ? &*dict : nullptr;
    token = GetDictionaryStringValue(object, "accessToken");
    // The flag is read as text: "true" in quotes counts, while a bare JSON true is not a text,
    // reads as "" and so gives false.
    valid = ParseBool(GetDictionaryStringValue(object, "isValid"));
  }
  if (callbacksContainer.onAccessTokenRequestCompleted) callbacksContainer.onAccessTokenRequestCompleted(token, valid);
}

void JavaNativeGooglePlusImplementation::OnGooglePlusUsersPicturesAvailable(std::string otherUsersPictureUrlsJson) {
  engine::Log::Info("Google+ pictures answer: {}", otherUsersPictureUrlsJson);
  GooglePlusPictureUrls pictures;
  if (!otherUsersPictureUrlsJson.empty()) {
    const std::optional<engine::Json> dict = ParseObject(otherUsersPictureUrlsJson);
    // A null `list` covers unreadable text, a value that is not an object and an absent key alike;
    // each leaves `pictures` empty.
    const engine::Json* list = dict && dict->IsObject() ? dict->Find("picureUrlsById") : nullptr;
    if (list && list->IsArray()) {
      for (const engine::Json& entry : list->GetItems()) {
        // A repeated id keeps its first address and place.
        std::string userId = GetDictionaryStringValue(&entry, "userId");
        // A linear search keeps the answer's order, which a map would lose. Entries a, b, a come
        // out as a, b.
        if (std::any_of(pictures.begin(), pictures.end(), [&](const auto& known) { return known.first == userId; }))
          continue;
        // `userId` is moved from here, so the search for a repeat has to come before it.
        pictures.emplace_back(std::move(userId), GetDictionaryStringValue(&entry, "pictureUrl"));
      }
    }
  }
  // Runs even when nothing was found, so that the request is answered with an empty list.
  if (callbacksContainer.onOtherUsersPicureUrlRequestCompleted) {
    callbacksContainer.onOtherUsersPicureUrlRequestCompleted(pictures);
  }
}

// ---- without a device ----

void EditorGooglePlusImplementation::SetCallbacksContainer(GooglePlusImplementationCallbacksContainer callbacks) {
  callbacksContainer = std::move(callbacks);
}

void EditorGooglePlusImplementation::Login() {
  if (callbacksContainer.onLoginCompleted) callbacksContainer.onLoginCompleted(true);
}

void EditorGooglePlusImplementation::RequestUserData() {
  if (callbacksContainer.onUserDataRequestCompleted) {
    callbacksContainer.onUserDataRequestCompleted(GooglePlusUser(userName, userPhotoUrl, userProfileUrl, userEmail));
  }
}

void EditorGooglePlusImplementation::RequestAccessToken(const std::string& /*userEmail*/) {
  if (callbacksContainer.onAccessTokenRequestCompleted) {
    // The token is handed over but marked as not valid, so a log-in chain that asks for a valid
    // token ends as failed with this adapter.
    callbacksContainer.onAccessTokenRequestCompleted(testToken, false);
  }
}

void EditorGooglePlusImplementation::RequestOtherUsersPicureUrl(const std::vector<std::string>& idsList) {
  GooglePlusPictureUrls pictures;
  for (const std::string& id : idsList) {
    // Keeps each id once, as the type of the list promises; asking for a, a, b gives two entries,
    // both with the test user's picture.
    if (std::none_of(pictures.begin(), pictures.end(), [&](const auto& known) { return known.first == id; }))
      pictures.emplace_back(id, userPhotoUrl);
  }
  if (callbacksContainer.onOtherUsersPicureUrlRequestCompleted) {
    callbacksContainer.onOtherUsersPicureUrlRequestCompleted(pictures);
  }
}

void VoidGooglePlusImplementation::SetCallbacksContainer(GooglePlusImplementationCallbacksContainer callbacks) {
  callbacksContainer = std::move(callbacks);
}

void VoidGooglePlusImplementation::Login() {
  if (callbacksContainer.onLoginCompleted) callbacksContainer.onLoginCompleted(false);
}

void VoidGooglePlusImplementation::RequestUserData() {
  // Four empty texts, not the "n/a" of a default user.
  if (callbacksContainer.onUserDataRequestCompleted) callbacksContainer.onUserDataRequestCompleted({"", "", "", ""});
}

void VoidGooglePlusImplementation::RequestAccessToken(const std::string& /*userEmail*/) {
  if (callbacksContainer.onAccessTokenRequestCompleted) callbacksContainer.onAccessTokenRequestCompleted("", false);
}

void VoidGooglePlusImplementation::RequestOtherUsersPicureUrl(const std::vector<std::string>& /*idsList*/) {
  // An empty list, whatever ids were asked for.
  if (callbacksContainer.onOtherUsersPicureUrlRequestCompleted)
    callbacksContainer.onOtherUsersPicureUrlRequestCompleted({});
}
