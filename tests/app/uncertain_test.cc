// A request a killed robot left marked "sending" is shown to the operator as uncertain:
// one note, the status page's state, and the history.
#include <httplib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/robot_world.h"
#include "app/run_watchers.h"
#include "forms/headless_front_end.h"
#include "journal/history.h"
#include "journal/journal.h"
#include "platform/event_loop.h"
#include "platform/settings.h"
#include "sim/scenario.h"
#include "support/scratch_dir.h"

namespace zorv {
namespace {

namespace fs = std::filesystem;

constexpr const char* kScenario = R"(
[run]
duration = 60
[client]
screen_name = "ZorvBot"
latency = 0.05
[[mail]]
subject = "Elvis - live 1977"
[[member]]
name = "Bob"
[[event]]
at = 2
click = "Server.Picture16"
[[event]]
at = 10
click = "Server.Picture13"
)";

class UncertainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::ScratchDir("zorv-uncertain-");
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // A robot heard Bob's SEND and was killed once it had marked it as sending.
    std::string error;
    auto killed = journal::Journal::Open(dir_, error);
    ASSERT_TRUE(killed) << error;
    killed->TakeLeftovers();
    killed->BeginRun(1, "serve");
    killed->Sending({killed->Heard("send", "Bob", "0", "Bob - SEND 0", 30, "")});
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

TEST_F(UncertainTest, TheNextRobotSaysSoOnceAndShowsItOnItsStatusPage) {
  Settings settings;
  settings.data_dir = dir_;
  EventLoop loop(ClockKind::kVirtual, settings);
  HeadlessFrontEnd front_end;
  sim::ScenarioLoadResult loaded = sim::LoadScenarioText(kScenario, "uncertain.toml");
  ASSERT_FALSE(loaded.error);
  RobotWorld run(std::move(*loaded.scenario), loop, settings, front_end);
  std::vector<std::string> notes;
  front_end.on_note = [&](const std::string& text) {
    notes.push_back(text);
    run.world().recorder().Note(text);
  };
  RunWatchers watchers(loop, run.robot(), run.world().recorder());
  StatusOptions status;
  status.address = "127.0.0.1:0";
  JournalOptions journal;
  journal.resume = true;
  std::ostringstream err;
  ASSERT_EQ(watchers.Start(status, journal, dir_, "simulate", err), 0) << err.str();
  run.PostStart();
  loop.RunUntil(Seconds(60));

  int said = 0;
  for (const std::string& note : notes) said += note.find("Bob (mail 0)") != std::string::npos;
  EXPECT_EQ(said, 1);
  httplib::Client client("127.0.0.1", watchers.status_port());
  const httplib::Result got = client.Get("/api/state");
  ASSERT_TRUE(got && got->status == 200);
  const nlohmann::json state = nlohmann::json::parse(got->body);
  // The note is on the page as well.
  ASSERT_FALSE(state["notes"].empty());
  EXPECT_NE(state["notes"][0]["text"].get<std::string>().find("Bob (mail 0)"), std::string::npos);
  const nlohmann::json uncertain = state["uncertain"];
  ASSERT_EQ(uncertain.size(), 1u) << uncertain.dump();
  EXPECT_EQ(uncertain[0]["member"], "Bob");
  EXPECT_EQ(uncertain[0]["kind"], "send");
  EXPECT_EQ(uncertain[0]["argument"], "0");
  // Not sent again.
  EXPECT_TRUE(run.world().recorder().OfType("mail").empty());
  watchers.End("duration");
}

TEST_F(UncertainTest, TheHistoryListsItApartFilteredLikeTheRest) {
  std::string error;
  journal::Journal::Open(dir_, error)->TakeLeftovers();
  journal::SqliteDb db;
  ASSERT_TRUE(db.Open((dir_ / "zorv.db").string(), false));
  for (const auto& [member, rows] : {std::pair{"bob", 1u}, std::pair{"Alice", 0u}}) {
    SCOPED_TRACE(member);
    const auto history = journal::ReadHistory(db, {member, std::nullopt}, error);
    ASSERT_TRUE(history) << error;
    const auto& uncertain = (*history)["uncertain"];
    ASSERT_EQ(uncertain.size(), rows);
    if (rows == 0) continue;
    EXPECT_EQ(uncertain[0]["member"], "Bob");
    EXPECT_EQ(uncertain[0]["reason"], "the robot stopped while sending it");
    std::ostringstream table;
    journal::WriteHistoryTable(*history, table);
    EXPECT_NE(table.str().find("uncertain (1)"), std::string::npos) << table.str();
  }
}

}  // namespace
}  // namespace zorv
