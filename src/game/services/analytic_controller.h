#pragma once

#include "game/core/singleton_parent.h"

#include <string>

/// Sends events to the app-analytics service once it has checked its dependencies.
class FirebaseAnalytic : public SingletonParent<FirebaseAnalytic> {
  TORVANE_COMPONENT(FirebaseAnalytic, SingletonParent<FirebaseAnalytic>)

 public:
  static void Describe(engine::TypeInfo<FirebaseAnalytic>& type);

  void OnBegin();
  void InitializeFirebase();
  void Log(const std::string& name);
  void Log(const std::string& name, const std::string& paramName, const std::string& paramValue);

  /// The analytics user id: a setting, the same on every installation.
  std::string userId = "torvane-player";
};

/// The game's analytics events, each without parameters.
class AnalyticController : public SingletonParent<AnalyticController> {
  TORVANE_COMPONENT(AnalyticController, SingletonParent<AnalyticController>)

 public:
  static void Describe(engine::TypeInfo<AnalyticController>& type);

  void LogBuyCoin() { Send("OpenBuyCoin"); }
  void LogBuyDiamond() { Send("OpenBuyDiamond"); }
  void LogBuyFuel() { Send("OpenBuyFuel"); }
  void LogClickRanking() { Send("ClickRanking"); }
  void LogClickFbFriends() { Send("ClickFbFriends"); }

 private:
  static void Send(const std::string& name);
};

/// Starts the push-notification service on its first frame.
class OneSignalControl : public engine::Component {
  TORVANE_COMPONENT(OneSignalControl, engine::Component)

 public:
  static void Describe(engine::TypeInfo<OneSignalControl>& type);

  void OnBegin();
  void HandleNotificationOpened(const std::string& /*result*/) {}
  void LogLevelDeBug();

  /// The push service's application id: a setting; the service is started with it, empty or not.
  std::string appID;
};
