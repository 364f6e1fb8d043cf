/*
 * Passes analytics events and the push start to the outside services. FirebaseAnalytic configures
 * collection after the service reports its dependencies available, AnalyticController sends its
 * named events through that component when it exists, and OneSignalControl starts push on its own.
 * An absent service turns the calls into nothing.
 */
#include "game/services/analytic_controller.h"

#include "engine/base/log.h"
#include "game/services/ad_services.h"
#include "platform/outside_services.h"

void FirebaseAnalytic::Describe(engine::TypeInfo<FirebaseAnalytic>& type) {
  type.Field("userId", &FirebaseAnalytic::userId);
}

void FirebaseAnalytic::OnBegin() {
  platform::Analytics* analytics = GetAdServices().analytics;
  if (!analytics) return;
  // The answer may come after this component has gone, so the callback looks up the instance
  // instead of capturing `this`.
  analytics->CheckDependencies([](const std::string& status) {
    if (status == "available") {
      if (FirebaseAnalytic* self = s_Instance()) self->InitializeFirebase();
    } else {
      // Any other status is logged and collection is not switched on from here.
      engine::Log::Error("Could not resolve all Firebase dependencies: {}", status);
    }
  });
}

void FirebaseAnalytic::InitializeFirebase() {
  platform::Analytics* analytics = GetAdServices().analytics;
  if (!analytics) return;
  engine::Log::Info("Enabling data collection.");
  analytics->EnableCollection(true);
  engine::Log::Info("Set user properties.");
  analytics->SetUserProperty("sign_up_method", "Google");
  analytics->SetUserId(userId);
  // The second value works out to 1800.
  analytics->SetSessionDurations(10, 30 * 60);
}

void FirebaseAnalytic::Log(const std::string& name) {
  if (platform::Analytics* analytics = GetAdServices().analytics) analytics->LogEvent(name);
}

void FirebaseAnalytic::Log(const std::string& name, const std::string& paramName, const std::string& paramValue) {
  // The inner braces form a list holding one name and value pair.
  if (platform::Analytics* analytics = GetAdServices().analytics) analytics->LogEvent(name, {{paramName, paramValue}});
}

void AnalyticController::Describe(engine::TypeInfo<AnalyticController>& /*type*/) {}

void AnalyticController::Send(const std::string& name) {
  // The component is preferred, and the service is used directly only when there is none, so an
  // event is sent once either way.
  if (FirebaseAnalytic* firebase = FirebaseAnalytic::s_Instance()) {
    firebase->Log(name);
  } else if (platform::Analytics* analytics = GetAdServices().analytics) {
    analytics->LogEvent(name);
  }
}

void OneSignalControl::Describe(engine::TypeInfo<OneSignalControl>& type) {
  type.Field("appID", &OneSignalControl::appID);
}

void OneSignalControl::OnBegin() {
  platform::Push* push = GetAdServices().push;
  // A configured id replaces the component's own. This happens before the service check, so appID
  // is up to date even without push.
  if (const std::string& id = GetAdServiceSettings().pushApplicationId; !id.empty()) appID = id;
  if (!push) return;
  // The callback ignores what it receives, so a notification has no effect on the game through it.
  push->Start(appID, [](const std::string&) {});
}

void OneSignalControl::LogLevelDeBug() {
  if (platform::Push* push = GetAdServices().push) push->SetDebugLogging();
}

TORVANE_REGISTER(FirebaseAnalytic);
TORVANE_REGISTER(AnalyticController);
TORVANE_REGISTER(OneSignalControl);
