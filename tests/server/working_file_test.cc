#include "server/working_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "support/scratch_dir.h"

namespace zorv {
namespace {

namespace fs = std::filesystem;

// Each case runs with both ways of replacing a file.
class WorkingFileTest : public ::testing::TestWithParam<Replacement> {
 protected:
  void SetUp() override {
    dir_ = test::ScratchDir("zorv-files-");
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // Only the given names are in the folder: no temporary file is left behind.
  void ExpectOnly(std::initializer_list<const char*> names) {
    std::set<std::string> expected(names.begin(), names.end()), found;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
      found.insert(entry.path().filename().string());
    }
    EXPECT_EQ(found, expected);
  }

  fs::path dir_;
};

TEST_P(WorkingFileTest, ReplacesTheOldFileWholeAndReadsItBack) {
  Write(dir_ / "zorv.tmp", "an old and longer list\r\n");
  EXPECT_FALSE(ReplaceWorkingFile(dir_ / "zorv.tmp", "new\r\n", GetParam()).failed());
  EXPECT_EQ(Read(dir_ / "zorv.tmp"), "new\r\n");
  const FileBytes read = ReadWorkingFile(dir_ / "zorv.tmp");
  ASSERT_TRUE(read.bytes);
  EXPECT_EQ(*read.bytes, "new\r\n");
  ExpectOnly({"zorv.tmp"});
}

// A reader that opened the old file goes on reading it whole; one that opens the name
// afterwards reads the new one; the first write, with no old file, makes the file.
TEST_P(WorkingFileTest, ReaderSeesTheOldFileOrTheNewOneWhole) {
  ASSERT_FALSE(ReplaceWorkingFile(dir_ / "zorv1.tmp", "first", GetParam()).failed());
  std::ifstream early(dir_ / "zorv1.tmp", std::ios::binary);
  ASSERT_FALSE(ReplaceWorkingFile(dir_ / "zorv1.tmp", "second, longer", GetParam()).failed());
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(early), std::istreambuf_iterator<char>()),
            "first");
  EXPECT_EQ(Read(dir_ / "zorv1.tmp"), "second, longer");
  ExpectOnly({"zorv1.tmp"});
}

TEST_P(WorkingFileTest, LinkAtTheNameIsNeitherWrittenThroughNorRead) {
  Write(dir_ / "precious", "keep me");
  fs::create_symlink(dir_ / "precious", dir_ / "zorv.tmp");

  const FileTrouble trouble = ReplaceWorkingFile(dir_ / "zorv.tmp", "list", GetParam());
  EXPECT_NE(trouble.why.find("not a regular file"), std::string::npos) << trouble.why;
  EXPECT_FALSE(ReadWorkingFile(dir_ / "zorv.tmp").bytes);
  EXPECT_EQ(Read(dir_ / "precious"), "keep me");
  EXPECT_TRUE(fs::is_symlink(dir_ / "zorv.tmp"));
  ExpectOnly({"precious", "zorv.tmp"});
}

// A reader-less FIFO blocks an ordinary open for good; these must come back at once.
TEST_P(WorkingFileTest, FifoAtTheNameIsRefusedWithoutBlocking) {
  ASSERT_EQ(::mkfifo((dir_ / "zorv.tmp").c_str(), 0600), 0);
  EXPECT_TRUE(ReplaceWorkingFile(dir_ / "zorv.tmp", "list", GetParam()).failed());
  const FileBytes read = ReadWorkingFile(dir_ / "zorv.tmp");
  EXPECT_FALSE(read.bytes);
  EXPECT_NE(read.trouble.why.find("not a regular file"), std::string::npos) << read.trouble.why;
  EXPECT_TRUE(fs::is_fifo(dir_ / "zorv.tmp"));
}

TEST_P(WorkingFileTest, WriteCutShortLeavesNoFileToPassForTheList) {
  Write(dir_ / "zorv.tmp", "the previous list\r\n");
  // A file size limit makes the write stop part way, as a full disk does.
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit small = saved;
  small.rlim_cur = 4096;
  const sighandler_t old_handler = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const FileTrouble trouble = ReplaceWorkingFile(dir_ / "zorv.tmp", std::string(10000, 'x'),
                                                 GetParam());
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, old_handler);

  EXPECT_NE(trouble.why.find("could not be written whole"), std::string::npos) << trouble.why;
  ExpectOnly({});
}

TEST_P(WorkingFileTest, FolderThatCannotHoldFilesIsToldWithItsCause) {
  const FileTrouble trouble = ReplaceWorkingFile(dir_ / "missing" / "zorv1.tmp", "x", GetParam());
  EXPECT_NE(trouble.why.find("No such file or directory"), std::string::npos) << trouble.why;
  EXPECT_FALSE(ReadWorkingFile(dir_ / "missing" / "zorv1.tmp").bytes);
}

INSTANTIATE_TEST_SUITE_P(Replacements, WorkingFileTest,
                         ::testing::Values(Replacement::kDurable, Replacement::kSwap),
                         [](const ::testing::TestParamInfo<Replacement>& param) {
                           return param.param == Replacement::kDurable ? "Durable" : "Swap";
                         });

}  // namespace
}  // namespace zorv
