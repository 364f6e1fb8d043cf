/*
 * Runs ZipArchive against real archives: listing, size caps, passwords, damaged input, AES and a
 * zip library that cannot be loaded. The fixture builds a fresh folder with plain.zip and
 * locked.zip before each test and deletes it afterwards, so the tests share no files. Entries are
 * looked up by the path stored in the archive, such as data/hello.txt, and failures are read from
 * the returned Result.
 */
#include "engine/io/zip_archive.h"

#include "engine/base/log.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Archives made at test time by the system's zip command, one plain and one with a password.
class ZipArchiveTest : public testing::Test {
 protected:
  void SetUp() override {
    // A skip here leaves folder_ empty. TearDown still runs after a skipped SetUp, which is why it
    // tests the path before removing anything.
    if (std::system("zip -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "the zip command is not installed";
    // The process id keeps test processes that run at the same time out of each other's folders.
    folder_ = fs::temp_directory_path() / ("zip-test-" + std::to_string(getpid()));
    fs::create_directories(folder_ / "data");
    Write("data/hello.txt", "hello, road");
    // The size is exact on purpose: one test reads this entry with a cap equal to it, another with
    // a cap one byte lower.
    Write("data/big.bin", std::string(100'000, 'x'));
    Run("zip -q -r plain.zip data");
    Run("zip -q -r -P 's3cret pass' locked.zip data");
  }
  void TearDown() override {
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  void Write(const std::string& name, const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the bytes are on file before
    // the zip command reads them.
    std::ofstream(folder_ / name, std::ios::binary) << text;
  }
  void Run(const std::string& command) {
    // The cd happens in the child shell, so entry names are stored relative to folder_ and the
    // test's own working directory stays as it was.
    ASSERT_EQ(std::system(("cd '" + folder_.string() + "' && " + command).c_str()), 0) << command;
  }
  std::vector<uint8_t> Bytes(const std::string& name) {
    std::ifstream in(folder_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path folder_;
};

TEST_F(ZipArchiveTest, ListsAndReadsEntriesFromFileAndMemory) {
  Result<ZipArchive> fromFile = ZipArchive::OpenFile((folder_ / "plain.zip").string());
  ASSERT_TRUE(fromFile.Ok()) << fromFile.Error();
  Result<ZipArchive> fromMemory = ZipArchive::OpenMemory(Bytes("plain.zip"));
  ASSERT_TRUE(fromMemory.Ok()) << fromMemory.Error();
  // Both ways of opening must behave alike, so one set of checks runs over pointers to the two
  // archives.
  for (ZipArchive* archive : {&*fromFile, &*fromMemory}) {
    const ZipEntry* hello = archive->Find("data/hello.txt");
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(hello->size, 11u);
    EXPECT_FALSE(hello->encrypted);
    EXPECT_EQ(archive->ReadText("data/hello.txt", 1024).Value(), "hello, road");
    // The cap is inclusive: an entry of exactly 100,000 bytes is read under a cap of 100,000.
    EXPECT_EQ(archive->Read("data/big.bin", 100'000).Value(), std::vector<uint8_t>(100'000, 'x'));
    EXPECT_FALSE(archive->Read("data/nothing", 1024).Ok());
  }
}

TEST_F(ZipArchiveTest, RefusesEntriesOverTheCap) {
  // The archive is moved out of the temporary Result, which lives until the end of this statement.
  ZipArchive archive = std::move(ZipArchive::OpenFile((folder_ / "plain.zip").string()).Value());
  Result<std::vector<uint8_t>> big = archive.Read("data/big.bin", 99'999);
  ASSERT_FALSE(big.Ok());
  EXPECT_NE(big.Error().find("cap"), std::string::npos) << big.Error();
}

TEST_F(ZipArchiveTest, OpensPasswordProtectedEntriesOnlyWithTheRightPassword) {
  Result<ZipArchive> archive = ZipArchive::OpenFile((folder_ / "locked.zip").string());
  ASSERT_TRUE(archive.Ok()) << archive.Error();
  ASSERT_NE(archive->Find("data/hello.txt"), nullptr);
  // The encrypted flag can be read from the listing without giving a password.
  EXPECT_TRUE(archive->Find("data/hello.txt")->encrypted);
  EXPECT_EQ(archive->ReadText("data/hello.txt", 1024, "s3cret pass").Value(), "hello, road");
  EXPECT_EQ(archive->Read("data/big.bin", 100'000, "s3cret pass").Value().size(), 100'000u);
  EXPECT_FALSE(archive->Read("data/hello.txt", 1024).Ok());
  // A prefix, a change of case and an unrelated word. The traditional scheme checks a password
  // against very few bits, so a wrong one can pass that check by chance, and the refusal must then
  // come from decompression or the checksum.
  for (const char* wrong : {"s3cret", "S3cret pass", "x"}) {
    EXPECT_FALSE(archive->Read("data/big.bin", 100'000, wrong).Ok()) << wrong;
  }
}

TEST_F(ZipArchiveTest, ReportsDamagedAndMissingArchives) {
  std::vector<uint8_t> bytes = Bytes("plain.zip");
  // A zip file keeps its central directory at the end, so cutting off the second half removes the
  // index needed to open it.
  bytes.resize(bytes.size() / 2);
  EXPECT_FALSE(ZipArchive::OpenMemory(bytes).Ok());
  EXPECT_FALSE(ZipArchive::OpenMemory({}).Ok());
  Result<ZipArchive> missing = ZipArchive::OpenFile((folder_ / "absent.zip").string());
  ASSERT_FALSE(missing.Ok());
  EXPECT_NE(missing.Error().find("absent.zip"), std::string::npos) << missing.Error();
}

// The zip command writes only the traditional scheme, so an AES entry is written here through the library itself.
TEST_F(ZipArchiveTest, ReadsAesEntriesWhereSupported) {
  if (!ZipArchive::SupportsAes()) GTEST_SKIP() << "this libzip has no AES";
  const std::string path = (folder_ / "aes.zip").string();
  int code = 0;
  zip_t* writer = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_NE(writer, nullptr);
  static const char kText[] = "sealed with aes";
  // The size leaves out the terminating null, giving 15 bytes. The last argument, 0, tells libzip
  // not to free the buffer, and the data is read only in zip_close, so kText has to live until
  // then; being static, it does.
  zip_source_t* source = zip_source_buffer(writer, kText, sizeof kText - 1, 0);
  const zip_int64_t index = zip_file_add(writer, "aes.txt", source, 0);
  // A failed add returns -1, which the cast to an unsigned index below would turn into a huge
  // number.
  ASSERT_GE(index, 0);
  ASSERT_EQ(zip_file_set_encryption(writer, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256, "pw"), 0);
  ASSERT_EQ(zip_close(writer), 0);

  Result<ZipArchive> archive = ZipArchive::OpenFile(path);
  ASSERT_TRUE(archive.Ok()) << archive.Error();
  EXPECT_EQ(archive->ReadText("aes.txt", 64, "pw").Value(), kText);
  EXPECT_FALSE(archive->Read("aes.txt", 64, "wrong").Ok());
}

// In a process of its own, as the game starts: nothing has loaded the zip library before.
TEST_F(ZipArchiveTest, FailsEveryArchiveWithTheReasonWhenTheZipLibraryCannotBeLoaded) {
  // This style starts the test binary again for the child instead of only forking, so the child
  // runs SetUp itself and gets a folder named after its own process id.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Expectations that fail in the child would not reach the parent, so each problem is added to a
  // string, printed to stderr and turned into exit code 1. Two opens and the AES query must log
  // one error between them, not one each.
  EXPECT_EXIT(
      {
        Log::Reset();
        Log::SetConsoleLevel(LogLevel::Error);
        UseZipLibrary("libtorvane-missing-zip.so.0");
        const std::string path = (folder_ / "plain.zip").string();
        Result<ZipArchive> fromFile = ZipArchive::OpenFile(path);
        Result<ZipArchive> fromMemory = ZipArchive::OpenMemory(Bytes("plain.zip"));
        std::string wrong;
        for (const Result<ZipArchive>* opened : {&fromFile, &fromMemory}) {
          // plain.zip is a valid archive, so a successful open can only mean that the named
          // library was not the one used.
          if (opened->Ok()) {
            wrong += "an archive opened; ";
          } else if (opened->Error().find("libtorvane-missing-zip.so.0") == std::string::npos ||
                     opened->Error().find("cannot be loaded") == std::string::npos) {
            wrong += "the reason is not given: " + opened->Error() + "; ";
          }
        }
        if (!fromFile.Ok() && fromFile.Error().find(path) == std::string::npos) wrong += "the file is not named; ";
        if (ZipArchive::SupportsAes()) wrong += "AES is claimed; ";
        if (Log::ErrorCount() != 1) wrong += std::to_string(Log::ErrorCount()) + " errors logged, not one; ";
        if (!wrong.empty()) std::fprintf(stderr, "%s\n", wrong.c_str());
        std::_Exit(wrong.empty() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace engine
