#include "app/simulation_run.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zorv {
namespace {

namespace fs = std::filesystem;

class SimulationRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::ScratchDir("zorv-run-");
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& text) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  std::vector<nlohmann::json> ReadJsonLines(const std::string& path) {
    std::vector<nlohmann::json> events;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
    return events;
  }

  fs::path dir_;
};

TEST_F(SimulationRunTest, MembersLinesReachTheEventStreamInOrder) {
  const std::string scenario = Write("chat.toml", R"(
[run]
duration = 30
[client]
screen_name = "ZorvBot"
latency = 0.1
[[member]]
name = "Alice"
[[member]]
name = "Bob"
[[event]]
at = 5
who = "Bob"
say = "second •§•"
[[event]]
at = 2.5
who = "Alice"
say = "first"
[[event]]
at = 10
who = "Alice"
say = "third\u00A0line"
)");
  SimulationOptions options;
  options.data_dir = dir_.string();
  options.scenario_path = scenario;
  options.events_path = (dir_ / "events.jsonl").string();
  options.quiet = true;
  ASSERT_EQ(RunSimulation(options), 0);

  const std::vector<nlohmann::json> all = ReadJsonLines(*options.events_path);
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.back()["type"], "end");
  EXPECT_EQ(all.back()["reason"], "duration");
  EXPECT_DOUBLE_EQ(all.back()["t"].get<double>(), 30.0);
  for (std::size_t i = 1; i < all.size(); ++i) {
    EXPECT_LE(all[i - 1]["t"].get<double>(), all[i]["t"].get<double>());
  }
  // The members' lines, among the robot's own announcements.
  std::vector<nlohmann::json> events;
  for (const auto& e : all) {
    if (e["type"] == "room" && e["who"] != "ZorvBot") events.push_back(e);
  }
  ASSERT_EQ(events.size(), 3u);
  const std::vector<std::tuple<double, std::string, std::string>> expected = {
      {2.5, "Alice", "first"}, {5.0, "Bob", "second •§•"}, {10.0, "Alice", "third\u00A0line"}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events[i]["type"], "room");
    EXPECT_DOUBLE_EQ(events[i]["t"].get<double>(), std::get<0>(expected[i]));
    EXPECT_EQ(events[i]["who"], std::get<1>(expected[i]));
    EXPECT_EQ(events[i]["text"], std::get<2>(expected[i]));
  }
}

// Actions scripted while the robot still loads wait for its windows, then go in their
// order: a Get Mail that waits for the operator's click on its prompt holds none of those
// scripted after it.
TEST_F(SimulationRunTest, ActionsScriptedDuringTheLoadGoInTheirOrder) {
  const std::string scenario = Write("early.toml", R"(
[run]
duration = 60
[client]
screen_name = "ZorvBot"
latency = 1.0
[[member]]
name = "Alice"
[[mail]]
subject = "Elvis"
box = "new"
[[event]]
at = 0.1
menu = "itemNewMail"
[[event]]
at = 0.2
click = "Server.Picture16"
[[event]]
at = 0.3
menu = "min3"
[[event]]
at = 20
menu = "Notchat"
[[event]]
at = 40
click = "Form2.Label1"
)");
  SimulationOptions options;
  options.data_dir = dir_.string();
  options.scenario_path = scenario;
  options.events_path = (dir_ / "events.jsonl").string();
  options.quiet = true;
  ASSERT_EQ(RunSimulation(options), 0);

  std::vector<std::string> targets;
  std::vector<double> times;
  for (const auto& e : ReadJsonLines(*options.events_path)) {
    if (e["type"] != "operator") continue;
    targets.push_back(e["target"].get<std::string>());
    times.push_back(e["t"].get<double>());
  }
  EXPECT_EQ(targets, (std::vector<std::string>{"itemNewMail", "Server.Picture16", "min3",
                                               "Notchat", "Form2.Label1"}));
  ASSERT_EQ(times.size(), 5u);
  EXPECT_GT(times[0], 0.3);        // they waited for the load
  EXPECT_LT(times[2], 20.0);       // and none waited for the Get Mail
}

TEST_F(SimulationRunTest, BadScenarioExitsWithTwo) {
  SimulationOptions options;
  options.scenario_path = Write("bad.toml", "[client]\ngeneration = 4\n");
  options.quiet = true;
  EXPECT_EQ(RunSimulation(options), 2);
  options.scenario_path = (dir_ / "missing.toml").string();
  EXPECT_EQ(RunSimulation(options), 2);
}

TEST_F(SimulationRunTest, SameSeedSameRun) {
  SimulationOptions options;
  options.scenario_path = fs::path(ZORV_SOURCE_DIR) / "scenarios" / "demo.toml";
  options.data_dir = dir_.string();
  options.quiet = true;
  options.events_path = (dir_ / "a.jsonl").string();
  ASSERT_EQ(RunSimulation(options), 0);
  options.events_path = (dir_ / "b.jsonl").string();
  ASSERT_EQ(RunSimulation(options), 0);
  std::stringstream a, b;
  a << std::ifstream(dir_ / "a.jsonl").rdbuf();
  b << std::ifstream(dir_ / "b.jsonl").rdbuf();
  EXPECT_FALSE(a.str().empty());
  EXPECT_EQ(a.str(), b.str());
}

TEST_F(SimulationRunTest, MissingDataDirectoryIsMade) {
  SimulationOptions options;
  options.scenario_path = Write("ok.toml", "[run]\nduration = 1\n");
  options.data_dir = (dir_ / "new" / "data").string();
  options.quiet = true;
  EXPECT_EQ(RunSimulation(options), 0);
  EXPECT_TRUE(fs::is_directory(dir_ / "new" / "data"));
}

TEST_F(SimulationRunTest, UnwritableOutputIsAnError) {
  SimulationOptions options;
  options.scenario_path = Write("ok.toml", "[run]\nduration = 1\n");
  options.data_dir = dir_.string();
  options.events_path = (dir_ / "no-such-dir" / "events.jsonl").string();
  options.quiet = true;
  EXPECT_EQ(RunSimulation(options), 1);
}

// A full disk shows only when the buffered state dump is flushed at its close.
TEST_F(SimulationRunTest, StateDumpToAFullDiskIsAnError) {
  ASSERT_TRUE(fs::exists("/dev/full"));
  SimulationOptions options;
  options.scenario_path = Write("ok.toml", "[run]\nduration = 1\n");
  options.data_dir = dir_.string();
  options.state_path = "/dev/full";
  options.quiet = true;
  EXPECT_EQ(RunSimulation(options), 1);
}

// Outputs that would overwrite the scenario or one of the robot's working files, or be
// overwritten by them, are refused before the run, also when reached by another path.
TEST_F(SimulationRunTest, OutputsOverTheScenarioOrTheRobotsFilesAreRefused) {
  const std::string scenario_text = "[run]\nduration = 1\n";
  const std::string scenario = Write("ok.toml", scenario_text);
  fs::create_directories(dir_ / "data");
  fs::create_symlink(dir_ / "data", dir_ / "link");
  const std::string data = (dir_ / "data").string();
  const std::string link = (dir_ / "link").string();
  struct Case {
    std::optional<std::string> events, state;
  };
  const Case cases[] = {
      {scenario, std::nullopt},
      {std::nullopt, (dir_ / "." / "ok.toml").string()},
      {data + "/zorv.tmp", std::nullopt},
      {std::nullopt, link + "/zorv1.tmp"},
      {link + "/zorv.log", std::nullopt},
      {data + "/out", link + "/out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.events.value_or("-") + " " + c.state.value_or("-"));
    SimulationOptions options;
    options.scenario_path = scenario;
    options.data_dir = data;
    options.events_path = c.events;
    options.state_path = c.state;
    options.quiet = true;
    EXPECT_EQ(RunSimulation(options), 2);
  }
  std::stringstream kept;
  kept << std::ifstream(scenario).rdbuf();
  EXPECT_EQ(kept.str(), scenario_text);
  EXPECT_TRUE(fs::is_empty(dir_ / "data"));
}

}  // namespace
}  // namespace zorv
