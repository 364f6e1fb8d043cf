#pragma once

#include "game/core/time/utc_date.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The store through which all of the player's progress is saved, over the device's preferences (the app's
/// `AppServices::preferences`). Key names and values are hidden: each is Blowfish-enciphered (ECB, big-endian block
/// halves, zero-padded to whole 8-byte blocks) and kept as lower-case hexadecimal text in a string preference whose
/// key is the enciphered name. The cipher's data key is made once per installation and kept, enciphered under the
/// built-in key of `ServicesSettings::cipherKey`, in the plain preference named `kKeyString`.
///
/// Stored values carry no type: read each key with the getter of the type it was written with. Ints and floats are 4
/// bytes little-endian and 4 zero bytes; texts are 7-bit ASCII (anything else becomes "?"); longs and dates are decimal
/// text (dates as their tick count). A plain preference found under a key's own name is taken over into the
/// enciphered form on first read. Setters do not flush: call Save after a batch.
///
/// Process-wide; the state starts over by itself when the app hands over other preferences, or by Reset.
class EncryptedPlayerPrefs {
 public:
  static constexpr std::string_view kKeyString = "6ca07fdf2507a522";

  static void SetInt(std::string_view key, int value);
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float defaultValue = 0);
  /// An empty text is stored as such and reads back as the caller's default.
  static void SetString(std::string_view key, std::string_view value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  /// Decimal text; only unsigned digits read back, so a negative value reads as the default.
  static void SetLong(std::string_view key, int64_t value);
  static int64_t GetLong(std::string_view key, int64_t defaultValue = 0);
  /// The tick count as decimal text. Anything else stored reads as the date with tick count 0.
  static void SetUtcDate(std::string_view key, KVX::Core::UtcDate date);
  static KVX::Core::UtcDate GetUtcDate(std::string_view key);

  /// Whether the enciphered entry exists; a plain preference of that name does not count.
  static bool HasKey(std::string_view key);
  /// Deletes both the plain and the enciphered entry.
  static void DeleteKey(std::string_view key);
  /// Deletes every preference of the application, the data key too: later values are written under a new key.
  static void DeleteAll();
  /// Flushes the device preferences; false (and a logged error) when they could not be written. While a SaveHold
  /// lives it writes nothing and returns true: the holder's own save follows.
  static bool Save();

  /// Defers every Save for as long as it lives (holds nest). The writer of a batch of keys that other components
  /// add to during the batch holds one, then saves once: a flush of theirs in between would commit half of it, as
  /// a car's upgrade without the coins it cost.
  class SaveHold {
   public:
    SaveHold();
    ~SaveHold();
    SaveHold(const SaveHold&) = delete;
    SaveHold& operator=(const SaveHold&) = delete;
  };

  /// Forgets the data key, the enciphered names and the built-in key, which the next operation reads again.
  static void Reset();

  static std::string BytesToHex(std::span<const uint8_t> bytes);
  /// Two characters per byte, either case; an odd last character is ignored. Nothing for any other character.
  static std::optional<std::vector<uint8_t>> HexToBytes(std::string_view hex);
  /// The enciphered name under which `key` is stored; it stays valid until the preferences or the cipher change.
  static const std::string& GetEncodedKey(std::string_view key);
};
