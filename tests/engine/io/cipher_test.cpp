/*
 * Checks the Blowfish cipher, HMAC-MD5 and the Base64 and hex codecs against known answers,
 * comparing bytes as lower-case hex so that a failure prints readably. Literals pass through Hex
 * into the code under test, and results return through HexEncode, so the cipher and HMAC tests
 * lean on the hex codec that the last test covers. Blowfish is also compared with the openssl
 * command line, which exchanges files with the test in a temporary folder and is skipped where it
 * cannot run.
 */
#include "engine/io/blowfish.h"
#include "engine/io/hmac_md5.h"
#include "engine/io/text_encoding.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace engine {
namespace {

// Takes the decoded value without checking for failure, so it suits only well-formed literals: an
// even count of hex digits. Bad input is tested through HexDecode directly.
std::vector<uint8_t> Hex(std::string_view text) { return HexDecode(text).Value(); }

// A failed step is recorded with EXPECT and gives an empty string, which matches no expected
// cipher text. ASSERT cannot be used here, because it returns without a value and this function
// returns a string.
std::string EncryptHex(std::string_view keyHex, std::string_view plainHex) {
  Result<Blowfish> cipher = Blowfish::Create(Hex(keyHex));
  EXPECT_TRUE(cipher.Ok()) << cipher.Error();
  if (!cipher) return {};
  Result<std::vector<uint8_t>> sealed = cipher->EncryptEcb(Hex(plainHex));
  EXPECT_TRUE(sealed.Ok()) << sealed.Error();
  return sealed ? HexEncode(*sealed) : std::string();
}

// Hex text for one block. The cipher and plain fields must be lower case, because they are
// compared as strings with HexEncode's output.
struct BlowfishVector {
  const char* key;
  const char* plain;
  const char* cipher;
};

// The published ECB vectors for Blowfish: 8-byte keys, then one key cut to several lengths.
constexpr BlowfishVector kBlowfishVectors[] = {
    {"0000000000000000", "0000000000000000", "4ef997456198dd78"},
    {"ffffffffffffffff", "ffffffffffffffff", "51866fd5b85ecb8a"},
    {"3000000000000000", "1000000000000001", "7d856f9a613063f2"},
    {"1111111111111111", "1111111111111111", "2466dd878b963c9d"},
    {"0123456789abcdef", "1111111111111111", "61f9c3802281b096"},
    {"1111111111111111", "0123456789abcdef", "7d0cc630afda1ec7"},
    {"fedcba9876543210", "0123456789abcdef", "0aceab0fc6a0a28d"},
    {"7ca110454a1a6e57", "01a1d6d039776742", "59c68245eb05282b"},
    {"f0e1d2c3", "fedcba9876543210", "be1e639408640f05"},
    {"f0e1d2c3b4", "fedcba9876543210", "b39e44481bdb1e6e"},
    {"f0e1d2c3b4a59687", "fedcba9876543210", "e87a244e2cc85e82"},
    {"f0e1d2c3b4a5968778695a4b3c2d1e0f0011223344556677", "fedcba9876543210", "05044b62fa52d080"},
};

TEST(Blowfish, MatchesThePublishedVectorsBothWays) {
  for (const BlowfishVector& vector : kBlowfishVectors) {
    SCOPED_TRACE(vector.key);
    EXPECT_EQ(EncryptHex(vector.key, vector.plain), vector.cipher);
    // Decryption starts from the published cipher text with a newly created cipher, so an error
    // made alike in both directions cannot cancel out.
    Result<Blowfish> cipher = Blowfish::Create(Hex(vector.key));
    ASSERT_TRUE(cipher.Ok());
    EXPECT_EQ(HexEncode(cipher->DecryptEcb(Hex(vector.cipher)).Value()), vector.plain);
  }
}

// Both ends of the key range are probed: 3 and 57 bytes fail, while 56 bytes and the four of
// "key!" pass. A block is 8 bytes, so inputs of 7 and 9 bytes are refused, and empty input counts
// as zero blocks and succeeds.
TEST(Blowfish, RejectsKeysOutsideFourToFiftySixBytesAndPartialBlocks) {
  EXPECT_FALSE(Blowfish::Create(std::vector<uint8_t>(3, 1)).Ok());
  EXPECT_FALSE(Blowfish::Create(std::vector<uint8_t>(57, 1)).Ok());
  EXPECT_TRUE(Blowfish::Create(std::vector<uint8_t>(56, 1)).Ok());
  Result<Blowfish> cipher = Blowfish::Create(AsBytes("key!"));
  ASSERT_TRUE(cipher.Ok());
  EXPECT_FALSE(cipher->EncryptEcb(AsBytes("seven b")).Ok());
  EXPECT_FALSE(cipher->DecryptEcb(AsBytes("nine byte")).Ok());
  EXPECT_TRUE(cipher->EncryptEcb({}).Ok());
}

// Runs the system's openssl, if present, as an independent second opinion over several blocks. Its command line
// pads or cuts every key to 16 bytes, so only keys of that length compare.
TEST(Blowfish, AgreesWithOpensslOverManyBlocks) {
  if (std::system("openssl version >/dev/null 2>&1") != 0) GTEST_SKIP() << "openssl is not installed";
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("blowfish-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::string plain;
  // Gives 64 bytes, which is 8 whole blocks, as -nopad requires. The cast wraps at 256: the bytes
  // run 11, 48, 85 and so on, and i = 7 gives 270, stored as 14. As 37 is odd, no byte repeats and
  // the blocks all differ.
  for (int i = 0; i < 64; ++i) plain += static_cast<char>(i * 37 + 11);
  // The temporary stream is closed at the end of this statement, so the bytes are on file before
  // openssl reads them.
  std::ofstream(folder / "plain", std::ios::binary) << plain;

  for (const char* keyHex :
       {"00112233445566778899aabbccddeeff", "6b65792d6f662d7369787465656e2121", "ffeeddccbbaa99887766554433221100"}) {
    SCOPED_TRACE(keyHex);
    // Without -nopad openssl would add a ninth block of padding, which EncryptEcb's output would
    // not match.
    const std::string command = fmt::format(
        "openssl enc -bf-ecb -provider legacy -provider default -nopad -K {} -in '{}' -out '{}' 2>/dev/null", keyHex,
        (folder / "plain").string(), (folder / "sealed").string());
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "openssl has no legacy provider for Blowfish";
    std::ifstream in(folder / "sealed", std::ios::binary);
    const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Result<Blowfish> cipher = Blowfish::Create(Hex(keyHex));
    ASSERT_TRUE(cipher.Ok());
    EXPECT_EQ(HexEncode(cipher->EncryptEcb(AsBytes(plain)).Value()), HexEncode(AsBytes(expected)));
  }
  std::filesystem::remove_all(folder);
}

// The key is a byte vector and the message a std::string, so both can hold bytes outside ASCII,
// such as fifty 0xdd.
struct HmacVector {
  std::vector<uint8_t> key;
  std::string message;
  const char* digest;
};

// The keys lie on both sides of MD5's 64-byte block: those of 4, 16 and 25 bytes are used as they
// are, while one of 80 bytes is first hashed down to 16. The digests are compared whole, all 32
// hex digits, in the truncation case too.
TEST(HmacMd5, MatchesTheRfcVectors) {
  const HmacVector vectors[] = {
      {std::vector<uint8_t>(16, 0x0b), "Hi There", "9294727a3638bb1c13f48ef8158bfc9d"},
      {Hex("4a656665"), "what do ya want for nothing?", "750c783e6ab0b503eaa86e310a5db738"},
      {std::vector<uint8_t>(16, 0xaa), std::string(50, '\xdd'), "56be34521d144c88dbb8c733f0e8b3f6"},
      {Hex("0102030405060708090a0b0c0d0e0f10111213141516171819"), std::string(50, '\xcd'),
       "697eaf0aca3a3aea3a75164746ffaa79"},
      {std::vector<uint8_t>(16, 0x0c), "Test With Truncation", "56461ef2342edc00f9bab995690efd4c"},
      {std::vector<uint8_t>(80, 0xaa), "Test Using Larger Than Block-Size Key - Hash Key First",
       "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
      {std::vector<uint8_t>(80, 0xaa), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
       "6f630fad67cda0ee1fb1f562db3aa53e"},
  };
  for (const HmacVector& vector : vectors) {
    SCOPED_TRACE(vector.message);
    EXPECT_EQ(HexEncode(HmacMd5(vector.key, AsBytes(vector.message))), vector.digest);
  }
}

TEST(TextEncoding, Base64AndHexRoundTripAndRejectForeignCharacters) {
  // The lengths cover each padding case: one byte left over ends in "==", two end in "=", and a
  // multiple of three has no padding.
  const struct {
    const char* plain;
    const char* base64;
  } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Base64Encode(AsBytes(c.plain)), c.base64);
    Result<std::vector<uint8_t>> decoded = Base64Decode(c.base64);
    ASSERT_TRUE(decoded.Ok()) << c.base64;
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), c.plain);
  }
  // All 256 byte values, so zero bytes and those above 127 make the round trip too. As 256 is 85 *
  // 3 + 1, the text ends with a padded group.
  const std::vector<uint8_t> all = [] {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<uint8_t>(i));
    return bytes;
  }();
  EXPECT_EQ(Base64Decode(Base64Encode(all)).Value(), all);
  // A line break inside the text is skipped, but the next two lines show that another foreign
  // character, or a last group lacking its "=", is an error.
  EXPECT_EQ(Base64Decode("Zm9v\nYmFy").Value(), Hex("666f6f626172"));
  EXPECT_FALSE(Base64Decode("Zm9v*").Ok());
  EXPECT_FALSE(Base64Decode("Zm9").Ok());

  // Hex is read in either case and written in lower case. A non-digit and an odd number of digits
  // are both refused.
  EXPECT_EQ(HexEncode(Hex("00FFa0")), "00ffa0");
  EXPECT_FALSE(HexDecode("0g").Ok());
  EXPECT_FALSE(HexDecode("abc").Ok());
}

}  // namespace
}  // namespace engine
