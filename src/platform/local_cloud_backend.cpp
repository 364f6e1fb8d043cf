/*
 * Keeps the player accounts in memory and mirrors them to a tab-separated text file, one line per
 * account. A log-in finds or creates an account and stores its id in current_, which later calls
 * look up to know whose data to change. Changes are made in accounts_ first, and then Save
 * rewrites the whole file. Results and errors are queued through Later as callbacks that own
 * copies of their data, and Poll runs them in the order they were queued.
 */
#include "platform/local_cloud_backend.h"

#include "engine/base/log.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

// Boards are numbered from 1, so Seed fills MAP_1 to MAP_4.
constexpr int kBoards = 4;
constexpr std::string_view kLevel = "LEVEL";

constexpr std::array<std::string_view, 20> kRivalNames = {
    "Mara Quell", "Dex Halloran", "Juno Park",   "Oskar Venn",  "Lina Marsh", "Teo Brandt", "Ravi Okafor",
    "Sunny Vale", "Ines Caldo",   "Bram Holt",   "Kit Navarro", "Yuki Sato",  "Fenna Ruud", "Ollie Crane",
    "Petra Lind", "Nico Ferro",   "Ada Quinton", "Hugo Marr",   "Zara Emms",  "Milo Strand"};

/// Tabs and line breaks would break the file's lines; a name never needs them.
std::string Clean(std::string text) {
  // Each such character becomes one space, so the text keeps its length.
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
  return text;
}

// Empty parts in the middle are kept, which holds the field positions in Load: "a\t\tb" gives
// three parts. A separator at the very end adds no empty part, so "a\t" gives one.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  if (text.empty()) return parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  return parts;
}

}  // namespace

// An existing file is loaded and never seeded again, even if it holds no usable account. With an
// empty file name the rivals are made anew each run and Save does nothing.
LocalCloudBackend::LocalCloudBackend(std::string file, int rivalsPerBoard) : file_(std::move(file)) {
  std::error_code ec;
  if (!file_.empty() && std::filesystem::exists(file_, ec)) {
    Load();
  } else {
    Seed(rivalsPerBoard);
    Save();
  }
}

// The pointer goes into accounts_, so it is valid only until an account is added. An empty id
// finds nothing, because neither Create nor Load lets an account have one; that is how callers
// notice that nobody is logged in.
LocalCloudBackend::Account* LocalCloudBackend::Find(const std::string& id) {
  for (Account& account : accounts_) {
    if (account.id == id) return &account;
  }
  return nullptr;
}

// A custom id is stored among the linked ids too, so it is found here as well as a social one.
LocalCloudBackend::Account* LocalCloudBackend::FindLinked(const std::string& platformId) {
  for (Account& account : accounts_) {
    if (std::find(account.linked.begin(), account.linked.end(), platformId) != account.linked.end()) return &account;
  }
  return nullptr;
}

// The reference lasts until the next account is added. Callers must add a linked id before saving:
// without linked ids and statistics the saved line would split into five fields, and Load skips
// lines with fewer than six.
LocalCloudBackend::Account& LocalCloudBackend::Create() {
  Account& account = accounts_.emplace_back();
  // Sixteen upper-case hex digits: the first account gets 5EED000000000001.
  account.id = fmt::format("{:016X}", 0x5EED000000000000ull + nextId_++);
  return account;
}

void LocalCloudBackend::Seed(int rivalsPerBoard) {
  // A small fixed generator, so that every new installation meets the same rivals.
  uint32_t state = 0x2545F491u;
  auto next = [&state](uint32_t range) {
    // The product wraps at 32 bits. The low eight bits are dropped because they repeat soonest in
    // such a generator; the result runs from 0 to range - 1.
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % range;
  };
  for (int i = 0; i < rivalsPerBoard; ++i) {
    Account& rival = Create();
    rival.displayName = std::string(kRivalNames[static_cast<size_t>(i) % kRivalNames.size()]);
    // Names repeat after the twentieth rival, so the number tells them apart: i = 20 gives "Mara
    // Quell 21".
    if (static_cast<size_t>(i) >= kRivalNames.size()) rival.displayName += fmt::format(" {}", i + 1);
    rival.avatarUrl = "null";
    // Each rival plays on a device of their own and has linked the social network, whose picture service draws
    // their avatar: the second linked id is the social one.
    rival.linked.push_back(fmt::format("local-rival-device-{:02}", i + 1));
    rival.linked.push_back(fmt::format("local-rival-{:02}", i + 1));
    // From a few hundred metres up to a few kilometres, spread so that a new player climbs the board run by run.
    for (int board = 1; board <= kBoards; ++board) {
      // Rival 0 gets 300 to 499 and rival 1 gets 560 to 759. The step of 260 exceeds the spread of
      // 200, so the ranges never overlap and a later rival always stands higher. Each rival takes
      // five draws, four here and one for the level; another draw would shift all the values after
      // it.
      const int32_t base = 300 + i * 260;
      rival.statistics[fmt::format("MAP_{}", board)] = base + static_cast<int32_t>(next(200));
    }
    rival.statistics[std::string(kLevel)] = 1 + i / 2 + static_cast<int32_t>(next(3));
  }
}

void LocalCloudBackend::Load() {
  std::ifstream in(file_);
  std::string line;
  while (std::getline(in, line)) {
    const std::vector<std::string> fields = Split(line, '\t');
    // The fields are the word "account", the id, custom id, name, avatar and linked ids, then one
    // name=value per statistic. Other lines are skipped, and the next Save leaves them out of the
    // file.
    if (fields.size() < 6 || fields[0] != "account") continue;
    Account account;
    account.id = fields[1];
    account.customId = fields[2];
    account.displayName = fields[3];
    account.avatarUrl = fields[4];
    account.linked = Split(fields[5], ',');
    for (size_t i = 6; i < fields.size(); ++i) {
      const size_t eq = fields[i].find('=');
      if (eq == std::string::npos) continue;
      // Text that is not a number reads as 0, and a name given twice keeps its last value.
      account.statistics[fields[i].substr(0, eq)] = std::atoi(fields[i].c_str() + eq + 1);
    }
    // The first line with a given id wins; a later one is dropped.
    if (account.id.empty() || Find(account.id)) continue;
    accounts_.push_back(std::move(account));
  }
  // Starts at the count plus one and steps over ids in use. With accounts numbered 1 and 3 it
  // starts at 3, finds it taken and settles on 4.
  nextId_ = static_cast<uint32_t>(accounts_.size()) + 1;
  while (std::any_of(accounts_.begin(), accounts_.end(), [this](const Account& account) {
    return account.id == fmt::format("{:016X}", 0x5EED000000000000ull + nextId_);
  })) {
    ++nextId_;
  }
}

void LocalCloudBackend::Save() const {
  if (file_.empty()) return;
  std::error_code ec;
  const std::filesystem::path path(file_);
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  const std::string temporary = file_ + ".new";
  {
    // The inner block closes the stream, which writes out its buffer, before the file is renamed.
    std::ofstream out(temporary, std::ios::trunc);
    for (const Account& account : accounts_) {
      std::string linked;
      // The order of the ids is kept, since the place of an id in the list carries meaning.
      for (const std::string& id : account.linked) linked += (linked.empty() ? "" : ",") + Clean(id);
      out << "account\t" << account.id << '\t' << Clean(account.customId) << '\t' << Clean(account.displayName) << '\t'
          << Clean(account.avatarUrl) << '\t' << linked;
      for (const auto& [name, value] : account.statistics) out << '\t' << Clean(name) << '=' << value;
      out << '\n';
    }
    // Leaving before the rename keeps the previous file in place; the change then lives only in
    // memory.
    if (!out) {
      engine::Log::Error("The local cloud backend could not write {}", temporary);
      return;
    }
  }
  std::filesystem::rename(temporary, file_, ec);
  if (ec) engine::Log::Error("The local cloud backend could not replace {}: {}", file_, ec.message());
}

void LocalCloudBackend::LoginWithCustomId(const std::string& customId,
                                          std::function<void(const CloudLoginResult&)> result, Fail error) {
  // Accounts made by social log-in and the rivals have an empty custom id, so an empty one must
  // not reach the search below.
  if (customId.empty()) {
    Later([error] { error("InvalidParams: the custom id is empty"); });
    return;
  }
  Account* account = nullptr;
  for (Account& candidate : accounts_) {
    if (candidate.customId == customId) account = &candidate;
  }
  if (!account) {
    account = &Create();
    account->customId = customId;
    account->linked.push_back(customId);
    Save();
  }
  // Set at once, not when the answer runs, so requests made before the next Poll already act for
  // this player. The id is kept instead of a pointer because accounts_ may move its elements when
  // it grows.
  current_ = account->id;
  CloudLoginResult login{account->id, "local-" + account->id};
  Later([result, login] { result(login); });
}

void LocalCloudBackend::LoginWithSocialToken(const std::string& accessToken,
                                             std::function<void(const CloudLoginResult&)> result, Fail error) {
  if (accessToken.empty()) {
    Later([error] { error("InvalidParams: the access token is empty"); });
    return;
  }
  // Here the social network's token is its user id.
  Account* account = FindLinked(accessToken);
  // An unknown token makes a new account, which has a linked id but no custom id.
  if (!account) {
    account = &Create();
    account->linked.push_back(accessToken);
    Save();
  }
  current_ = account->id;
  CloudLoginResult login{account->id, "local-" + account->id};
  Later([result, login] { result(login); });
}

void LocalCloudBackend::LinkSocialAccount(const std::string& accessToken, Done result, Fail error) {
  Account* account = Find(current_);
  if (!account) {
    Later([error] { error("NotAuthenticated: no player is logged in"); });
    return;
  }
  Account* owner = FindLinked(accessToken);
  if (accessToken.empty() || (owner && owner != account)) {
    Later([error] { error("LinkedAccountAlreadyClaimed: the social account belongs to another player"); });
    return;
  }
  // Linking an id that this account already has changes nothing and still reports success.
  if (!owner) {
    account->linked.push_back(accessToken);
    Save();
  }
  Later(std::move(result));
}

void LocalCloudBackend::GetPlayerProfile(const std::string& playerId, std::function<void(const CloudProfile&)> result,
                                         Fail error) {
  const Account* account = Find(playerId);
  if (!account) {
    Later([error, playerId] { error("AccountNotFound: " + playerId); });
    return;
  }
  // Copied now, so a change made before the next Poll does not show in this answer. Any player's
  // profile can be asked for, without a log-in.
  CloudProfile profile{account->displayName, account->avatarUrl};
  Later([result, profile] { result(profile); });
}

void LocalCloudBackend::UpdateDisplayName(const std::string& name, Done result, Fail error) {
  Account* account = Find(current_);
  if (!account || name.empty()) {
    std::string report = account ? "InvalidParams: the name is empty" : "NotAuthenticated: no player is logged in";
    Later([error, report] { error(report); });
    return;
  }
  // Kept as given in memory; tabs and line breaks turn into spaces only in the file, and so show
  // up after the next load.
  account->displayName = name;
  Save();
  Later(std::move(result));
}

void LocalCloudBackend::UpdateAvatarUrl(const std::string& url, Done result, Fail error) {
  Account* account = Find(current_);
  if (!account) {
    Later([error] { error("NotAuthenticated: no player is logged in"); });
    return;
  }
  account->avatarUrl = url;
  Save();
  Later(std::move(result));
}

void LocalCloudBackend::UpdateStatistics(const std::vector<CloudStatistic>& statistics, Done result, Fail error) {
  Account* account = Find(current_);
  if (!account) {
    Later([error] { error("NotAuthenticated: no player is logged in"); });
    return;
  }
  for (const CloudStatistic& statistic : statistics) {
    // The first value posted is stored whatever it is. After that, MAP_1 at 900 ignores 700 and
    // takes 1200, while LEVEL at 5 does go down to 3.
    auto [it, added] = account->statistics.emplace(statistic.name, statistic.value);
    if (!added && (statistic.name == kLevel || statistic.value > it->second)) it->second = statistic.value;
  }
  Save();
  Later(std::move(result));
}

std::vector<CloudLeaderboardEntry> LocalCloudBackend::Board(const std::string& statistic) const {
  std::vector<CloudLeaderboardEntry> board;
  for (const Account& account : accounts_) {
    auto it = account.statistics.find(statistic);
    // Accounts that never posted this statistic are left off the board instead of counting as 0.
    if (it == account.statistics.end()) continue;
    CloudLeaderboardEntry entry;
    entry.playerId = account.id;
    entry.displayName = account.displayName;
    entry.value = it->second;
    entry.statistics = account.statistics;
    for (const std::string& id : account.linked) entry.linkedAccounts.push_back({id});
    entry.avatarUrl = account.avatarUrl;
    board.push_back(std::move(entry));
  }
  // Equal values keep the order of accounts_, so an earlier account stays ahead on a tie.
  // Positions count from 0, and tied rows still get different ones.
  std::stable_sort(board.begin(), board.end(),
                   [](const CloudLeaderboardEntry& a, const CloudLeaderboardEntry& b) { return a.value > b.value; });
  for (size_t i = 0; i < board.size(); ++i) board[i].position = static_cast<int32_t>(i);
  return board;
}

void LocalCloudBackend::GetLeaderboard(const std::string& statistic, int32_t start, int32_t count,
                                       std::function<void(const std::vector<CloudLeaderboardEntry>&)> result,
                                       Fail error) {
  if (start < 0 || count <= 0) {
    Later([error] { error("InvalidParams: the range is empty"); });
    return;
  }
  std::vector<CloudLeaderboardEntry> board = Board(statistic);
  // Both ends are clamped to the board: with 15 rows, start 10 and count 10 give rows 10 to 14. A
  // start past the end gives an empty list, not an error.
  const size_t from = std::min(board.size(), static_cast<size_t>(start));
  const size_t to = std::min(board.size(), from + static_cast<size_t>(count));
  std::vector<CloudLeaderboardEntry> rows(board.begin() + static_cast<std::ptrdiff_t>(from),
                                          board.begin() + static_cast<std::ptrdiff_t>(to));
  Later([result, rows = std::move(rows)] { result(rows); });
}

void LocalCloudBackend::GetLeaderboardAroundPlayer(
    const std::string& statistic, int32_t count, std::function<void(const std::vector<CloudLeaderboardEntry>&)> result,
    Fail error) {
  if (!Find(current_) || count <= 0) {
    Later([error] { error("NotAuthenticated: no player is logged in"); });
    return;
  }
  std::vector<CloudLeaderboardEntry> board = Board(statistic);
  auto own = std::find_if(board.begin(), board.end(),
                          [this](const CloudLeaderboardEntry& entry) { return entry.playerId == current_; });
  // A player without the statistic stands below everyone who has it.
  const size_t centre = own == board.end() ? board.size() : static_cast<size_t>(own - board.begin());
  const size_t size = static_cast<size_t>(count);
  // Puts the player in the middle where possible, then slides the window back to fill it at the
  // bottom. With 15 rows, count 5 and the player at 14, from is 12 and to is 15, and the next step
  // moves from to 10. A board shorter than count is returned whole.
  size_t from = centre >= size / 2 ? centre - size / 2 : 0;
  const size_t to = std::min(board.size(), from + size);
  from = to >= size ? std::min(from, to - size) : 0;
  std::vector<CloudLeaderboardEntry> rows(board.begin() + static_cast<std::ptrdiff_t>(from),
                                          board.begin() + static_cast<std::ptrdiff_t>(to));
  Later([result, rows = std::move(rows)] { result(rows); });
}

void LocalCloudBackend::WritePlayerEvent(const std::string& eventName, const std::map<std::string, std::string>& body,
                                         Fail error) {
  // Only a missing log-in is answered; an accepted event is just logged, by its name and number of
  // values.
  if (current_.empty()) {
    Later([error] { error("NotAuthenticated: no player is logged in"); });
    return;
  }
  engine::Log::Info("Local cloud event {} with {} values", eventName, body.size());
}

void LocalCloudBackend::Poll() {
  if (due_.empty()) return;  // most frames: and an empty queue of our own would allocate
  // Only what was asked before this Poll: an answer's own requests are answered at the next one.
  std::deque<std::function<void()>> now;
  // Answers may call back into this object and add to due_, which would invalidate the loop's
  // iterators if it ran over due_ itself.
  now.swap(due_);
  for (auto& answer : now) answer();
}

}  // namespace platform
