#include "game/core/prefs/encrypted_player_prefs.h"

#include "engine/base/log.h"
#include "engine/io/blowfish.h"
#include "engine/io/preferences.h"
#include "game/core/app/app_services.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <random>
#include <unordered_map>

namespace {

constexpr std::string_view kDefaultCipherKey = "C1E94A7F30D2B685";
constexpr size_t kBlock = engine::Blowfish::kBlockBytes;

struct Store {
  engine::Preferences* preferences = nullptr;  // the ones the state below belongs to
  std::optional<engine::Blowfish> forKey;
  std::optional<engine::Blowfish> forData;
  // Looked up by a view of the key, so that reading a stored value in a steady frame allocates nothing.
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>> encodedKeys;
};

Store& State() {
  static Store store;
  return store;
}

/// SaveHolds alive now; apart from the store's state, which starts over with other preferences.
int& Holds() {
  static int holds = 0;
  return holds;
}

/// The device preferences, after dropping any state made for other ones. Null (and an error, once) when absent.
engine::Preferences* Preferences() {
  Store& store = State();
  engine::Preferences* current = GetAppServices().preferences;
  if (current != store.preferences) {
    EncryptedPlayerPrefs::Reset();
    store.preferences = current;
    if (!current) engine::Log::Error("EncryptedPlayerPrefs: no device preferences; nothing is stored");
  }
  return current;
}

std::optional<std::array<uint8_t, 8>> ParseKey(std::string_view hex) {
  if (hex.size() != 16) return std::nullopt;
  std::optional<std::vector<uint8_t>> bytes = EncryptedPlayerPrefs::HexToBytes(hex);
  if (!bytes) return std::nullopt;
  std::array<uint8_t, 8> key{};
  std::copy(bytes->begin(), bytes->end(), key.begin());
  return key;
}

const engine::Blowfish& CipherForKey() {
  Store& store = State();
  if (!store.forKey) {
    std::optional<std::array<uint8_t, 8>> key = ParseKey(GetServicesSettings().cipherKey);
    if (!key) {
      // The setting is a secret: say what is wrong with it, never what it is.
      engine::Log::Error(
          "EncryptedPlayerPrefs: the cipher key setting is not 16 hexadecimal digits; the default serves");
      key = ParseKey(kDefaultCipherKey);
    }
    store.forKey.emplace(engine::Blowfish::Create(*key).Value());
  }
  return *store.forKey;
}

std::vector<uint8_t> Encipher(const engine::Blowfish& cipher, std::vector<uint8_t> plain) {
  plain.resize((plain.size() + kBlock - 1) / kBlock * kBlock, 0);
  engine::Result<std::vector<uint8_t>> sealed = cipher.EncryptEcb(plain);
  return sealed ? std::move(*sealed) : std::vector<uint8_t>();
}

std::optional<std::vector<uint8_t>> Decipher(const engine::Blowfish& cipher, std::string_view hex) {
  std::optional<std::vector<uint8_t>> bytes = EncryptedPlayerPrefs::HexToBytes(hex);
  if (!bytes || bytes->size() % kBlock != 0) return std::nullopt;
  engine::Result<std::vector<uint8_t>> opened = cipher.DecryptEcb(*bytes);
  if (!opened) return std::nullopt;
  return std::move(*opened);
}

/// 7-bit ASCII of a UTF-8 text: every other character becomes one "?" (two for those beyond 16 bits, as a UTF-16
/// text would give).
std::vector<uint8_t> AsciiBytes(std::string_view text) {
  std::vector<uint8_t> out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<uint8_t>(text[i]);
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    const size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
    out.insert(out.end(), length == 4 ? 2 : 1, '?');
    size_t consumed = 1;
    while (consumed < length && i + consumed < text.size() &&
           (static_cast<uint8_t>(text[i + consumed]) & 0xc0) == 0x80) {
      ++consumed;
    }
    i += consumed;
  }
  return out;
}

/// The store's data cipher, made or read on first use.
const engine::Blowfish* CipherForData() {
  Store& store = State();
  engine::Preferences* preferences = Preferences();
  if (!preferences) return nullptr;
  if (store.forData) return &*store.forData;
  std::string sealed = preferences->GetString(EncryptedPlayerPrefs::kKeyString, "");
  std::optional<std::vector<uint8_t>> key;
  if (!sealed.empty()) {
    key = Decipher(CipherForKey(), sealed.substr(0, std::min<size_t>(sealed.size(), 2 * kBlock)));
    if (!key || key->size() != kBlock) {
      engine::Log::Warning("EncryptedPlayerPrefs: the stored data key is damaged; a new one is made");
      key.reset();
    }
  }
  if (!key) {
    std::vector<uint8_t> fresh(kBlock);
    std::random_device source;
    for (uint8_t& byte : fresh) byte = static_cast<uint8_t>(source());
    preferences->SetString(EncryptedPlayerPrefs::kKeyString,
                           EncryptedPlayerPrefs::BytesToHex(Encipher(CipherForKey(), fresh)));
    key = std::move(fresh);
  }
  store.forData.emplace(engine::Blowfish::Create(*key).Value());
  return &*store.forData;
}

std::vector<uint8_t> FourBytes(uint32_t bits) {
  return {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits >> 16),
          static_cast<uint8_t>(bits >> 24)};
}

void StoreBytes(std::string_view key, std::vector<uint8_t> plain) {
  engine::Preferences* preferences = Preferences();
  const engine::Blowfish* cipher = CipherForData();
  if (!preferences || !cipher) return;
  const std::string& name = EncryptedPlayerPrefs::GetEncodedKey(key);
  preferences->DeleteKey(key);
  preferences->SetString(name, EncryptedPlayerPrefs::BytesToHex(Encipher(*cipher, std::move(plain))));
}

enum class Found { Stored, Empty, Absent };

/// The deciphered bytes stored under the key's enciphered name. Empty stored text or text that deciphers to
/// nothing sensible reads as Empty: the caller's default.
Found ReadStored(std::string_view key, std::vector<uint8_t>& out) {
  engine::Preferences* preferences = Preferences();
  const engine::Blowfish* cipher = CipherForData();
  if (!preferences || !cipher) return Found::Absent;
  const std::string& name = EncryptedPlayerPrefs::GetEncodedKey(key);
  if (!preferences->HasKey(name)) return Found::Absent;
  const std::string text = preferences->GetString(name, "");
  if (text.empty()) return Found::Empty;
  std::optional<std::vector<uint8_t>> plain = Decipher(*cipher, text);
  if (!plain) return Found::Empty;
  out = std::move(*plain);
  return Found::Stored;
}

/// An int or a float: the enciphered entry, or the plain preference taken over, or the default.
template <class V, class ReadPlain>
V GetFour(std::string_view key, V defaultValue, ReadPlain readPlain) {
  std::vector<uint8_t> bytes;
  switch (ReadStored(key, bytes)) {
    case Found::Stored: {
      if (bytes.size() < 4) return defaultValue;
      const uint32_t bits = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
      return std::bit_cast<V>(bits);
    }
    case Found::Empty: return defaultValue;
    case Found::Absent: break;
  }
  engine::Preferences* preferences = Preferences();
  if (!preferences || !preferences->HasKey(key)) return defaultValue;
  const V value = readPlain(*preferences);
  StoreBytes(key, FourBytes(std::bit_cast<uint32_t>(value)));
  return value;
}

std::optional<int64_t> ParseDigits(std::string_view text) {
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

void EncryptedPlayerPrefs::Reset() {
  Store& store = State();
  // As a new process finds it: bound to no preferences yet, so that going without any is not news.
  store.preferences = nullptr;
  store.forKey.reset();
  store.forData.reset();
  store.encodedKeys.clear();
}

std::string EncryptedPlayerPrefs::BytesToHex(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (uint8_t byte : bytes) {
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 15]);
  }
  return hex;
}

std::optional<std::vector<uint8_t>> EncryptedPlayerPrefs::HexToBytes(std::string_view hex) {
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::vector<uint8_t> bytes;
  bytes.reserve(hex.size() / 2);
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    const int high = digit(hex[i]);
    const int low = digit(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<uint8_t>(high << 4 | low));
  }
  return bytes;
}

const std::string& EncryptedPlayerPrefs::GetEncodedKey(std::string_view key) {
  static const std::string kNone;
  Store& store = State();
  Preferences();  // drops names made under other preferences
  if (auto found = store.encodedKeys.find(key); found != store.encodedKeys.end()) return found->second;
  const engine::Blowfish* cipher = CipherForData();
  if (!cipher) return kNone;
  return store.encodedKeys.emplace(std::string(key), BytesToHex(Encipher(*cipher, AsciiBytes(key)))).first->second;
}

void EncryptedPlayerPrefs::SetInt(std::string_view key, int value) {
  StoreBytes(key, FourBytes(static_cast<uint32_t>(value)));
}

int EncryptedPlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  return GetFour<int>(key, defaultValue,
                      [&](engine::Preferences& preferences) { return preferences.GetInt(key, defaultValue); });
}

void EncryptedPlayerPrefs::SetFloat(std::string_view key, float value) {
  StoreBytes(key, FourBytes(std::bit_cast<uint32_t>(value)));
}

float EncryptedPlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  return GetFour<float>(key, defaultValue,
                        [&](engine::Preferences& preferences) { return preferences.GetFloat(key, defaultValue); });
}

void EncryptedPlayerPrefs::SetString(std::string_view key, std::string_view value) {
  StoreBytes(key, AsciiBytes(value));
}

std::string EncryptedPlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  std::vector<uint8_t> bytes;
  switch (ReadStored(key, bytes)) {
    case Found::Stored: {
      std::string text;
      text.reserve(bytes.size());
      for (uint8_t byte : bytes) {
        if (byte != 0) text.push_back(byte > 127 ? '?' : static_cast<char>(byte));
      }
      return text;
    }
    case Found::Empty: return std::string(defaultValue);
    case Found::Absent: break;
  }
  engine::Preferences* preferences = Preferences();
  if (!preferences || !preferences->HasKey(key)) return std::string(defaultValue);
  std::string value = preferences->GetString(key, defaultValue);
  SetString(key, value);
  return value;
}

void EncryptedPlayerPrefs::SetLong(std::string_view key, int64_t value) { SetString(key, std::to_string(value)); }

int64_t EncryptedPlayerPrefs::GetLong(std::string_view key, int64_t defaultValue) {
  return ParseDigits(GetString(key, "")).value_or(defaultValue);
}

void EncryptedPlayerPrefs::SetUtcDate(std::string_view key, KVX::Core::UtcDate date) {
  SetString(key, std::to_string(date.ticks));
}

KVX::Core::UtcDate EncryptedPlayerPrefs::GetUtcDate(std::string_view key) {
  const std::optional<int64_t> ticks = ParseDigits(GetString(key, ""));
  if (!ticks || *ticks > KVX::Core::UtcDate::kMaxTicks) return {};
  return {*ticks};
}

bool EncryptedPlayerPrefs::HasKey(std::string_view key) {
  engine::Preferences* preferences = Preferences();
  return preferences && CipherForData() && preferences->HasKey(GetEncodedKey(key));
}

void EncryptedPlayerPrefs::DeleteKey(std::string_view key) {
  engine::Preferences* preferences = Preferences();
  if (!preferences || !CipherForData()) return;
  preferences->DeleteKey(key);
  preferences->DeleteKey(GetEncodedKey(key));
}

void EncryptedPlayerPrefs::DeleteAll() {
  engine::Preferences* preferences = Preferences();
  Store& store = State();
  store.encodedKeys.clear();
  store.forData.reset();
  if (preferences) preferences->DeleteAll();
}

EncryptedPlayerPrefs::SaveHold::SaveHold() { ++Holds(); }
EncryptedPlayerPrefs::SaveHold::~SaveHold() { --Holds(); }

bool EncryptedPlayerPrefs::Save() {
  if (Holds() > 0) return true;
  engine::Preferences* preferences = Preferences();
  if (!preferences) return false;
  const engine::Status saved = preferences->Save();
  if (!saved) engine::Log::Error("EncryptedPlayerPrefs::Save: {}", saved.Error());
  return static_cast<bool>(saved);
}
