#include "app/gui_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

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

}  // namespace
}  // namespace zorv
