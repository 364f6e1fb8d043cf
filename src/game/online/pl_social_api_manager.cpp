/*
 * Sets up the social API manager: its keys, its transport and the default function in every result
 * slot. Requests go out through the transport, and outcomes come back through one callbacks record
 * that manager and transport share, so replacing a slot's function here changes what the transport
 * calls next. OnCreate must run first, because the reset methods dereference the record that
 * RegisterCallbacks creates.
 */
#include "game/online/pl_social_api_manager.h"

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "engine/scene/type_info.h"
#include "game/core/asserts.h"
#include "game/online/http_pl_social_api_implementation.h"
#include "game/online/play_fab_manager.h"
#include "game/online/torvane_notification_manager.h"
#include "game/online/torvane_pl_social_api_data.h"

using PlSocialApiUtils::LoginData;
using PlSocialApiUtils::LoginType;

void PlSocialApiManager::Describe(engine::TypeInfo<PlSocialApiManager>& type) {
  type.Field("apiKey", &PlSocialApiManager::apiKey).Field("hmacKey", &PlSocialApiManager::hmacKey);
}

namespace {

// Shared by all instances and read in OnCreate, so UseKeys has to be called before the manager is
// created to have an effect on it.
std::string gApiKey;
std::string gHmacKey;

}  // namespace

void PlSocialApiManager::UseKeys(std::string apiKey, std::string hmacKey) {
  gApiKey = std::move(apiKey);
  gHmacKey = std::move(hmacKey);
}

void PlSocialApiManager::OnCreate() {
  // A key already on the component wins: with "a" in the field and "b" given to UseKeys, apiKey
  // stays "a".
  if (apiKey.empty()) apiKey = gApiKey;
  if (hmacKey.empty()) hmacKey = gHmacKey;
  KVX::Core::Asserts::Assert(Get() == nullptr || Get() == this, "a second social API manager");
  RegisterInstance();
  GetNode()->SetPersistent(true);
  // No record exists yet on first creation, so this call only stores the transport;
  // RegisterCallbacks then hands it the record.
  SetImplementation(GetNode()->Add<HttpPlSocialApiImplementation>());
  RegisterCallbacks();
  publicFieldCheck = [this](const std::string& field) { return TVN_CheckPublicFields(field); };
  isWaitingForData = false;
  scoresForIngameAreReady = false;
  requestsWereAborted = false;
  lastStoredLevel = 0;
  lastStoredExperience = 0;
}

void PlSocialApiManager::OnDestroy() {
  KVX::Core::Asserts::Assert(Get() == this, "the social API manager is not the registered one");
  UnregisterInstance();
}

// Accepts null, which leaves the manager without a transport. A replaced transport is not told and
// keeps its own shared pointer to the record.
void PlSocialApiManager::SetImplementation(PlSocialApiImplementation* transport) {
  implementation = transport;
  if (implementation && callbacksHandler) implementation->SetCallbacksHandler(callbacksHandler);
}

// Builds a new record instead of clearing the old one, so functions added to the earlier slots are
// lost. The slots are filled before the transport receives the record.
void PlSocialApiManager::RegisterCallbacks() {
  callbacksHandler = std::make_shared<PlSocialApiCallbacksHandler>();
  ResetDefaultCallbacks();
  if (implementation) implementation->SetCallbacksHandler(callbacksHandler);
}

// Set replaces the whole chain, so this also drops functions that other code added to a slot.
void PlSocialApiManager::ResetDefaultCallbacks() {
  PlSocialApiCallbacksHandler& slots = *callbacksHandler;
  ResetLoginCallbacks();
  slots.getFriendsSuccessCallback.Set([this](const FriendList& list) { OnGetFriendsSuccess(list); });
  slots.getFriendsFailCallback.Set([this] { OnGetFriendsFail(); });
  ResetScoreCallbacks();
  // An empty lambda still counts as a function: the slot does nothing, yet Empty() is false and
  // Size() is 1.
  slots.postScoreSuccessCallback.Set([] {});
  slots.postScoreFailCallback.Set([] {});
  slots.storeDataSuccessCallback.Set([] {});
  slots.storeDataFailCallback.Set([] {});
  ResetDataCallbacks();
  slots.sendNotificationSuccessCallback.Set([] {});
  slots.sendNotificationFailCallback.Set([] {});
  slots.receiveAllNotificationsSuccessCallback.Set(
      [this](const NotificationList& list) { OnReceiveAllNotificationsSuccess(list); });
  // Failure drops the previous list, so old messages are not taken for the result of the latest
  // request.
  slots.receiveAllNotificationsFailCallback.Set([this] { lastReceivedNotifications.reset(); });
  slots.receiveSingleNotoficationSuccessCallback.Set([this](const PlSocialApiUtils::ReceivedNotificationPtr& message) {
    OnReceiveSingleNotificationSuccess(message);
  });
  slots.receiveSingleNotificationFailCallback.Set([] {});
  // The message may be null, so a null lastDeletedNotification does not by itself prove that the
  // deletion failed.
  slots.deleteNotificationSuccessCallback.Set(
      [this](const PlSocialApiUtils::ReceivedNotificationPtr& message) { lastDeletedNotification = message; });
  slots.deleteNotificationFailCallback.Set([this] { lastDeletedNotification.reset(); });
  slots.getUtcTimeSuccessCallback.Set([](PlSocialApiCallbacksHandler::UtcTime time) {
    // The count is in whole seconds since the Unix epoch, so one day after it logs 86400.
    engine::Log::Info("############################################### TIME: {}", time.time_since_epoch().count());
  });
  slots.getUtcTimeFailCallback.Set(
      [] { engine::Log::Info("############################################### TIME FAIL"); });
}

// Restores only the login pair and leaves the other slots alone. It may run inside a login
// callback, since invoking a slot works on a copy of its chain.
void PlSocialApiManager::ResetLoginCallbacks() {
  callbacksHandler->loginSuccessCallback.Set([this](const LoginData& data) { OnLoginSuccess(data); });
  callbacksHandler->loginFailCallback.Set([this] { OnLoginFail(); });
}

void PlSocialApiManager::ResetScoreCallbacks() {
  callbacksHandler->getScoresSuccessCallback.Set([this](const ScoreList& scores) { OnGetScoresSuccess(scores); });
  callbacksHandler->getScoresFailCallback.Set([this] { OnGetScoresFail(); });
}

void PlSocialApiManager::ResetDataCallbacks() {
  callbacksHandler->getDataSuccessCallback.Set([this](const RetrievedList& data) { OnGetDataSuccess(data); });
  callbacksHandler->getDataFailCallback.Set([this] { OnGetDataFail(); });
}

bool PlSocialApiManager::TVN_CheckPublicFields(const std::string& field) const { return field == LevelPropertyName(); }

// Yields an empty name while no data instance exists, so callers need no null check.
std::string PlSocialApiManager::LevelPropertyName() const {
  const TorvanePlSocialApiData* data = TorvanePlSocialApiData::Instance();
  return data ? data->levelPropertyName : std::string();
}

std::string PlSocialApiManager::ExperiencePropertyName() const {
  const TorvanePlSocialApiData* data = TorvanePlSocialApiData::Instance();
  return data ? data->experiencePropertyName : std::string();
}

TORVANE_REGISTER(PlSocialApiManager);
