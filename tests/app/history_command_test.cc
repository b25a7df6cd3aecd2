// `zorv history` on a data directory: a run that never ended is running only while a robot
// holds the directory.
#include "app/history_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "journal/data_dir_lock.h"
#include "journal/journal.h"
#include "support/scratch_dir.h"

namespace zorv {
namespace {

TEST(HistoryCommandTest, ARunNobodyEndedIsRunningWhileItsRobotHoldsTheDirectoryAndCrashedAfter) {
  const auto dir = test::EmptyScratchDir("zorv-history-");
  {
    std::string error;
    auto journal = journal::Journal::Open(dir, error);
    ASSERT_TRUE(journal) << error;
    journal->BeginRun(getpid(), "simulate demo.toml");
    ASSERT_TRUE(journal->Flush());
  }  // gone without EndRun, as a killed robot goes
  HistoryOptions options;
  options.data_dir = dir.string();
  options.format = "csv";
  const auto how = [&options] {
    std::ostringstream out, err;
    EXPECT_EQ(RunHistory(options, out, err), 0) << err.str();
    // The runs come last: "id,started,ended,how,command", the run's row after it.
    const std::string text = out.str();
    const std::string row = text.substr(text.rfind("\n1,") + 1);
    std::string field;
    std::istringstream fields(row);
    for (int column = 0; column <= 3; ++column) std::getline(fields, field, ',');
    return field;
  };

  journal::DataDirLock robot;
  std::string busy;
  ASSERT_TRUE(robot.Take(dir, "zorv (the robot)", busy)) << busy;
  EXPECT_EQ(how(), "running");
  robot.Release();
  EXPECT_EQ(how(), "crashed");
}

}  // namespace
}  // namespace zorv
