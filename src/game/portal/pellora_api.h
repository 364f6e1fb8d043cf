#pragma once

#include "engine/scene/component.h"
#include "game/portal/awards.h"
#include "game/portal/event_args.h"
#include "game/portal/flash_switcher.h"
#include "game/portal/portal_event.h"
#include "game/portal/portal_records.h"
#include "game/portal/portal_services.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace com::pellora {

/// The hub of the portal services, on the scene object "PelloraAPI": the page delivers every answer to it as a notice
/// ("id\npayload", the message "OnJSNotification"), and it routes each to the service that owns it or raises one of
/// its own events. It owns the screen-grab switcher and the services, steps their updatable objects in its pools, and
/// makes the page calls for the login box, user details, highscores and embed variables.
class PelloraAPI : public engine::Component {
  TORVANE_COMPONENT(PelloraAPI, engine::Component)

 public:
  static constexpr std::string_view SHOW_LOGIN_BOX = "showLoginBox";
  static constexpr std::string_view SAVE_HIGHSCORE = "saveHighscore";
  static constexpr std::string_view GET_USER_DETAILS = "getUserDetails";
  static constexpr std::string_view GET_EMBED_VARIABLES = "getEmbedVariables";
  static constexpr std::string_view GET_TOP_HIGHSCORES = "getTopHighscores";

  static void Describe(engine::TypeInfo<PelloraAPI>& type);

  void OnCreate();
  void OnBegin();
  void OnFrame();
  void OnLateFrame();

  /// The page's entry for a notice.
  void OnJSNotification(std::string_view notification);
  /// Installs a service. An awards service replaces the current one; an updatable one enters a pool only when it
  /// asks for one.
  void AddService(std::unique_ptr<AbstractService> service);

  Storage& storage() { return *_storage; }
  PLSocial& social() { return *_social; }
  PLLeaderboards& leaderboards() { return *_leaderboards; }
  IAwardsAPI& awards() { return *_awardsApi; }
  FlashSwitcher& flashSwitcher() { return *_flashSwitcher; }

  void OnUpdatePoolRequested(AbstractUpdateable& sender, const UpdateEventArgs& args);

  void ShowLoginBox();
  void SaveHighscore(int32_t score, uint32_t level, std::string_view levelName);
  void SaveHighscore(int32_t score, uint32_t level) { SaveHighscore(score, level, ""); }
  void SaveHighscore(int32_t score) { SaveHighscore(score, 0, ""); }
  void ShowHighscores(uint32_t level, std::string_view levelName) { SaveHighscore(0, level, levelName); }
  void ShowHighscores(uint32_t level) { SaveHighscore(0, level, ""); }
  void ShowHighscores() { SaveHighscore(0, 0, ""); }
  void GetTopHighscores(uint32_t period, uint32_t count, uint32_t level);
  void GetTopHighscores(uint32_t period, uint32_t count) { GetTopHighscores(period, count, 0); }
  void GetTopHighscores(uint32_t period) { GetTopHighscores(period, 10, 0); }
  void GetTopHighscores() { GetTopHighscores(1, 10, 0); }
  void GetUserDetails();
  void GetEmbedVariables();

  /// The user details of a payload; none for an empty payload, no JSON object or an object without members.
  static std::shared_ptr<const UserDetails> BuildUserDetails(std::string_view data);
  static HighscoreTable BuildHighscores(std::string_view json);
  /// The page-call texts, written with their exact spacing; the level name is escaped.
  static std::string HighscoreText(int32_t score, uint32_t level, std::string_view levelName);
  static std::string TopHighscoresQuery(uint32_t period, uint32_t count, uint32_t level);
  /// A notice as the traces show it: the values of session members masked.
  static std::string MaskSessions(std::string_view text);

  /// The objects of one pool, in the order they run.
  const std::vector<AbstractUpdateable*>& Pool(int32_t pool) const;
  size_t UpdateableCount() const { return _updateables.size(); }

  Event<PelloraAPI&, const EmbedVariablesEventArgs&> EmbedVariablesReceived;
  Event<PelloraAPI&, const UserDetailsEventArgs&> UserDetailsReceived;
  Event<PelloraAPI&, const UserDetailsEventArgs&> LogInCompleted;
  Event<PelloraAPI&, const UserDetailsEventArgs&> SignUpCompleted;
  Event<PelloraAPI&, const EventArgs&> LogInCancelled;
  Event<PelloraAPI&, const EventArgs&> HighscoresClosed;
  Event<PelloraAPI&, const HighscoresEventArgs&> HighscoresReceived;
  Event<PelloraAPI&, const FailedEventArgs&> HighscoresFailed;
  Event<PelloraAPI&, const MessageEventArgs&> HighscoresError;
  Event<PelloraAPI&, const UndefinedEventArgs&> UndefinedEvent;

  /// Set in the scene: the hub's object then survives scene loads.
  bool dontDestroyOnLoad = false;

 private:
  void RouteNotice(std::string_view id, const std::string& payload);
  void RaiseUserDetails(const Event<PelloraAPI&, const UserDetailsEventArgs&>& event, std::string_view payload);
  void RunPool(std::vector<AbstractUpdateable*>& pool);
  std::vector<AbstractUpdateable*>* PoolList(int32_t pool);
  engine::Routine EndOfFramePass();
  void Listen(AbstractUpdateable& updateable);

  std::unique_ptr<AbstractService> _awards;
  IAwardsAPI* _awardsApi = nullptr;
  std::unique_ptr<Storage> _storage;
  std::unique_ptr<PLSocial> _social;
  std::unique_ptr<PLLeaderboards> _leaderboards;
  std::vector<AbstractUpdateable*> _updateables;
  std::vector<AbstractUpdateable*> _updatePool;
  std::vector<AbstractUpdateable*> _lateUpdatePool;
  std::vector<AbstractUpdateable*> _endOfFramePool;
  std::unique_ptr<FlashSwitcher> _flashSwitcher;
  /// Services installed by AddService that are not the awards service.
  std::vector<std::unique_ptr<AbstractService>> installed;
  int32_t _poolCount = 0;
  int32_t _i = 0;
};

}  // namespace com::pellora
