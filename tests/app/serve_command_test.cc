// `zorv serve`: what it runs with (the status page's default, the journal always on), and a
// real-time run that an operator left to serve on its own.
#include "app/serve_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/event_stream.h"
#include "support/scratch_dir.h"
#include "support/zorv_command.h"

namespace zorv {
namespace {

TEST(ServeOptionsTest, StatusPageAndJournalByDefault) {
  struct Case {
    std::optional<std::string> status;
    bool resume_flag;
    bool resume_preset;
    std::optional<std::string> address;  // the run's
    bool resume;
  };
  const Case cases[] = {
      {std::nullopt, false, false, "127.0.0.1:8470", false},
      {"off", false, false, "off", false},
      {"127.0.0.1:0", true, false, "127.0.0.1:0", true},
      {std::nullopt, false, true, "127.0.0.1:8470", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status.value_or("(none)"));
    ServeOptions options;
    options.scenario_path = "demo.toml";
    options.status.address = c.status;
    options.resume = c.resume_flag;
    OperatorPresets presets;
    presets.resume = c.resume_preset;
    const SimulationOptions run = ServeSimulationOptions(options, presets);
    EXPECT_EQ(run.status.address, c.address);
    EXPECT_EQ(run.status.wanted(), *c.address != "off");
    EXPECT_TRUE(run.realtime);
    EXPECT_TRUE(run.journal.wanted());
    EXPECT_EQ(run.journal.resume, c.resume);
    ASSERT_TRUE(run.serve);
  }
}

#ifdef ZORV_BINARY

class ServeCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = test::EmptyScratchDir("zorv-serve-"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }

  std::filesystem::path dir_;
};

// A room whose two mails lie in `box`; Alice asks for mail 1 at 4 s.
std::string RoomScenario(const std::string& box) {
  return R"(
[run]
duration = 9
[client]
screen_name = "ZorvBot"
latency = [0.01, 0.05]
[[mail]]
subject = "Elvis - live 1977"
box = ")" + box + R"("
[[mail]]
subject = "Queen - Live Aid 1985"
box = ")" + box + R"("
[[member]]
name = "Alice"
[[event]]
at = 4
who = "Alice"
say = "!ZorvBot send 1"
)";
}

struct Served {
  std::vector<std::string> clicks;
  std::vector<std::string> robot_lines;
  std::vector<nlohmann::json> mails;
};

Served ReadServed(const std::filesystem::path& events) {
  Served served;
  for (const nlohmann::json& record : test::ReadStream(events)) {
    if (record["type"] == "operator") served.clicks.push_back(record["target"]);
    if (record["type"] == "room" && record["who"] == "ZorvBot") {
      served.robot_lines.push_back(record["text"]);
    }
    if (record["type"] == "mail") served.mails.push_back(record);
  }
  return served;
}

// Nobody clicks: --start gets the mail and starts, the presets dress the robot's lines, and
// Alice's request is served, in real time.
TEST_F(ServeCommandTest, StartServesTheRoomWithThePresets) {
  Write("room.toml", RoomScenario("flashmail"));
  Write("presets.toml", "list_timing = 3\n[texts]\ndecoration = \"®\"\n"
                        "closing_words = \"is in your box\"\n");
  const test::CommandResult run = test::RunZorv(
      "serve room.toml --start --config presets.toml --status off --data-dir data "
      "--events events.jsonl --state state.json --quiet",
      dir_);
  ASSERT_EQ(run.exit_code, 0) << run.err;

  const Served served = ReadServed(dir_ / "events.jsonl");
  EXPECT_EQ(served.clicks, (std::vector<std::string>{"Server.Picture16", "Server.Picture13"}));
  ASSERT_EQ(served.mails.size(), 1u);
  EXPECT_EQ(served.mails[0]["to"], nlohmann::json::array({"Alice"}));
  EXPECT_EQ(served.mails[0]["forwarded"], "Queen - Live Aid 1985");
  bool timing_told = false;
  bool served_told = false;
  for (const std::string& line : served.robot_lines) {
    timing_told |= line == "® lists go out every 3 min..!!";
    served_told |= line.find("is in your box") != std::string::npos && line.starts_with("®");
  }
  EXPECT_TRUE(timing_told);
  EXPECT_TRUE(served_told);
  EXPECT_EQ(test::ReadStream(dir_ / "events.jsonl").back()["type"], "end");
  // The journal is kept without being asked for.
  EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / "zorv.db"));
  std::ifstream state(dir_ / "state.json");
  EXPECT_EQ(nlohmann::json::parse(state)["Server"]["Label19"], "Stop");
}

// With the New Mail source Get Mail waits for the operator's word that the box is loaded:
// --start gives it once the client shows the whole box.
TEST_F(ServeCommandTest, StartAnswersTheNewMailWaitWindow) {
  Write("room.toml", RoomScenario("new"));
  Write("presets.toml", "mail_source = \"new\"\n");
  const test::CommandResult run =
      test::RunZorv("serve room.toml --start --config presets.toml --status off --data-dir data "
                    "--events events.jsonl --quiet",
                    dir_);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const Served served = ReadServed(dir_ / "events.jsonl");
  EXPECT_EQ(served.clicks, (std::vector<std::string>{"Server.Picture16", "Form2.Label1",
                                                     "Server.Picture13"}));
  ASSERT_EQ(served.mails.size(), 1u);
  EXPECT_EQ(served.mails[0]["forwarded"], "Queen - Live Aid 1985");
}

// Without --start nobody presses anything: a client that never signs on is waited for, and
// the operator is told so once.
TEST_F(ServeCommandTest, WaitsForAClientWithOneNote) {
  Write("empty.toml", "[run]\nduration = 3\n");
  const test::CommandResult run = test::RunZorv(
      "serve empty.toml --status off --data-dir data --events events.jsonl --quiet", dir_);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  int waiting_notes = 0;
  for (const nlohmann::json& record : test::ReadStream(dir_ / "events.jsonl")) {
    EXPECT_NE(record["type"], "operator");
    if (record["type"] == "note" &&
        record["text"] == "No chat client is signed on yet: waiting for one.") {
      ++waiting_notes;
    }
  }
  EXPECT_EQ(waiting_notes, 1);
}

TEST_F(ServeCommandTest, ABadPresetsFileIsRefusedBeforeTheRun) {
  Write("room.toml", "[run]\nduration = 3\n");
  Write("presets.toml", "\nnotification = \"loud\"\n");
  const test::CommandResult run = test::RunZorv(
      "serve room.toml --config presets.toml --status off --data-dir data --events events.jsonl",
      dir_);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("zorv: bad config: presets.toml:2: notification: expected \"chat\", "
                         "\"im\" or \"silent\""),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "events.jsonl"));
}

#endif

}  // namespace
}  // namespace zorv
