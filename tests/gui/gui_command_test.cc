#include "app/gui_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "gui/qt_test_application.h"

namespace zorv {
namespace {

namespace fs = std::filesystem;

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
// the command made, and the viewer's closing ends the run.
TEST_F(QtFrontEndCommandTest, MissingDataDirectoryIsMadeForTheWorkingFiles) {
  const fs::path dir = fs::temp_directory_path() / ("zorv-gui-command-" + std::to_string(getpid()));
  fs::remove_all(dir);
  const fs::path scenario = dir.string() + ".toml";
  std::ofstream(scenario) << "[client]\nscreen_name = \"ZorvBot\"\nlatency = 0\n"
                             "[[mail]]\nsubject = \"Elvis - live 1977\"\n"
                             "[[event]]\nat = 0.7\nclick = \"Server.Picture16\"\n";
  GuiCommandOptions options;
  options.scenario_path = scenario.string();
  options.data_dir = (dir / "new" / "data").string();
  // Closed once the list is written, however slow the machine.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!fs::is_regular_file(dir / "new" / "data" / "zorv.tmp")) return;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->windowTitle() == "Zorv - the simulated chat client") window->close();
    }
  });
  poll.start(50);
  EXPECT_EQ(RunGuiCommand(options), 0);
  EXPECT_TRUE(fs::is_regular_file(dir / "new" / "data" / "zorv.tmp"));
  fs::remove_all(dir);
  fs::remove(scenario);
}

}  // namespace
}  // namespace zorv
