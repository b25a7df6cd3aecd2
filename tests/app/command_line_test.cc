// The zorv command as a user meets it: exit codes, messages that say what is wrong and
// why, --version everywhere, the bundled scenarios by name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/scratch_dir.h"
#include "support/zorv_command.h"

namespace zorv {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::EmptyScratchDir("zorv-command-line-");
    std::ofstream(dir_ / "a-file") << "";
  }
  void TearDown() override { fs::remove_all(dir_); }

  test::CommandResult Run(const std::string& arguments) { return test::RunZorv(arguments, dir_); }

  // What is in the folder besides the file the fixture made.
  std::vector<std::string> LeftInFolder() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
      if (entry.path().filename() != "a-file") names.push_back(entry.path().filename().string());
    }
    return names;
  }

  fs::path dir_;
};

struct UsageCase {
  const char* arguments;
  const char* says;  // a part of the first line
  const char* hint;  // the help command the second line names
};

// Every usage error: exit 2, "zorv: " and what is wrong, then where the help is.
TEST_F(CommandLineTest, UsageErrorsExitWithTwoSayingWhatAndWhereTheHelpIs) {
  const UsageCase cases[] = {
      {"simulate --bogus", "zorv: simulate: unknown option --bogus", "zorv simulate --help"},
      {"simulate", "zorv: simulate: scenario is required", "zorv simulate --help"},
      {"simulate demo --events", "zorv: simulate: --events", "zorv simulate --help"},
      {"bogus", "zorv: unknown command \"bogus\"; the commands are: simulate, demo,",
       "zorv --help"},
      {"", "zorv: no command given; the commands are: simulate, demo,", "zorv --help"},
      {"--bogus", "zorv: unknown option --bogus", "zorv --help"},
      {"simulate demo --seed abc",
       "zorv: simulate: --seed: expected a whole number from 0 to 9223372036854775807, got "
       "\"abc\"",
       "zorv simulate --help"},
      {"soak --seeds abc",
       "zorv: soak: --seeds: expected a whole number from 1 to 100000000, got \"abc\"",
       "zorv soak --help"},
      {"soak --seeds 0", "--seeds: expected a whole number from 1 to 100000000",
       "zorv soak --help"},
      {"soak --jobs 1.5", "--jobs: expected a whole number from 1 to 1024", "zorv soak --help"},
      {"soak --first -1", "--first: expected a whole number from 0 to", "zorv soak --help"},
      {"soak --duration nan", "--duration: expected a number from 300 to 86400, got \"nan\"",
       "zorv soak --help"},
      {"soak --duration inf", "got \"inf\"", "zorv soak --help"},
      {"soak --duration -infinity", "got \"-infinity\"", "zorv soak --help"},
      {"soak --duration 1e999", "got \"1e999\"", "zorv soak --help"},
      {"soak --duration 299.9", "got \"299.9\"", "zorv soak --help"},
  };
  for (const UsageCase& c : cases) {
    SCOPED_TRACE(c.arguments);
    const test::CommandResult run = Run(c.arguments);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_THAT(run.err, StartsWith("zorv: "));
    EXPECT_THAT(run.err, HasSubstr(c.says));
    EXPECT_THAT(run.err, HasSubstr(std::string("Run '") + c.hint + "'"));
    EXPECT_EQ(run.out, "");
  }
  EXPECT_THAT(Run("bogus").err, HasSubstr(", soak"));
}

TEST_F(CommandLineTest, ScenarioThatCannotBeReadSaysWhy) {
  const struct {
    std::string path;
    const char* why;
  } cases[] = {{(dir_ / "missing.toml").string(), "cannot read the file: No such file or directory"},
               {dir_.string(), "cannot read the file: it is a directory, not a file"}};
  for (const auto& [path, why] : cases) {
    const test::CommandResult run = Run("simulate '" + path + "'");
    EXPECT_EQ(run.exit_code, 2) << path;
    EXPECT_THAT(run.err, HasSubstr(path + ": " + why));
  }
}

// An output that cannot be written is told with its path and the system's reason before
// the run starts, not after it.
TEST_F(CommandLineTest, UnwritableOutputsAreToldBeforeTheRun) {
  const struct {
    std::string arguments;
    std::string says;
  } cases[] = {
      {"--events " + (dir_ / "no" / "e.jsonl").string(),
       "zorv: cannot write the event stream to " + (dir_ / "no" / "e.jsonl").string() +
           ": No such file or directory"},
      {"--state " + dir_.string(),
       "zorv: cannot write the state dump to " + dir_.string() + ": Is a directory"},
  };
  for (const auto& [arguments, says] : cases) {
    SCOPED_TRACE(arguments);
    const test::CommandResult run = Run("simulate demo --quiet " + arguments);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_THAT(run.err, AllOf(HasSubstr(says), Not(HasSubstr("Run ended"))));
  }
}

TEST_F(CommandLineTest, SoakKeepFolderThatCannotBeUsedIsAnError) {
  for (const fs::path& keep : {dir_ / "a-file", dir_ / "a-file" / "below"}) {
    const test::CommandResult run = Run("soak --seeds 1 --keep '" + keep.string() + "'");
    EXPECT_EQ(run.exit_code, 2) << keep;
    EXPECT_THAT(run.err, HasSubstr("zorv: soak: --keep " + keep.string() + ": Not a directory"));
  }
}

TEST_F(CommandLineTest, EveryCommandTellsItsVersion) {
  for (const char* command : {"", "simulate ", "demo ", "gui ", "soak ", "list-scenarios "}) {
    const test::CommandResult run = Run(std::string(command) + "--version");
    EXPECT_EQ(run.exit_code, 0) << command;
    EXPECT_EQ(run.out, "zorv 0.1.0\n") << command;
  }
}

TEST_F(CommandLineTest, BundledScenariosAreListedAndRunByName) {
  const test::CommandResult list = Run("list-scenarios");
  ASSERT_EQ(list.exit_code, 0) << list.err;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(fs::path(ZORV_SOURCE_DIR) / "scenarios")) {
    if (entry.path().extension() == ".toml") {
      EXPECT_THAT(list.out, HasSubstr("  " + entry.path().stem().string() + "  "));
    }
  }
  EXPECT_THAT(list.out, HasSubstr("every operator command in one run"));

  const std::string by_path =
      Run("simulate '" + (fs::path(ZORV_SOURCE_DIR) / "scenarios" / "operator_tour.toml").string() +
          "' --data-dir data")
          .out;
  for (const char* name : {"operator_tour", "operator_tour.toml"}) {
    const test::CommandResult run = Run(std::string("simulate ") + name + " --data-dir data");
    EXPECT_EQ(run.exit_code, 0) << name;
    EXPECT_EQ(run.out, by_path) << name;
  }
  EXPECT_EQ(Run("simulate no_such_scenario").exit_code, 2);
}

// A demo keeps its working files in a folder of its own that goes with it, unless told
// where to keep them.
TEST_F(CommandLineTest, DemoLeavesNoWorkingFilesBehind) {
  ASSERT_EQ(Run("demo --quiet").exit_code, 0);
  EXPECT_TRUE(LeftInFolder().empty()) << LeftInFolder().front();
  ASSERT_EQ(Run("demo --quiet --data-dir kept").exit_code, 0);
  EXPECT_TRUE(fs::is_regular_file(dir_ / "kept" / "zorv.tmp"));
}

}  // namespace
}  // namespace zorv
