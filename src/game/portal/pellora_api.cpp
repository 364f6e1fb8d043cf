/*
 * Turns the text the page sends into typed work and sends the game's requests back as page calls.
 * OnJSNotification traces a notice, cuts it into id and payload, and RouteNotice hands it to one
 * owner or raises one event. OnCreate has to run first, because routing and page calls dereference
 * the objects it builds without a check. Updatable objects ask for a pool through the listener
 * that Listen attaches; the pool lists and each sender's currentUpdatePool describe the same state
 * and must change together. The frame handlers then step those lists through RunPool.
 */
#include "game/portal/pellora_api.h"

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "game/portal/award_notifications.h"
#include "game/portal/js_caller.h"
#include "game/portal/notice_id.h"
#include "game/portal/pellora_utils.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>

TORVANE_REGISTER(com::pellora::PelloraAPI);

namespace com::pellora {
namespace {

constexpr std::string_view kTracer = "flashtracer";
constexpr std::string_view kMask = "***";
/// Members whose values a trace never shows.
constexpr std::array<std::string_view, 3> kSessionMembers{"sessionid", "sid", "pl_sessid"};

// A storage id missing from this list does not reach Storage: RouteNotice falls through to
// UndefinedEvent.
bool IsStorageNotice(std::string_view id) {
  static constexpr std::array kIds{NoticeID::STORAGE_SET,
                                   NoticeID::STORAGE_GET,
                                   NoticeID::STORAGE_DELETE,
                                   NoticeID::STORAGE_ERROR,
                                   NoticeID::STORAGE_GHOSTDATA_SET,
                                   NoticeID::STORAGE_GHOSTDATA_GET,
                                   NoticeID::STORAGE_GHOSTDATA_LIST,
                                   NoticeID::STORAGE_GHOSTDATA_DELETE};
  return std::ranges::find(kIds, id) != kIds.end();
}

/// The end of the value that starts at `at`: past a string's closing quote, or at the next separator.
size_t ValueEnd(std::string_view text, size_t at) {
  // Returns the index just past the closing quote. A backslash skips two characters, so an escaped
  // quote does not end the value: in `"a\"b",` the index goes 1, 2, 4, 5 and the result is 6.
  if (at < text.size() && text[at] == '"') {
    size_t i = at + 1;
    while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
    // With no closing quote, or a backslash as the last character, i can reach or pass the end;
    // the clamp keeps the result a valid end index.
    return std::min(i + 1, text.size());
  }
  // Numbers, true, false and null have no closing mark, so they run to a separator: `42,` ends at
  // index 2.
  size_t i = at;
  while (i < text.size() && std::string_view(",}]\n\r\t ").find(text[i]) == std::string_view::npos) ++i;
  return i;
}

// May return text.size(), so callers check the bound before they read. The cast matters because
// std::isspace is undefined for negative char values.
size_t SkipBlanks(std::string_view text, size_t at) {
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  return at;
}

}  // namespace

void PelloraAPI::Describe(engine::TypeInfo<PelloraAPI>& type) {
  type.Field("dontDestroyOnLoad", &PelloraAPI::dontDestroyOnLoad)
      .Handler("OnJSNotification", &PelloraAPI::OnJSNotification);
}

void PelloraAPI::OnCreate() {
  if (dontDestroyOnLoad) GetNode()->SetPersistent();
  // Starts from empty pools. A service added before this point would drop out of the lists, and
  // its awards role would go to the silent one below.
  _updateables.clear();
  _updatePool.clear();
  _lateUpdatePool.clear();
  _endOfFramePool.clear();
  _flashSwitcher = std::make_unique<FlashSwitcher>();
  // The switcher is updatable but not a service, so AddService never attaches it; without this
  // call its pool requests would go unheard.
  Listen(*_flashSwitcher);
  // Gives award notices and awards() a valid target until AddService installs a real awards
  // service.
  auto silent = std::make_unique<awards::SilentAwards>();
  // The typed pointer is taken before the move, which leaves `silent` null. _awards owns the
  // object and _awardsApi views the same one through its interface.
  _awardsApi = silent.get();
  _awards = std::move(silent);
  _storage = std::make_unique<Storage>();
  // Results that Storage raises go out to the page under the matching notice id.
  _storage->Get.Subscribe([](const StorageEventArgs& e) { JSCaller::Call(NoticeID::STORAGE_GET, e.data); });
  _storage->Set.Subscribe([](const StorageEventArgs& e) { JSCaller::Call(NoticeID::STORAGE_SET, e.data); });
  _storage->Delete.Subscribe([](const StorageEventArgs& e) { JSCaller::Call(NoticeID::STORAGE_DELETE, e.data); });
  _social = std::make_unique<PLSocial>();
  _leaderboards = std::make_unique<PLLeaderboards>();
}

void PelloraAPI::OnBegin() { engine::Log::Info("-> PelloraAPI::Start()"); }

void PelloraAPI::OnFrame() { RunPool(_updatePool); }

void PelloraAPI::OnLateFrame() {
  // The late pool has no pass: nothing asks for it. With nothing waiting for the frame's end no routine is started,
  // so an idle hub costs a frame nothing.
  if (!_endOfFramePool.empty()) StartRoutine(EndOfFramePass());
}

engine::Routine PelloraAPI::EndOfFramePass() {
  // The pool is read after the wait, so the pass steps the objects that are in it at the frame's
  // end, not those present when the routine was started.
  co_await engine::EndOfFrame();
  RunPool(_endOfFramePool);
}

void PelloraAPI::RunPool(std::vector<AbstractUpdateable*>& pool) {
  // The count is fixed at the start, so a pool that grows during the pass does not lengthen it.
  // _poolCount and _i are members shared by all pools, so passes have to follow one another and
  // never nest.
  _poolCount = static_cast<int32_t>(pool.size());
  // An item may leave the pool during its own step: the pass never reads past the list's current end.
  for (_i = 0; _i < _poolCount && static_cast<size_t>(_i) < pool.size(); ++_i) pool[static_cast<size_t>(_i)]->Update();
}

// Null stands for "no list". That covers UpdatePoolId::NONE as well as unknown numbers, so callers
// must test the result.
std::vector<AbstractUpdateable*>* PelloraAPI::PoolList(int32_t pool) {
  switch (pool) {
    case UpdatePoolId::UPDATE: return &_updatePool;
    case UpdatePoolId::LATE_UPDATE: return &_lateUpdatePool;
    case UpdatePoolId::END_OF_FRAME: return &_endOfFramePool;
    default: return nullptr;
  }
}

const std::vector<AbstractUpdateable*>& PelloraAPI::Pool(int32_t pool) const {
  // The function returns a reference, so an unknown pool needs an empty list that outlives the
  // call.
  static const std::vector<AbstractUpdateable*> kNone;
  // PoolList is non-const because the hub edits the lists through it. It changes nothing itself,
  // so the cast is only for sharing the switch.
  const auto* list = const_cast<PelloraAPI*>(this)->PoolList(pool);
  return list ? *list : kNone;
}

void PelloraAPI::Listen(AbstractUpdateable& updateable) {
  // The callback keeps `this`, so the hub must outlive whatever the listened object may still
  // report.
  updateable.AddUpdatePoolListener(
      [this](AbstractUpdateable& sender, const UpdateEventArgs& args) { OnUpdatePoolRequested(sender, args); });
}

void PelloraAPI::OnUpdatePoolRequested(AbstractUpdateable& sender, const UpdateEventArgs& args) {
  const int32_t pool = args.RequestedUpdatePool();
  // A repeated request for the same pool changes nothing; without this test the object would move
  // to the end of its list.
  if (sender.currentUpdatePool == pool) return;
  if (auto* current = PoolList(sender.currentUpdatePool)) {
    const auto found = std::ranges::find(*current, &sender);
    // The sender claims a pool that does not hold it. Returning here leaves both the lists and
    // currentUpdatePool as they were, rather than adding the object to a second list.
    if (found == current->end()) {
      engine::Log::Error("-> PelloraAPI::OnUpdatePoolRequested - removal from current Pool failed!");
      return;
    }
    current->erase(found);
  }
  sender.currentUpdatePool = UpdatePoolId::NONE;
  // The newcomer runs last in its new pool. Moving from UPDATE to END_OF_FRAME erases it from the
  // first list and appends it to the second; a request for NONE finds no list and so only removes
  // it.
  if (auto* next = PoolList(pool)) next->push_back(&sender);
  sender.currentUpdatePool = pool;
  engine::Log::Info("-> PelloraAPI::OnUpdatePoolRequested - [{}].currentUpdatePool = {}", sender.Describe(), pool);
}

void PelloraAPI::AddService(std::unique_ptr<AbstractService> service) {
  if (!service) return;
  engine::Log::Info("PelloraAPI::AddService(...)");
  // The raw pointer stays usable after `service` is moved from, since the object itself does not
  // move.
  AbstractService* added = service.get();
  engine::Log::Info("PelloraAPI::AddService(...) - _updateables.Count: {}", _updateables.size());
  // The roles are found by cast and are independent: one service can be updatable and an awards
  // service at once, so this branch does not return.
  if (auto* updateableService = dynamic_cast<AbstractUpdateableService*>(added)) {
    AbstractUpdateable& updateable = updateableService->Updateable();
    // Being listed here does not make an object run. It is stepped only after it requests a pool.
    _updateables.push_back(&updateable);
    Listen(updateable);
  }
  if (auto* awardsService = dynamic_cast<IAwardsAPI*>(added)) {
    engine::Log::Info("PelloraAPI::AddService(...) - Adding Awards");
    if (dynamic_cast<awards::PelloraAwards*>(added)) added->SetFlashSwitcher(_flashSwitcher.get());
    // Redirected before the assignment below destroys the previous awards service, so _awardsApi
    // does not point at a dead object in between.
    _awardsApi = awardsService;
    _awards = std::move(service);
    return;
  }
  installed.push_back(std::move(service));
}

// ---- Notices --------------------------------------------------------------------------------------------------

std::string PelloraAPI::MaskSessions(std::string_view text) {
  std::string out(text);
  for (const std::string_view member : kSessionMembers) {
    // The quotes are part of the search, so `"sid"` is not found inside a longer member name.
    const std::string key = fmt::format("\"{}\"", member);
    // Example: in `{"sid": "ab12", "n": 1}` the key is at 1, the colon at 6 and the value spans 8
    // to 14, giving `{"sid": "***", "n": 1}`. The search resumes just after the key's start, so
    // repeated members are masked too.
    for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + 1)) {
      size_t colon = SkipBlanks(out, at + key.size());
      // Without a colon the match is a value that happens to equal the name, and it stays.
      if (colon >= out.size() || out[colon] != ':') continue;
      const size_t start = SkipBlanks(out, colon + 1);
      const size_t end = ValueEnd(out, start);
      // Read before the replacement. A quoted value keeps its quotes and a bare one such as 42
      // becomes a bare mask.
      const bool quoted = start < out.size() && out[start] == '"';
      out.replace(start, end - start, quoted ? fmt::format("\"{}\"", kMask) : std::string(kMask));
    }
  }
  return out;
}

void PelloraAPI::OnJSNotification(std::string_view notification) {
  // Only the traced copy is masked; RouteNotice receives the payload unchanged.
  JSCaller::Call(kTracer, "OnJSNotification: " + MaskSessions(notification));
  const size_t newline = notification.find('\n');
  JSCaller::consoleLog(fmt::format("{} OnJSNotification {} ", std::string(24, '*'), std::string(25, '*')));
  JSCaller::consoleLog("");
  JSCaller::consoleLog("");
  // A notice without a newline has no id, so it is traced and then dropped.
  if (newline == std::string_view::npos) return;
  const std::string_view id = notification.substr(0, newline);
  // Only the first newline separates: "x\ny\nz" gives the id "x" and the payload "y\nz". A newline
  // at the end gives an empty payload, which is still routed.
  const std::string payload(notification.substr(newline + 1));
  JSCaller::consoleLog(std::string(id));
  JSCaller::consoleLog(MaskSessions(payload));
  RouteNotice(id, payload);
}

void PelloraAPI::RouteNotice(std::string_view id, const std::string& payload) {
  // A substring test that comes first, so any id containing "award" goes to the awards service
  // even if a later branch would match it.
  if (id.find("award") != std::string_view::npos) {
    _awards->ProcessData(id, payload);
  } else if (IsStorageNotice(id)) {
    _storage->ProcessData(id, payload);
  } else if (id == NoticeID::LEADERBOARDS_API) {
    _leaderboards->ProcessData(payload);
  } else if (id == NoticeID::SOCIAL_API) {
    _social->ProcessData(payload);
  } else if (id == NoticeID::REQUEST_SCREENGRAB) {
    _flashSwitcher->DisplayServices();
  } else if (id == NoticeID::USER_DETAILS) {
    // The event branches test for listeners before building arguments, so a payload nobody waits
    // for is not parsed.
    RaiseUserDetails(UserDetailsReceived, payload);
  } else if (id == NoticeID::LOGIN) {
    RaiseUserDetails(LogInCompleted, payload);
  } else if (id == NoticeID::SIGNUP) {
    RaiseUserDetails(SignUpCompleted, payload);
  } else if (id == NoticeID::LOGIN_CANCELLED) {
    if (LogInCancelled.HasListeners()) LogInCancelled.Raise(*this, EventArgs());
  } else if (id == NoticeID::HIGHSCORES_CLOSE) {
    if (HighscoresClosed.HasListeners()) HighscoresClosed.Raise(*this, EventArgs());
  } else if (id == NoticeID::HIGHSCORES) {
    if (HighscoresReceived.HasListeners())
      HighscoresReceived.Raise(*this, HighscoresEventArgs(BuildHighscores(payload)));
  } else if (id == NoticeID::HIGHSCORES_FAILED) {
    if (HighscoresFailed.HasListeners()) {
      HighscoresFailed.Raise(
          *this, FailedEventArgs(PelloraUtils::ExtractCode(payload), PelloraUtils::ExtractMessage(payload)));
    }
  } else if (id == NoticeID::HIGHSCORES_ERROR) {
    if (HighscoresError.HasListeners())
      HighscoresError.Raise(*this, MessageEventArgs(PelloraUtils::ExtractMessage(payload)));
  } else if (id == NoticeID::EMBED_VARIABLES) {
    if (EmbedVariablesReceived.HasListeners()) {
      EmbedVariablesReceived.Raise(*this, EmbedVariablesEventArgs(std::make_shared<EmbedVariables>(payload)));
    }
  } else if (UndefinedEvent.HasListeners()) {
    UndefinedEvent.Raise(*this, UndefinedEventArgs(std::string(id), payload));
  }
}

void PelloraAPI::RaiseUserDetails(const Event<PelloraAPI&, const UserDetailsEventArgs&>& event,
                                  std::string_view payload) {
  // Listeners are told even when no details could be built; the arguments then come from a null
  // pointer, which is how "not logged in" reaches them.
  if (event.HasListeners()) event.Raise(*this, UserDetailsEventArgs(BuildUserDetails(payload)));
}

std::shared_ptr<const UserDetails> PelloraAPI::BuildUserDetails(std::string_view data) {
  if (data.empty()) {
    engine::Log::Info("-> PelloraAPI::BuildUserDetails() - no User Details - NOT logged in!");
    return nullptr;
  }
  auto parsed = engine::Json::Parse(data);
  // An empty object counts as no details, so a non-null result was built from at least one member.
  if (!parsed || !parsed->IsObject() || parsed->Size() == 0) {
    engine::Log::Info("-> PelloraAPI::BuildUserDetails() - No JSON Dictionary! :(");
    return nullptr;
  }
  return std::make_shared<UserDetails>(*parsed);
}

HighscoreTable PelloraAPI::BuildHighscores(std::string_view json) {
  HighscoreTable table;
  auto parsed = engine::Json::Parse(json);
  // Unparsable text gives an empty table, so HighscoresReceived is still raised, with no rows.
  if (!parsed) return table;
  for (const auto& [key, value] : parsed->GetMembers()) {
    // A row that is no object is left out.
    if (value.IsObject()) table.emplace_back(key, Highscore(value));
  }
  return table;
}

// ---- Page calls -----------------------------------------------------------------------------------------------

std::string PelloraAPI::HighscoreText(int32_t score, uint32_t level, std::string_view levelName) {
  // Quote supplies the quotation marks, so the format has none around the name: (1500, 2, "Bay")
  // gives `{"score": 1500, "level": 2, "levelName": "Bay" }`.
  return fmt::format("{{\"score\": {}, \"level\": {}, \"levelName\": {} }}", score, level,
                     PelloraUtils::Quote(levelName));
}

std::string PelloraAPI::TopHighscoresQuery(uint32_t period, uint32_t count, uint32_t level) {
  return fmt::format("{{\"period\": {}, \"count\": {}, \"level\": {} }}", period, count, level);
}

void PelloraAPI::ShowLoginBox() { _flashSwitcher->DisplayServicesAndCall(SHOW_LOGIN_BOX); }

void PelloraAPI::SaveHighscore(int32_t score, uint32_t level, std::string_view levelName) {
  // A score of 0 is also how the ShowHighscores overloads ask for a table, so 0 must not be
  // filtered out here.
  _flashSwitcher->DisplayServicesAndCall(SAVE_HIGHSCORE, HighscoreText(score, level, levelName));
}

void PelloraAPI::GetTopHighscores(uint32_t period, uint32_t count, uint32_t level) {
  // Queries go straight to the page; only the calls for the login box and for saving a score pass
  // through the switcher.
  JSCaller::Call(GET_TOP_HIGHSCORES, TopHighscoresQuery(period, count, level));
}

void PelloraAPI::GetUserDetails() { JSCaller::Call(GET_USER_DETAILS); }
void PelloraAPI::GetEmbedVariables() { JSCaller::Call(GET_EMBED_VARIABLES); }

}  // namespace com::pellora
