#include "app/gui_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "gui/qt_test_application.h"

namespace zorv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class QtFrontEndCommandTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { gui::EnsureTestApplication(); }
};

TEST_F(QtFrontEndCommandTest, BadScenarioExitsWithTwoBeforeAnyWindow) {
  GuiCommandOptions options;
  options.scenario_path = "/nonexistent/zorv-gui-test.toml";
  EXPECT_EQ(RunGuiCommand(options), 2);
}

// In real time: the robot loads, Get Mail builds the list into the data directory that
// the command made, and the viewer's closing ends the run, which leaves the event stream,
// the state dump and the summary line as a simulation does.
TEST_F(QtFrontEndCommandTest, RunMakesTheDataDirectoryAndLeavesItsOutputs) {
  const fs::path dir = fs::temp_directory_path() / ("zorv-gui-command-" + std::to_string(getpid()));
  fs::remove_all(dir);
  const fs::path scenario = dir.string() + ".toml";
  std::ofstream(scenario) << "[client]\nscreen_name = \"ZorvBot\"\nlatency = 0\n"
                             "[[mail]]\nsubject = \"Elvis - live 1977\"\n"
                             "[[event]]\nat = 0.7\nclick = \"Server.Picture16\"\n";
  GuiCommandOptions options;
  options.scenario_path = scenario.string();
  options.data_dir = (dir / "new" / "data").string();
  options.events_path = (dir / "events.jsonl").string();
  options.state_path = (dir / "state.json").string();
  options.seed = 5;
  // Closed once the list is written, however slow the machine.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!fs::is_regular_file(dir / "new" / "data" / "zorv.tmp")) return;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->windowTitle() == "Zorv - the simulated chat client") window->close();
    }
  });
  poll.start(50);
  ::testing::internal::CaptureStderr();
  const int status = RunGuiCommand(options);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 0) << err;
  EXPECT_TRUE(fs::is_regular_file(dir / "new" / "data" / "zorv.tmp"));
  EXPECT_THAT(err, HasSubstr("Run ended by exit at "));

  std::ifstream events(dir / "events.jsonl");
  std::string line;
  std::string last;
  int lines = 0;
  while (std::getline(events, line)) {
    last = line;
    ++lines;
  }
  EXPECT_GT(lines, 2) << "the start-up's sound and announcements are there";
  const nlohmann::json end = nlohmann::json::parse(last);
  EXPECT_EQ(end["type"], "end");
  EXPECT_EQ(end["reason"], "exit");
  std::ifstream state_file(dir / "state.json");
  const nlohmann::json state = nlohmann::json::parse(state_file);
  EXPECT_EQ(state["Server"]["List2"].size(), 1u) << "the list Get Mail built";
  fs::remove_all(dir);
  fs::remove(scenario);
}

// Ctrl-C while the windows are up ends the run as its end would: the event stream closed
// with the signal's end record, the state dump, the summary, and a shell's exit status.
TEST_F(QtFrontEndCommandTest, SigintEndsTheRunWithItsOutputsWhole) {
  const fs::path dir = fs::temp_directory_path() / ("zorv-gui-sigint-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "room.toml") << "[client]\nscreen_name = \"ZorvBot\"\nlatency = 0\n"
                                      "[[mail]]\nsubject = \"Elvis - live 1977\"\n"
                                      "[[event]]\nat = 0.5\nclick = \"Server.Picture16\"\n";
  GuiCommandOptions options;
  options.scenario_path = (dir / "room.toml").string();
  options.data_dir = (dir / "data").string();
  options.events_path = (dir / "events.jsonl").string();
  options.state_path = (dir / "state.json").string();
  QTimer poll;
  bool raised = false;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (raised || !fs::is_regular_file(dir / "data" / "zorv.tmp")) return;
    raised = true;
    std::raise(SIGINT);
  });
  poll.start(50);
  ::testing::internal::CaptureStderr();
  const int status = RunGuiCommand(options);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 130) << err;
  EXPECT_THAT(err, HasSubstr("Run ended by SIGINT at "));
  std::ifstream events(dir / "events.jsonl");
  std::string last;
  for (std::string line; std::getline(events, line);) last = line;
  EXPECT_EQ(nlohmann::json::parse(last)["reason"], "SIGINT");
  std::ifstream state_file(dir / "state.json");
  EXPECT_EQ(nlohmann::json::parse(state_file)["Server"]["List2"].size(), 1u);
  fs::remove_all(dir);
}

TEST_F(QtFrontEndCommandTest, AnOutputThatCannotBeWrittenIsToldBeforeAnyWindow) {
  const fs::path dir = fs::temp_directory_path() / ("zorv-gui-output-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "room.toml") << "[client]\nscreen_name = \"ZorvBot\"\n";
  GuiCommandOptions options;
  options.scenario_path = (dir / "room.toml").string();
  options.data_dir = (dir / "data").string();
  options.state_path = (dir / "missing" / "state.json").string();
  ::testing::internal::CaptureStderr();
  const int status = RunGuiCommand(options);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_THAT(err, HasSubstr("zorv: cannot write the state dump to " + *options.state_path +
                             ": No such file or directory"));
  EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zorv
