#include "app/operator_actions.h"
#include "app/robot_world.h"
#include "app/simulation_run.h"
#include "support/scratch_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "forms/headless_front_end.h"
#include "platform/event_loop.h"
#include "platform/settings.h"
#include "sim/scenario.h"

namespace zorv {
namespace {

using ::testing::HasSubstr;

// The problem with a scenario's operator actions, as the robot built on it finds it.
std::optional<sim::ScenarioError> TargetProblem(const std::string& events) {
  const sim::ScenarioLoadResult loaded =
      sim::LoadScenarioText("[run]\nduration = 60\n" + events, "t.toml");
  EXPECT_FALSE(loaded.error) << loaded.error->ToString();
  if (loaded.error) return std::nullopt;
  Settings settings;
  EventLoop loop(ClockKind::kVirtual, settings);
  HeadlessFrontEnd front_end;
  RobotWorld run(*loaded.scenario, loop, settings, front_end);
  return CheckOperatorTargets(run.robot(), run.world().scenario());
}

struct BadTarget {
  const char* name;
  const char* events;
  const char* key;
  int line;
  const char* message;
};

class OperatorTargetTest : public ::testing::TestWithParam<BadTarget> {};

TEST_P(OperatorTargetTest, NamesTheEventAndTheNearestValidName) {
  const BadTarget& c = GetParam();
  const std::optional<sim::ScenarioError> problem = TargetProblem(c.events);
  ASSERT_TRUE(problem) << "no problem found in:\n" << c.events;
  EXPECT_EQ(problem->file, "t.toml");
  EXPECT_EQ(problem->key, c.key);
  EXPECT_EQ(problem->line, c.line);
  EXPECT_THAT(problem->message, HasSubstr(c.message));
}

INSTANTIATE_TEST_SUITE_P(
    Scenario, OperatorTargetTest,
    ::testing::Values(
        BadTarget{"NoSuchControl", "[[event]]\nat = 1\nclick = \"Server.Nope\"\n",
                  "event[1].click", 3, "\"Server.Nope\" is no control of the robot's windows"},
        BadTarget{"MisspeltControl", "[[event]]\nat = 1\npress = \"Server.Pictur16\"\n",
                  "event[1].press", 3, "did you mean \"Server.Picture16\"?"},
        BadTarget{"NoSuchWindow", "[[event]]\nat = 1\nclick = \"Nowhere.Label1\"\n",
                  "event[1].click", 3, "is no control"},
        BadTarget{"NoSuchMenuItem",
                  "[[event]]\nat = 1\nmenu = \"ipause\"\n[[event]]\nat = 2\nmenu = \"nosuchmenu\"\n",
                  "event[2].menu", 6, "\"nosuchmenu\" is neither the name nor the caption"},
        BadTarget{"MisspeltMenuItem", "[[event]]\nat = 1\nmenu = \"itemIN\"\n", "event[1].menu",
                  3, "did you mean \"itemIM\"?"},
        // The events are checked in time order; the key names the event's place in the file.
        BadTarget{"LaterInTheFileEarlierInTime",
                  "[[event]]\nat = 9\nmenu = \"ipause\"\n[[event]]\nat = 2\nmenu = \"bogus\"\n",
                  "event[2].menu", 6, "\"bogus\""},
        BadTarget{"TypingIntoAList", "[[event]]\nat = 1\ntype = \"Server.List1\"\ntext = \"x\"\n",
                  "event[1].type", 3, "is no text box"},
        BadTarget{"AnItemOfAPicture",
                  "[[event]]\nat = 1\nclick = \"Server.Picture16\"\nitem = \"x\"\n",
                  "event[1].click", 3, "is no list box"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(OperatorTargetsTest, WhatTheRobotHasIsAccepted) {
  // A menu item by its name and by its caption, a list's entry, a text box, a picture.
  EXPECT_FALSE(TargetProblem("[[event]]\nat = 1\nmenu = \"ipause\"\n"
                             "[[event]]\nat = 2\nmenu = \"Send List as Asked\"\n"
                             "[[event]]\nat = 3\ndblclick = \"Server.List1\"\nitem = \"x\"\n"
                             "[[event]]\nat = 4\ntype = \"Bust.Text1\"\ntext = \"vip\"\n"
                             "[[event]]\nat = 5\npress = \"Server.Picture16\"\n"
                             "[[event]]\nat = 6\nsay = \"hi\"\nwho = \"Al\"\n"));
  // A caption the item shows only in another state: the soak's kept seeds end with one.
  EXPECT_FALSE(TargetProblem("[[event]]\nat = 1\nmenu = \"Unpause\"\n"));
}

TEST(OperatorTargetsTest, EveryBundledScenarioAimsAtWhatExists) {
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(ZORV_SOURCE_DIR) / "scenarios")) {
    const sim::ScenarioLoadResult loaded = sim::LoadScenarioFile(entry.path().string());
    ASSERT_FALSE(loaded.error) << loaded.error->ToString();
    Settings settings;
    EventLoop loop(ClockKind::kVirtual, settings);
    HeadlessFrontEnd front_end;
    RobotWorld run(*loaded.scenario, loop, settings, front_end);
    const std::optional<sim::ScenarioError> problem =
        CheckOperatorTargets(run.robot(), run.world().scenario());
    EXPECT_FALSE(problem) << problem->ToString();
  }
}

TEST(OperatorTargetsTest, ABadTargetStopsTheRunBeforeItStarts) {
  const std::filesystem::path dir = test::ScratchDir("zorv-targets-");
  std::filesystem::create_directories(dir);
  const std::filesystem::path scenario = dir / "bad.toml";
  std::ofstream(scenario) << "[[event]]\nat = 1\nclick = \"Server.Nope\"\n";
  SimulationOptions options;
  options.scenario_path = scenario.string();
  options.events_path = (dir / "events.jsonl").string();
  options.state_path = (dir / "state.json").string();
  options.quiet = true;

  std::ostringstream err;
  std::streambuf* const saved = std::cerr.rdbuf(err.rdbuf());
  const int exit_code = RunSimulation(options);
  std::cerr.rdbuf(saved);

  EXPECT_EQ(exit_code, 2);
  EXPECT_THAT(err.str(), HasSubstr("zorv: bad scenario: " + scenario.string() +
                                   ":1: event[1].click: \"Server.Nope\""));
  EXPECT_EQ(std::filesystem::file_size(dir / "events.jsonl"), 0u);  // opened, nothing run
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zorv
