/*
 * Answers social API requests with immediate failure, so callers can run their usual error path
 * where no service exists. Each request ignores its arguments and names the failure slot that
 * belongs to it, and one helper invokes that slot on the shared callbacks handler. The slot runs
 * before the request returns, so callers must have their handler in place and their own state
 * ready before they ask.
 */
#pragma once

#include "engine/scene/component.h"
#include "game/online/pl_social_api_implementation.h"

/// A social API that is never there: every request fails inside the call, through its own failure slot.
class VoidPlSocialApiImplementation : public engine::Component, public PlSocialApiImplementation {
  TORVANE_COMPONENT(VoidPlSocialApiImplementation, engine::Component)

 public:
  static void Describe(engine::TypeInfo<VoidPlSocialApiImplementation>& type);

  void Login(const std::string&, PlSocialApiUtils::LoginType, const std::string&) override {
    Fail(&Slots::loginFailCallback);
  }
  void GetFriends(const std::string&) override { Fail(&Slots::getFriendsFailCallback); }
  void GetScores(const std::string&, bool, bool, PlSocialApiUtils::ScoreType, int64_t, const std::string&,
                 const std::string&) override {
    Fail(&Slots::getScoresFailCallback);
  }
  void PostScore(const std::string&, const std::string&, const std::string&, int64_t, const std::string&,
                 const std::string&) override {
    Fail(&Slots::postScoreFailCallback);
  }
  void StoreData(const std::string&, const std::vector<PlSocialApiUtils::DataToStore>&) override {
    Fail(&Slots::storeDataFailCallback);
  }
  void GetData(const std::string&, const std::vector<std::string>&, const std::string&) override {
    Fail(&Slots::getDataFailCallback);
  }
  // Both forms of GetData() report through the same slot, so a listener can't tell from the
  // callback which one failed.
  void GetData(const std::string&, const std::vector<std::string>&, const std::vector<std::string>&) override {
    Fail(&Slots::getDataFailCallback);
  }
  void SendNotification(const std::string&, const std::string&, const std::string&, const std::string&) override {
    Fail(&Slots::sendNotificationFailCallback);
  }
  void ListNotifications(const std::string&) override { Fail(&Slots::receiveAllNotificationsFailCallback); }
  void ReceiveNotification(const std::string&, const std::string&) override {
    Fail(&Slots::receiveSingleNotificationFailCallback);
  }
  void DeleteNotification(const std::string&, const std::string&) override {
    Fail(&Slots::deleteNotificationFailCallback);
  }
  void GetUtcTime(const std::string&) override { Fail(&Slots::getUtcTimeFailCallback); }
  // Nothing is ever pending, since each request has ended by the time it returns.
  void StopAnyWWWRequest() override {}

 private:
  using Slots = PlSocialApiCallbacksHandler;
  // Takes a pointer to a member of the handler, so one function serves all the slots; it fits only
  // slots without arguments. Without a handler the request ends silently, and the caller gets no
  // answer at all.
  void Fail(PlSocialApiCallback<> Slots::*failure) const {
    if (callbacksHandler) (callbacksHandler.get()->*failure)();
  }
};
