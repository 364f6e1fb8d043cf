/*
 * Keeps typed preferences in memory over an SQLite file that has a backup beside it. Open checks
 * the file, restores a missing one from the backup, sets a damaged one aside and reads the rows
 * into values_. Setters and deleters change values_ and note what changed in changed_ and
 * cleared_; the file stays as it is until Save, which writes those changes in one transaction and
 * then copies the database over the backup. Database helpers hand back a DbError, whose damaged
 * flag lets Open and WriteBackup choose between setting a file aside and reporting the failure.
 */
#include "engine/io/preferences.h"

#include "engine/base/log.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <ctime>
#include <filesystem>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr int kBusyTimeoutMs = 2000;
// The value column has no declared type, so SQLite stores what is bound without converting it.
// ReadValues depends on that: a float 1.0 comes back as a float and the text "12" as text.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

struct Connection {
  Connection() = default;
  Connection(Connection&& other) noexcept : db(std::exchange(other.db, nullptr)) {}
  // Swapping hands the old handle to other, whose destructor closes it; assigning from a temporary
  // thus closes it at once.
  Connection& operator=(Connection&& other) noexcept {
    std::swap(db, other.db);
    return *this;
  }
  ~Connection() { sqlite3_close_v2(db); }
  sqlite3* db = nullptr;
};

// How a database failed: damaged files are set aside, anything else is reported as it is.
struct DbError {
  std::string text;
  bool damaged = false;
  int code = SQLITE_ERROR;
};

// The cause of a failed write in the words a player can act on; empty where the database's own words must do.
std::string_view PlainCause(int code) {
  // Extended codes carry the primary code in their low byte: SQLITE_IOERR_WRITE is 778, and 778 &
  // 0xff is 10, SQLITE_IOERR.
  switch (code & 0xff) {
    case SQLITE_FULL: return "the disk is full";
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN: return "the data folder cannot be written";
    case SQLITE_IOERR: return "the disk failed to write";
    default: return {};
  }
}

bool IsDamage(int code) {
  code &= 0xff;
  return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

// Has to run before another call on this connection replaces the error. The handle is null when
// SQLite had no memory to open one.
DbError ErrorOf(sqlite3* db, std::string_view doing) {
  const int code = db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
  return {fmt::format("{}: {}", doing, db ? sqlite3_errmsg(db) : "out of memory"), IsDamage(code), code};
}

// Runs SQL that returns no rows.
std::optional<DbError> Execute(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return ErrorOf(db, sql);
  return std::nullopt;
}

// Owns one prepared statement. When preparing fails the pointer stays null, so test it before
// stepping; the reason is then still on the connection for ErrorOf.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  explicit operator bool() const { return statement_ != nullptr; }
  sqlite3_stmt* operator*() const { return statement_; }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

using Values = std::map<std::string, std::variant<int, float, std::string>, std::less<>>;

std::variant<Connection, DbError> OpenDatabase(const std::string& path, bool create) {
  Connection connection;
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
  if (sqlite3_open_v2(path.c_str(), &connection.db, flags, nullptr) != SQLITE_OK) {
    return ErrorOf(connection.db, fmt::format("cannot open {}", path));
  }
  sqlite3_busy_timeout(connection.db, kBusyTimeoutMs);
  // A rollback journal with full syncs: a save is whole or absent after a crash or a power cut.
  if (auto error = Execute(connection.db, "PRAGMA synchronous = FULL")) return *error;
  // sqlite3_open_v2 need not read the file, so one that is no database may pass it. The check
  // reads through the database and gives a single row, ok, when it finds nothing wrong.
  Statement check(connection.db, "PRAGMA quick_check");
  if (!check) return ErrorOf(connection.db, path);
  const int step = sqlite3_step(*check);
  if (step != SQLITE_ROW) return ErrorOf(connection.db, path);
  const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(*check, 0));
  if (!verdict || std::string_view(verdict) != "ok") {
    return DbError{fmt::format("{} is damaged: {}", path, verdict ? verdict : "no verdict"), true};
  }
  return connection;
}

// Reads every row. The table is made on first use; on a read-only medium an existing one is just read.
std::optional<DbError> ReadValues(sqlite3* db, Values& values) {
  if (sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
    const int code = sqlite3_extended_errcode(db) & 0xff;
    if (code != SQLITE_READONLY && code != SQLITE_CANTOPEN) return ErrorOf(db, "cannot make the table");
  }
  Statement select(db, "SELECT key, value FROM preferences");
  if (!select) return ErrorOf(db, "cannot read the preferences");
  values.clear();
  int step;
  while ((step = sqlite3_step(*select)) == SQLITE_ROW) {
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(*select, 0)),
                    static_cast<size_t>(sqlite3_column_bytes(*select, 0)));
    switch (sqlite3_column_type(*select, 1)) {
      case SQLITE_INTEGER: values.emplace(std::move(key), sqlite3_column_int(*select, 1)); break;
      case SQLITE_FLOAT: values.emplace(std::move(key), static_cast<float>(sqlite3_column_double(*select, 1))); break;
      case SQLITE_TEXT:
        values.emplace(std::move(key), std::string(reinterpret_cast<const char*>(sqlite3_column_text(*select, 1)),
                                                   static_cast<size_t>(sqlite3_column_bytes(*select, 1))));
        break;
      default: break;  // nothing we write
    }
  }
  // The loop also ends on an error, and rows read up to then stay in values; the callers discard
  // them.
  if (step != SQLITE_DONE) return ErrorOf(db, "cannot read the preferences");
  return std::nullopt;
}

// Copies one whole database over another in a single transaction of the destination.
std::optional<DbError> CopyDatabase(sqlite3* from, sqlite3* to, std::string_view doing) {
  sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
  if (!backup) return ErrorOf(to, doing);
  // A page count of -1 copies all pages in one step. The error is read after finishing, since that
  // call releases the backup and leaves the outcome on the destination connection.
  const int step = sqlite3_backup_step(backup, -1);
  sqlite3_backup_finish(backup);
  if (step != SQLITE_DONE) return ErrorOf(to, doing);
  return std::nullopt;
}

std::string DateStamp();
void SetAside(const std::string& path);

// Overwrites the backup with a copy of the database. The copy is one transaction of the backup file, so a crash
// midway leaves the previous backup. A damaged backup is set aside first, like any damaged file.
std::optional<DbError> WriteBackup(sqlite3* from, const std::string& path) {
  std::optional<DbError> error;
  // The second try is for a damaged backup: the first sets it aside, and the second makes a new
  // file under the same name. Other errors return at once.
  for (int attempt = 0; attempt < 2; ++attempt) {
    Connection to;
    if (sqlite3_open_v2(path.c_str(), &to.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
      return ErrorOf(to.db, fmt::format("cannot open {}", path));
    }
    error = Execute(to.db, "PRAGMA synchronous = FULL");
    if (!error) error = CopyDatabase(from, to.db, fmt::format("cannot write {}", path));
    if (!error || !error->damaged) return error;
    // The old handle is closed before the file is renamed, so SQLite does not go on working on a
    // file that has moved.
    to = Connection();
    SetAside(path);
  }
  return error;
}

std::string DateStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

// Renames a damaged file, and any journal of it, out of the way under a dated name that no earlier one has.
void SetAside(const std::string& path) {
  std::string target = fmt::format("{}.damaged-{}", path, DateStamp());
  for (int n = 2; fs::exists(target); ++n) target = fmt::format("{}.damaged-{}-{}", path, DateStamp(), n);
  std::error_code error;
  fs::rename(path, target, error);
  if (error) {
    Log::Error("preferences: cannot set the damaged {} aside: {}", path, error.message());
    return;
  }
  // SQLite finds a journal by the database's name, so one left behind could be replayed into the
  // new file made at this path. Having none is no failure, so this error goes unreported.
  fs::rename(path + "-journal", target + "-journal", error);
  Log::Warning("preferences: {} was damaged and is kept as {}", path, target);
}

// A usable copy of the backup, or nothing (a damaged backup is set aside too).
std::optional<Connection> OpenBackup(const std::string& backupPath) {
  if (!fs::exists(backupPath)) return std::nullopt;
  auto opened = OpenDatabase(backupPath, false);
  if (auto* connection = std::get_if<Connection>(&opened)) {
    Values probe;
    if (!ReadValues(connection->db, probe)) return std::move(*connection);
  }
  SetAside(backupPath);
  return std::nullopt;
}

Preferences::SaveObserver& Observer() {
  static Preferences::SaveObserver observer;
  return observer;
}

void Tell(Preferences::SaveEvent event, uint64_t digest) {
  if (const auto& observer = Observer()) observer(event, digest);
}

// FNV-1a over the bytes of each entry; the type's tag keeps an int and a text of the same bytes apart.
struct Fnv {
  uint64_t hash = 0xcbf29ce484222325ull;
  void Add(const void* data, size_t size) {
    for (const auto* byte = static_cast<const unsigned char*>(data); size > 0; --size, ++byte) {
      hash = (hash ^ *byte) * 0x100000001b3ull;
    }
  }
  void Add(std::string_view text) {
    // The length goes in first and marks where a text ends, so bytes cannot shift between a key
    // and what follows it and still feed the same sequence.
    const uint64_t size = text.size();
    Add(&size, sizeof size);
    Add(text.data(), text.size());
  }
};

}  // namespace

void Preferences::SetSaveObserver(SaveObserver observer) { Observer() = std::move(observer); }

uint64_t Preferences::Digest() const {
  Fnv fnv;
  // The map is sorted by key, so the digest does not depend on the order in which values were set.
  for (const auto& [key, value] : values_) {
    fnv.Add(key);
    // The tag is the position in Value: 0 int, 1 float, 2 string. Reordering those types would
    // change the digests of unchanged preferences.
    const auto tag = static_cast<unsigned char>(value.index());
    fnv.Add(&tag, 1);
    if (const int* number = std::get_if<int>(&value)) fnv.Add(number, sizeof *number);
    if (const float* number = std::get_if<float>(&value)) fnv.Add(number, sizeof *number);
    if (const std::string* text = std::get_if<std::string>(&value)) fnv.Add(*text);
  }
  return fnv.hash;
}

// Defined here so that the header need not know SQLite. The destructor and moves are defaulted
// below for the same reason: unique_ptr needs the complete type to delete it.
struct Preferences::Database {
  Connection connection;
};

Preferences::Preferences(std::string path, std::unique_ptr<Database> database)
    : path_(std::move(path)), database_(std::move(database)) {}
Preferences::~Preferences() = default;
Preferences::Preferences(Preferences&&) noexcept = default;
Preferences& Preferences::operator=(Preferences&&) noexcept = default;

Result<Preferences> Preferences::Open(std::string path) {
  const fs::path parent = fs::path(path).parent_path();
  std::error_code ignored;
  if (!parent.empty()) fs::create_directories(parent, ignored);
  const std::string backupPath = path + ".backup";

  // Damage found on the way sets the file aside and starts again from the backup: at most twice round.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!fs::exists(path)) {
      // A lost file comes back from its backup, if there is a good one.
      if (std::optional<Connection> backup = OpenBackup(backupPath)) {
        auto created = OpenDatabase(path, true);
        if (auto* connection = std::get_if<Connection>(&created)) {
          if (auto error = CopyDatabase(backup->db, connection->db, "cannot restore the backup")) {
            Log::Error("preferences: {}", error->text);
          } else {
            Log::Warning("preferences: {} restored from its backup", path);
          }
        }
      }
    }
    auto opened = OpenDatabase(path, true);
    std::optional<DbError> error;
    if (auto* connection = std::get_if<Connection>(&opened)) {
      // After a failed read this object is destroyed at the end of the block, which closes the
      // database before SetAside renames the file.
      Preferences preferences(path, std::make_unique<Database>(Database{std::move(*connection)}));
      error = ReadValues(preferences.database_->connection.db, preferences.values_);
      if (!error) {
        Tell(SaveEvent::Opened, preferences.Digest());
        return preferences;
      }
    } else {
      error = std::get<DbError>(opened);
    }
    if (!error->damaged) return Result<Preferences>::Failure("preferences: " + error->text);
    Log::Warning("preferences: {}", error->text);
    SetAside(path);
  }
  return Result<Preferences>::Failure(fmt::format("preferences: {} stays damaged after setting it aside", path));
}

// There is no conversion between types: a key set with SetFloat gives the fallback here.
int Preferences::GetInt(std::string_view key, int fallback) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return fallback;
  const int* value = std::get_if<int>(&found->second);
  return value ? *value : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return fallback;
  const float* value = std::get_if<float>(&found->second);
  return value ? *value : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return std::string(fallback);
  const std::string* value = std::get_if<std::string>(&found->second);
  return value ? *value : std::string(fallback);
}

void Preferences::SetInt(std::string_view key, int value) { Set(key, value); }
void Preferences::SetFloat(std::string_view key, float value) { Set(key, value); }
void Preferences::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void Preferences::Set(std::string_view key, Value value) {
  values_.insert_or_assign(std::string(key), std::move(value));
  // Just the key is noted; Save looks up the value. Setting a key to 1, then 2, then 3 writes one
  // row, with 3.
  changed_.emplace(key);
}

bool Preferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::DeleteKey(std::string_view key) {
  const auto found = values_.find(key);
  if (found == values_.end()) return;
  values_.erase(found);
  changed_.emplace(key);
}

void Preferences::DeleteAll() {
  values_.clear();
  // Earlier changes no longer matter, because Save empties the table first; keys set after this
  // are noted afresh and written after that.
  changed_.clear();
  cleared_ = true;
}

Status Preferences::Save() {
  if (!HasUnsavedChanges()) return {};
  sqlite3* db = database_->connection.db;
  const uint64_t digest = Digest();
  Tell(SaveEvent::Saving, digest);
  const auto fail = [&](const DbError& error) {
    // Autocommit is on when no transaction is open: BEGIN failed, or SQLite has rolled back by
    // itself, as it may on a full disk. A ROLLBACK would then be an error.
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    Tell(SaveEvent::Failed, digest);
    const std::string_view cause = PlainCause(error.code);
    // With a known cause the database's own words follow in brackets: the disk is full (COMMIT:
    // database or disk is full). Otherwise they stand alone.
    return Status::Failure(fmt::format(
        "preferences: cannot save {}: {}{}{}; the last save is kept, and these changes are tried again at the next",
        path_, cause, cause.empty() ? "" : " (", error.text + (cause.empty() ? "" : ")")));
  };
  // IMMEDIATE takes the write lock now, waiting up to the busy timeout, so a competing writer
  // shows before anything is changed.
  if (auto error = Execute(db, "BEGIN IMMEDIATE")) return fail(*error);
  if (cleared_) {
    // Must come before the loop, or it would wipe the keys set since DeleteAll.
    if (auto error = Execute(db, "DELETE FROM preferences")) return fail(*error);
  }
  Statement upsert(db, "INSERT OR REPLACE INTO preferences (key, value) VALUES (?1, ?2)");
  Statement remove(db, "DELETE FROM preferences WHERE key = ?1");
  if (!upsert || !remove) return fail(ErrorOf(db, "cannot prepare the save"));
  for (const std::string& key : changed_) {
    const auto found = values_.find(key);
    sqlite3_stmt* statement = found == values_.end() ? *remove : *upsert;
    sqlite3_reset(statement);
    // SQLITE_STATIC means SQLite keeps the pointer instead of copying, so changed_ and values_
    // must not change between bind and step.
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (found != values_.end()) {
      const Value& value = found->second;
      if (const int* number = std::get_if<int>(&value)) sqlite3_bind_int(statement, 2, *number);
      if (const float* number = std::get_if<float>(&value)) sqlite3_bind_double(statement, 2, *number);
      if (const std::string* text = std::get_if<std::string>(&value)) {
        sqlite3_bind_text(statement, 2, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
      }
    }
    if (sqlite3_step(statement) != SQLITE_DONE) return fail(ErrorOf(db, fmt::format("cannot write \"{}\"", key)));
  }
  if (auto error = Execute(db, "COMMIT")) return fail(*error);
  // Cleared after the commit and not before, so a failure on the way keeps the changes pending.
  changed_.clear();
  cleared_ = false;
  Tell(SaveEvent::Saved, digest);

  // The save itself is done; a backup that cannot be written only leaves the previous backup in place.
  if (auto error = WriteBackup(db, BackupPath())) Log::Warning("preferences: {}", error->text);
  return {};
}

Status Preferences::Reload() {
  // Read into a local map first, so a failed read leaves both the values and the pending changes
  // as they were.
  Values values;
  if (auto error = ReadValues(database_->connection.db, values)) {
    return Status::Failure("preferences: cannot reload: " + error->text);
  }
  values_ = std::move(values);
  changed_.clear();
  cleared_ = false;
  return {};
}

}  // namespace engine
