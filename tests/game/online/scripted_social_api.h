/*
 * Replaces a network transport in tests of the social API manager. Each operation becomes one
 * record of its name, session token and text arguments, and nothing answers it; the test reads the
 * records and then calls a result slot itself. The slots arrive through SetCallbacksHandler, so
 * until the manager has been given this transport there is nothing to answer on.
 */
#pragma once

#include "game/online/pl_social_api_implementation.h"

#include <string>
#include <vector>

/// A transport that answers nothing by itself: it records each operation, and the test answers through the slots.
class ScriptedSocialApi final : public PlSocialApiImplementation {
 public:
  struct Call {
    std::string operation;
    std::string token;
    std::vector<std::string> arguments;
  };

  void Login(const std::string& apiKey, PlSocialApiUtils::LoginType type, const std::string& token) override {
    // A log-in comes before there is a session, so the token field stays empty and the network's
    // token goes third in the arguments, after the key and the type name.
    Note("Login", "", {apiKey, PlSocialApiUtils::LoginTypeName(type), token});
  }
  void GetFriends(const std::string& token) override { Note("GetFriends", token, {}); }
  void GetScores(const std::string& token, bool top, bool friends, PlSocialApiUtils::ScoreType, int64_t spread,
                 const std::string& leaderboard, const std::string& country) override {
    Note("GetScores", token,
         {top ? "top" : "own", friends ? "friends" : "all", std::to_string(spread), leaderboard, country});
  }
  void PostScore(const std::string& token, const std::string& key, const std::string& user, int64_t score,
                 const std::string& leaderboard, const std::string& country) override {
    Note("PostScore", token, {key, user, std::to_string(score), leaderboard, country});
  }
  void StoreData(const std::string& token, const std::vector<PlSocialApiUtils::DataToStore>& data) override {
    std::vector<std::string> fields;
    for (const auto& field : data)
      fields.push_back(field.Name() + "=" + PlSocialApiUtils::StoredValueText(field.Value()));
    Note("StoreData", token, fields);
  }
  void GetData(const std::string& token, const std::vector<std::string>& fields, const std::string& user) override {
    std::vector<std::string> arguments = fields;
    // The prefix tells user ids from field names in one flat list: the field level for the user me
    // is noted as level, user:me. The overload for several users writes the same form, so a check
    // need not care which one was called.
    arguments.push_back("user:" + user);
    Note("GetData", token, arguments);
  }
  void GetData(const std::string& token, const std::vector<std::string>& fields,
               const std::vector<std::string>& users) override {
    std::vector<std::string> arguments = fields;
    for (const std::string& user : users) arguments.push_back("user:" + user);
    Note("GetData", token, arguments);
  }
  void SendNotification(const std::string& token, const std::string& to, const std::string& type,
                        const std::string& payload) override {
    Note("SendNotification", token, {to, type, payload});
  }
  void ListNotifications(const std::string& token) override { Note("ListNotifications", token, {}); }
  void ReceiveNotification(const std::string& token, const std::string& id) override {
    Note("ReceiveNotification", token, {id});
  }
  void DeleteNotification(const std::string& token, const std::string& id) override {
    Note("DeleteNotification", token, {id});
  }
  void GetUtcTime(const std::string& token) override { Note("GetUtcTime", token, {}); }
  void SetCallbacksHandler(PlSocialApiCallbacksHandlerPtr handler) override { slots = std::move(handler); }
  // Counted and nothing more: the records and the slots stay, so a test can still deliver a late
  // answer after a stop.
  void StopAnyWWWRequest() override { ++stops; }

  size_t Count(const std::string& operation) const {
    size_t n = 0;
    for (const Call& call : calls) n += call.operation == operation;
    return n;
  }
  // Needs at least one recorded call, as back() on an empty vector is undefined. The next call may
  // move the elements, so use the reference at once.
  const Call& Last() const { return calls.back(); }

  std::vector<Call> calls;
  PlSocialApiCallbacksHandlerPtr slots;
  int stops = 0;

 private:
  void Note(std::string operation, std::string token, std::vector<std::string> arguments) {
    calls.push_back({std::move(operation), std::move(token), std::move(arguments)});
  }
};
