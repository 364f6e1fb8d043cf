#pragma once

#include "engine/base/result.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

/// Typed values by key (int, float, string), kept in memory and written to a database file by Save.
///
/// A save is one transaction: a process killed at any moment leaves either the previous save or the new one. A save
/// that cannot be written (full disk, read-only folder) is reported and leaves the last good one whole; the changes
/// stay pending for the next try. After each good save a backup copy is written beside the file. On opening, a
/// damaged file is renamed aside with the date ("preferences.db.damaged-20270131-120000"), never deleted, and the
/// backup is used in its place.
class Preferences {
 public:
  /// Opens the file, creating it and its folder when missing. Fails only when the file can neither be read nor made.
  static Result<Preferences> Open(std::string path);

  ~Preferences();
  Preferences(Preferences&&) noexcept;
  Preferences& operator=(Preferences&&) noexcept;

  /// The stored value, or the fallback when the key is absent or holds another type.
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;

  /// Setting a key replaces its value and its type.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  /// Writes every change since the last good save in one transaction, then refreshes the backup.
  Status Save();
  bool HasUnsavedChanges() const { return cleared_ || !changed_.empty(); }
  /// Drops unsaved changes and reads the file again.
  Status Reload();

  /// A digest of every key with its type and value, as held now (after a good save, as the file holds them).
  uint64_t Digest() const;

  /// What a save is doing, for whoever watches the file's history (a crash test logs each step).
  enum class SaveEvent { Opened, Saving, Saved, Failed };
  /// Told with the digest of the values: once a file is opened and read, and at each save before its transaction
  /// begins (the values it is about to write), after its commit, and when it fails. Process-wide; none by default.
  using SaveObserver = std::function<void(SaveEvent event, uint64_t digest)>;
  static void SetSaveObserver(SaveObserver observer);

  const std::string& Path() const { return path_; }
  std::string BackupPath() const { return path_ + ".backup"; }

 private:
  using Value = std::variant<int, float, std::string>;
  struct Database;
  Preferences(std::string path, std::unique_ptr<Database> database);
  void Set(std::string_view key, Value value);

  std::string path_;
  std::unique_ptr<Database> database_;
  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string, std::less<>> changed_;  // keys set or deleted since the last good save
  bool cleared_ = false;                        // DeleteAll since the last good save
};

}  // namespace engine
