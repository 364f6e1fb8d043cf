/*
 * Checks a preference store that enciphers both names and values, comparing it with a second
 * Blowfish and reading it back across restarts. TestServices supplies the plain storage
 * underneath: tests write through Prefs and look at the raw entries in services.preferences, or
 * the other way round. Names and values are enciphered under a data key, which is itself stored
 * under kKeyString, enciphered with the cipherKey setting. A change to either key therefore
 * changes the names under which entries are looked up.
 */
#include "game/core/prefs/encrypted_player_prefs.h"

#include "engine/base/log.h"
#include "engine/io/text_encoding.h"
#include "game/core/app/test_services.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <fstream>

namespace {

using torvane::testing::TestServices;
using Prefs = EncryptedPlayerPrefs;

// Builds the block in which a 32-bit value is enciphered: its four bytes, lowest first, then four
// zero bytes to fill Blowfish's eight. -1234 is 0xFFFFFB2E and becomes 2e fb ff ff 00 00 00 00, so
// the upper half is zero and not sign-extended.
std::vector<uint8_t> LittleEndian(uint32_t bits) {
  return {static_cast<uint8_t>(bits),
          static_cast<uint8_t>(bits >> 8),
          static_cast<uint8_t>(bits >> 16),
          static_cast<uint8_t>(bits >> 24),
          0,
          0,
          0,
          0};
}

// Fills text with zero bytes up to a multiple of eight. A length that is already a multiple gets
// no extra block: 8 stays 8, while 9 gives (9 + 7) / 8 * 8 = 16.
std::vector<uint8_t> Padded(std::string_view text) {
  std::vector<uint8_t> bytes(text.begin(), text.end());
  bytes.resize((bytes.size() + 7) / 8 * 8, 0);
  return bytes;
}

/// Blowfish-ECB by the system's openssl, or nothing when it cannot (not installed, no legacy provider). Its command
/// line stretches every key to 16 bytes with zeros, which changes the key schedule; an 8-byte key written twice
/// gives the schedule of the 8-byte key.
std::optional<std::vector<uint8_t>> Openssl(std::string_view keyHex, const std::vector<uint8_t>& input, bool decrypt) {
  // The process id keeps test processes that run side by side from overwriting each other's files.
  const std::filesystem::path in = std::filesystem::temp_directory_path() / fmt::format("bf-in-{}", getpid());
  const std::filesystem::path out = std::filesystem::temp_directory_path() / fmt::format("bf-out-{}", getpid());
  // The unnamed stream is closed at the end of this statement, so the bytes are written out before
  // openssl opens the file.
  std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(input.data()), input.size());
  // With -nopad the output is as long as the input, which therefore has to be whole blocks of
  // eight bytes. Error output is thrown away, so a failure shows only in the exit status.
  const std::string command = fmt::format(
      "openssl enc -bf-ecb {} -provider legacy -provider default -nopad -K {}{} -in '{}' -out '{}' "
      "2>/dev/null",
      decrypt ? "-d" : "", keyHex, keyHex, in.string(), out.string());
  const bool ran = std::system(command.c_str()) == 0;
  std::ifstream result(out, std::ios::binary);
  // The extra parentheses round the first iterator keep this line from being parsed as a function
  // declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(result)), std::istreambuf_iterator<char>());
  // Both files go before the outcome is judged, so a failed run leaves none behind either.
  std::filesystem::remove(in);
  std::filesystem::remove(out);
  if (!ran) return std::nullopt;
  return bytes;
}

// Empty text passes as well, which is why the callers also check the length.
bool IsLowerHex(std::string_view text) { return text.find_first_not_of("0123456789abcdef") == std::string_view::npos; }

TEST(EncryptedPlayerPrefs, StoresNamesAndValuesAsAnotherBlowfishComputesThem) {
  // Enciphering one block finds out whether openssl can do Blowfish here. If not, there is nothing
  // to compare with and the test is skipped.
  if (!Openssl("0011223344556677", std::vector<uint8_t>(8, 0), false)) GTEST_SKIP() << "no openssl with Blowfish";
  TestServices services;
  Prefs::SetInt("coins", -1234);
  Prefs::SetFloat("speed", 2.5f);
  Prefs::SetString("exactly8", "12345678");
  Prefs::SetString("nine_char", "123456789");
  ASSERT_TRUE(Prefs::Save());

  // The data key is kept enciphered under the built-in key.
  const std::string sealedKey = services.preferences->GetString(Prefs::kKeyString);
  // The data key is a single block of eight bytes, hence 16 hex digits.
  ASSERT_EQ(sealedKey.size(), 16u);
  EXPECT_TRUE(IsLowerHex(sealedKey));
  // Opened through openssl, so the expected names and values below do not depend on the cipher
  // under test.
  const std::optional<std::vector<uint8_t>> dataKey =
      Openssl("c1e94a7f30d2b685", Prefs::HexToBytes(sealedKey).value(), true);
  ASSERT_TRUE(dataKey && dataKey->size() == 8);
  const std::string dataKeyHex = Prefs::BytesToHex(*dataKey);

  // Eight bytes fill one block and give 16 digits. "nine_char" has nine bytes both as a name and
  // as a value, so each takes two blocks and 32 digits.
  const struct {
    const char* key;
    std::vector<uint8_t> plain;
    size_t nameDigits;
    size_t valueDigits;
  } cases[] = {
      {"coins", LittleEndian(static_cast<uint32_t>(-1234)), 16, 16},
      {"speed", LittleEndian(std::bit_cast<uint32_t>(2.5f)), 16, 16},
      {"exactly8", Padded("12345678"), 16, 16},
      {"nine_char", Padded("123456789"), 32, 32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // ECB has no random start value, so under one data key a name gives the same digits each time.
    // That is what lets an entry be found again by its name.
    const std::string name = Prefs::BytesToHex(Openssl(dataKeyHex, Padded(c.key), false).value());
    EXPECT_EQ(name.size(), c.nameDigits);
    ASSERT_TRUE(services.preferences->HasKey(name));
    const std::string stored = services.preferences->GetString(name);
    EXPECT_EQ(stored, Prefs::BytesToHex(Openssl(dataKeyHex, c.plain, false).value()));
    EXPECT_EQ(stored.size(), c.valueDigits);
    EXPECT_TRUE(IsLowerHex(stored));
    EXPECT_FALSE(services.preferences->HasKey(c.key)) << "no plain copy";
  }
}

TEST(EncryptedPlayerPrefs, ReadsBackEveryKindAfterARestart) {
  TestServices services;
  Prefs::SetInt("i", -7);
  Prefs::SetFloat("f", 0.125f);
  Prefs::SetString("s", "Zoë|x");
  // The length of 3 keeps the zero byte in the string. On reading it is dropped as the padding is,
  // so the text comes back as "ab" and is not cut off at "a".
  Prefs::SetString("nul", std::string("a\0b", 3));
  // An entry is stored, so HasKey is true below, yet GetString treats the empty text like an
  // absent one and gives the caller's default.
  Prefs::SetString("empty", "");
  Prefs::SetLong("l", 9'000'000'000);
  // Negative longs do not read back: GetLong gives the caller's 42 instead of -5. SetInt, by
  // contrast, keeps its sign.
  Prefs::SetLong("negative", -5);
  Prefs::SetUtcDate("d", KVX::Core::UtcDate{638'000'000'000'000'123});
  services.Restart();

  EXPECT_EQ(Prefs::GetInt("i", 1), -7);
  EXPECT_EQ(Prefs::GetFloat("f", 1), 0.125f);
  EXPECT_EQ(Prefs::GetString("s", "-"), "Zo?|x") << "one ? per character outside ASCII";
  EXPECT_EQ(Prefs::GetString("nul", "-"), "ab");
  EXPECT_EQ(Prefs::GetString("empty", "default"), "default");
  EXPECT_EQ(Prefs::GetLong("l", 1), 9'000'000'000);
  EXPECT_EQ(Prefs::GetLong("negative", 42), 42);
  EXPECT_EQ(Prefs::GetUtcDate("d").ticks, 638'000'000'000'000'123);
  // GetUtcDate takes no default, so a caller sees an absent date as ticks 0.
  EXPECT_EQ(Prefs::GetUtcDate("missing").ticks, 0);
  EXPECT_EQ(Prefs::GetInt("missing", 3), 3);
  EXPECT_TRUE(Prefs::HasKey("empty"));
  EXPECT_FALSE(Prefs::HasKey("missing"));
}

TEST(EncryptedPlayerPrefs, TakesOverPlainPreferencesOnFirstRead) {
  TestServices services;
  engine::Preferences& plain = *services.preferences;
  plain.SetInt("lives", 3);
  plain.SetFloat("volume", 0.5f);
  plain.SetString("nick", "bob");
  plain.SetInt("shadowed", 9);
  EXPECT_FALSE(Prefs::HasKey("lives")) << "a plain preference does not count";

  // The first read through Prefs finds no enciphered entry, takes the plain value, stores it
  // enciphered and deletes the plain one, as the loop below checks.
  EXPECT_EQ(Prefs::GetInt("lives", 0), 3);
  EXPECT_EQ(Prefs::GetFloat("volume", 0), 0.5f);
  EXPECT_EQ(Prefs::GetString("nick", ""), "bob");
  for (const char* key : {"lives", "volume", "nick"}) {
    EXPECT_FALSE(plain.HasKey(key)) << key;
    EXPECT_TRUE(Prefs::HasKey(key)) << key;
  }
  // The restart must bring back this 4 and not the 3 that was taken over.
  Prefs::SetInt("lives", 4);
  services.Restart();
  EXPECT_EQ(Prefs::GetInt("lives", 0), 4);
  EXPECT_EQ(Prefs::GetString("nick", ""), "bob");

  // Empty stored text wins over a plain value of the same name, which then stays where it is.
  services.preferences->SetString(Prefs::GetEncodedKey("shadowed"), "");
  EXPECT_EQ(Prefs::GetInt("shadowed", -1), -1);
  EXPECT_TRUE(services.preferences->HasKey("shadowed"));
}

TEST(EncryptedPlayerPrefs, DeletesBothFormsAndStartsOverWithANewKeyAfterDeleteAll) {
  TestServices services;
  services.preferences->SetInt("k", 1);
  Prefs::SetInt("k", 2);
  // Written again so that a plain entry surely stands beside the enciphered one when DeleteKey
  // runs, whatever SetInt did with the first.
  services.preferences->SetInt("k", 1);
  Prefs::DeleteKey("k");
  EXPECT_FALSE(services.preferences->HasKey("k"));
  EXPECT_FALSE(Prefs::HasKey("k"));

  Prefs::SetInt("k", 5);
  const std::string oldKey = services.preferences->GetString(Prefs::kKeyString);
  const std::string oldName = Prefs::GetEncodedKey("k");
  Prefs::DeleteAll();
  // Checked before Prefs is used again, since the next use may create and store a new data key.
  EXPECT_FALSE(services.preferences->HasKey(Prefs::kKeyString));
  EXPECT_EQ(Prefs::GetInt("k", -1), -1);
  EXPECT_NE(services.preferences->GetString(Prefs::kKeyString), oldKey);
  EXPECT_NE(Prefs::GetEncodedKey("k"), oldName);
}

TEST(EncryptedPlayerPrefs, DamagedStoredTextReadsAsTheDefault) {
  TestServices services;
  // One byte, less than a block; a block's length with two characters that are not hex; 19 digits,
  // an odd count; and 16 characters of plain words. The second and fourth have a valid length, so
  // only a look at the characters can refuse them.
  const char* damaged[] = {"ab", "zz00112233445566", "0011223344556677889", "not hex at all!!"};
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    services.preferences->SetString(Prefs::GetEncodedKey("k"), text);
    EXPECT_EQ(Prefs::GetInt("k", 11), 11);
    EXPECT_EQ(Prefs::GetFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(Prefs::GetString("k", "d"), "d");
  }
  // Digits only, but beyond every date and every long.
  Prefs::SetString("big", "99999999999999999999");
  Prefs::SetString("late", "3155378976000000000");
  // The number parser takes digits only: a leading space is enough to get the default.
  Prefs::SetString("spaced", " 12");
  EXPECT_EQ(Prefs::GetLong("big", 8), 8);
  EXPECT_EQ(Prefs::GetUtcDate("big").ticks, 0);
  EXPECT_EQ(Prefs::GetUtcDate("late").ticks, 0);
  EXPECT_EQ(Prefs::GetLong("spaced", 8), 8);

  // A damaged data key is replaced, not trusted.
  services.preferences->SetString(Prefs::kKeyString, "xyz");
  // The data key in use would hide the damage; after a restart the store has to read the stored
  // one.
  services.Restart();
  Prefs::SetInt("after", 3);
  EXPECT_EQ(Prefs::GetInt("after", 0), 3);
  // Sixteen digits show that a fresh key was enciphered and stored over "xyz".
  EXPECT_EQ(services.preferences->GetString(Prefs::kKeyString).size(), 16u);
}

TEST(EncryptedPlayerPrefs, TheBuiltInKeyIsASettingThatIsNeverLogged) {
  std::vector<std::string> lines;
  // The sink writes into lines by reference, so Log::Reset at the end has to run while lines still
  // exists.
  engine::Log::SetSink([&](engine::LogLevel, std::string_view text) { lines.emplace_back(text); });
  {
    // A setting of the wrong length falls back to the default, and says so without the value.
    TestServices services(ServicesSettings{.cipherKey = "A1B2C3D4E5F6"});
    // The setting has 12 digits, six bytes instead of eight. One line about it is expected by the
    // end of this first write.
    Prefs::SetInt("x", 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find("A1B2C3"), std::string::npos) << lines[0];
  }
  {
    TestServices services(ServicesSettings{.cipherKey = "0123456789ABCDEF"});
    Prefs::SetInt("x", 77);
    const std::string sealed = services.preferences->GetString(Prefs::kKeyString);
    services.Restart();
    EXPECT_EQ(Prefs::GetInt("x", 0), 77);
    // The same stored data key opened under the default key gives other names: the entry is not found.
    SetServicesSettings({});
    // Reset makes the store open the stored key again, now under the default setting. Blowfish
    // carries no check of its own, so the wrong key still yields eight bytes: nothing looks
    // damaged, the stored key is kept, and "x" is sought under another name.
    Prefs::Reset();
    EXPECT_EQ(Prefs::GetInt("x", 0), 0);
    EXPECT_EQ(services.preferences->GetString(Prefs::kKeyString), sealed);
  }
  engine::Log::Reset();
}

}  // namespace
