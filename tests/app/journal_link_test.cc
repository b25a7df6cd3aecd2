#include "app/journal_link.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/observer_fan_out.h"
#include "app/robot_world.h"
#include "forms/headless_front_end.h"
#include "journal/sqlite_db.h"
#include "platform/event_loop.h"
#include "platform/settings.h"
#include "robot/robot.h"
#include "sim/scenario.h"
#include "support/scratch_dir.h"

namespace zorv {
namespace {

namespace fs = std::filesystem;

std::string Scenario(const std::string& requests) {
  return R"(
[run]
duration = 120
[client]
screen_name = "ZorvBot"
latency = 0.05
[[mail]]
subject = "Elvis - live 1977"
[[mail]]
subject = "Queen - Wembley"
[[mail]]
subject = "Doors - LA Woman"
[[mail]]
subject = "Prince - 1999"
[[member]]
name = "Alice"
[[member]]
name = "Bob"
[[member]]
name = "Carol"
[[member]]
name = "Dave"
[[event]]
at = 2
click = "Server.Picture16"
[[event]]
at = 10
click = "Server.Picture13"
)" + requests;
}

constexpr const char* kFourRequests = R"(
[[event]]
at = 30
who = "Alice"
say = "!ZorvBot send 0"
[[event]]
at = 30.1
who = "Bob"
say = "!ZorvBot send 1"
[[event]]
at = 30.2
who = "Carol"
say = "!ZorvBot send 2"
[[event]]
at = 30.3
who = "Dave"
say = "!ZorvBot send list"
)";

// One life of the robot on a data directory: a world, the robot and its journal. A life
// that crashes is torn down without any of its ending steps, as a killed process is.
class Life {
 public:
  Life(const fs::path& dir, const std::string& toml, bool resume) {
    settings_.data_dir = dir;
    sim::ScenarioLoadResult loaded = sim::LoadScenarioText(toml, "life.toml");
    EXPECT_FALSE(loaded.error);
    run_ = std::make_unique<RobotWorld>(std::move(*loaded.scenario), loop_, settings_, front_end_);
    front_end_.on_note = [this](const std::string& text) { run_->world().recorder().Note(text); };
    journal_ = std::make_unique<JournalLink>(loop_, run_->robot(), resume);
  }
  ~Life() {
    if (run_) run_->world().recorder().set_watcher({});
    if (run_) run_->robot().engine.observer = nullptr;
  }

  bool Open(std::ostream& err) {
    if (!journal_->Open(settings_.data_dir, "test", err)) return false;
    run_->robot().engine.observer = journal_.get();
    run_->world().recorder().set_watcher(
        [this](const sim::EventRecorder::Record& record) { journal_->OnRecord(record); });
    run_->PostStart();
    return true;
  }
  void RunTo(double t) { loop_.RunUntil(Seconds(t)); }
  void End() { journal_->End("duration"); }

  std::vector<nlohmann::json> Records(const std::string& type) {
    return run_->world().recorder().OfType(type);
  }
  Robot& robot() { return run_->robot(); }

  // The process dies the moment the journal has marked `member`'s SEND as sending ("the
  // list": the first part of the mail list): nothing after that reaches the journal, and
  // the run stops.
  void DieWhenSending(const std::string& member) {
    killer_ = std::make_unique<Killer>(*this, member);
    run_->robot().engine.observer = killer_.get();
  }

 private:
  // Passes everything to the journal until the mark it waits for, then cuts it off.
  class Killer : public ObserverFanOut {
   public:
    Killer(Life& life, std::string member) : life_(life), member_(std::move(member)) {
      Add(life.journal_.get());
    }
    void SendClicking(std::string_view entry) override {
      ObserverFanOut::SendClicking(entry);
      if (entry.starts_with(member_ + " ")) Die();
    }
    void PartClicking(RequestKind kind, const std::vector<std::string>& entries) override {
      ObserverFanOut::PartClicking(kind, entries);
      if (kind == RequestKind::kList && member_ == "the list") Die();
    }
    void Die() {
      life_.run_->robot().engine.observer = nullptr;
      life_.run_->world().recorder().set_watcher({});
      life_.loop_.Quit();
    }

   private:
    Life& life_;
    std::string member_;
  };
  std::unique_ptr<Killer> killer_;

  Settings settings_;
  EventLoop loop_{ClockKind::kVirtual, settings_};
  HeadlessFrontEnd front_end_;
  std::unique_ptr<RobotWorld> run_;
  std::unique_ptr<JournalLink> journal_;
};

class JournalLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::ScratchDir("zorv-journal-");
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::unique_ptr<Life> Begin(const std::string& requests, bool resume = false) {
    auto life = std::make_unique<Life>(dir_, Scenario(requests), resume);
    std::ostringstream err;
    EXPECT_TRUE(life->Open(err)) << err.str();
    return life;
  }
  // Read as `zorv history` reads: with what a killed robot left for its next start.
  std::vector<journal::SqlRow> Query(const std::string& sql) {
    std::string error;
    EXPECT_TRUE(journal::CatchUpStopped(dir_, error)) << error;
    journal::SqliteDb db;
    EXPECT_TRUE(db.Open((dir_ / "zorv.db").string(), false)) << db.error();
    std::vector<journal::SqlRow> rows;
    EXPECT_TRUE(db.Run(sql, {}, &rows)) << db.error();
    return rows;
  }
  // Each request's member and state, in the order heard.
  std::vector<std::string> States() {
    std::vector<std::string> states;
    for (const auto& row : Query("SELECT member, state FROM requests ORDER BY id")) {
      states.push_back(journal::AsText(row[0]) + " " + journal::AsText(row[1]));
    }
    return states;
  }
  static std::vector<std::string> MailsTo(Life& life) {
    std::vector<std::string> to;
    for (const auto& mail : life.Records("mail")) {
      if (mail["via"] == "forward") to.push_back(mail["to"][0]);
    }
    return to;
  }
  void ExpectSound() {
    const auto rows = Query("PRAGMA integrity_check");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(journal::AsText(rows[0][0]), "ok");
    // No request has more than one mail.
    EXPECT_TRUE(Query("SELECT request FROM mails WHERE request IS NOT NULL "
                      "GROUP BY request HAVING COUNT(*) > 1")
                    .empty());
  }

  fs::path dir_;
};

TEST_F(JournalLinkTest, EveryRequestAndItsOutcomeAndItsMailAreJournaled) {
  auto life = Begin(kFourRequests + std::string(R"(
[[event]]
at = 30.4
who = "Alice"
say = "!ZorvBot send 0"
)"));
  life->RunTo(120);
  life->End();
  EXPECT_EQ(States(), (std::vector<std::string>{"Alice served", "Bob served", "Carol served",
                                                "Dave served", "Alice refused"}));
  const auto refused = Query("SELECT refused FROM requests WHERE state = 'refused'");
  EXPECT_EQ(journal::AsText(refused[0][0]), "already queued");
  const auto mails = Query(
      "SELECT m.recipient, m.subject, r.member FROM mails m JOIN requests r ON m.request = r.id "
      "ORDER BY m.id");
  ASSERT_EQ(mails.size(), 3u);
  EXPECT_EQ(journal::AsText(mails[0][0]), "Alice");
  EXPECT_EQ(journal::AsText(mails[0][1]), "Elvis - live 1977");
  EXPECT_EQ(journal::AsText(mails[2][2]), "Carol");
  const auto runs = Query("SELECT how, ended IS NOT NULL FROM runs");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(journal::AsText(runs[0][0]), "duration");
  ExpectSound();
}

TEST_F(JournalLinkTest, AfterACrashResumePutsBackWhatWasQueuedInOrderAndServesIt) {
  {
    auto first = Begin(kFourRequests);
    first->RunTo(31.0);  // Alice's mail is out; Bob, Carol and Dave wait
    ASSERT_EQ(MailsTo(*first), std::vector<std::string>{"Alice"});
  }  // killed after Alice's mail went out: her outcome is in the journal
  auto second = Begin("", /*resume=*/true);
  // In their order: Bob's mail before Carol's, and Dave's list with the next mailing.
  second->RunTo(120);
  second->End();
  EXPECT_EQ(MailsTo(*second), (std::vector<std::string>{"Bob", "Carol"}));
  EXPECT_EQ(States(), (std::vector<std::string>{"Alice served", "Bob served", "Carol served",
                                                "Dave served"}));
  const auto runs = Query("SELECT how FROM runs ORDER BY id");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(journal::AsText(runs[0][0]), "crashed");
  ExpectSound();
}

TEST_F(JournalLinkTest, WithoutResumeStartClearsTheLeftoversAndTheJournalSaysSo) {
  {
    auto first = Begin(kFourRequests);
    first->RunTo(31.0);
  }
  auto second = Begin("");
  second->RunTo(120);
  second->End();
  EXPECT_TRUE(second->robot().server.List3.items().empty());
  EXPECT_TRUE(MailsTo(*second).empty());
  EXPECT_EQ(States(), (std::vector<std::string>{"Alice served", "Bob cleared", "Carol cleared",
                                                "Dave cleared"}));
}

TEST_F(JournalLinkTest, ASendCutOffWhileSendingIsNeverSentAgainAndShownOnceAsUncertain) {
  {
    auto first = Begin(kFourRequests);
    first->DieWhenSending("Bob");
    first->RunTo(60);
  }
  ASSERT_EQ(States().at(1), "Bob sending");
  auto second = Begin("", /*resume=*/true);
  second->RunTo(120);
  second->End();
  const std::vector<std::string> mailed = MailsTo(*second);
  EXPECT_EQ(std::count(mailed.begin(), mailed.end(), "Bob"), 0);
  EXPECT_EQ(std::count(mailed.begin(), mailed.end(), "Carol"), 1);
  int uncertain_notes = 0;
  for (const auto& note : second->Records("note")) {
    if (note["text"].get<std::string>().find("Bob (mail 1)") != std::string::npos) ++uncertain_notes;
  }
  EXPECT_EQ(uncertain_notes, 1);
  EXPECT_EQ(States()[1], "Bob uncertain");
  ExpectSound();
}

TEST_F(JournalLinkTest, AListCutOffWhileSendingIsNeverSentAgainAndShownAsUncertain) {
  {
    auto first = Begin(kFourRequests);
    first->DieWhenSending("the list");
    first->RunTo(120);
  }
  ASSERT_EQ(States().at(3), "Dave sending");
  auto second = Begin("", /*resume=*/true);
  second->RunTo(120);
  second->End();
  for (const auto& mail : second->Records("mail")) {
    EXPECT_NE(mail["to"][0], "Dave") << mail.dump();
  }
  int uncertain_notes = 0;
  for (const auto& note : second->Records("note")) {
    if (note["text"].get<std::string>().find("Dave (the mail list)") != std::string::npos) {
      ++uncertain_notes;
    }
  }
  EXPECT_EQ(uncertain_notes, 1);
  EXPECT_EQ(States()[3], "Dave uncertain");
  ExpectSound();
}

// A member may ask again for the mail being sent: the two requests wait under one queue
// text, and each keeps its own outcome and its own mail.
TEST_F(JournalLinkTest, ASendAskedAgainWhileItIsSentKeepsItsOwnOutcomeAndMail) {
  auto life = Begin(R"(
[[event]]
at = 30
who = "Alice"
say = "!ZorvBot send 0"
[[event]]
at = 31.0
who = "Alice"
say = "!ZorvBot send 0"
)");  // after the first mail went out (30.6 s), before the room is told of it
  life->RunTo(120);
  life->End();
  EXPECT_EQ(States(), (std::vector<std::string>{"Alice served", "Alice served"}));
  const auto mails = Query("SELECT request FROM mails ORDER BY id");
  ASSERT_EQ(mails.size(), 2u);
  EXPECT_NE(journal::AsInt(mails[0][0]), journal::AsInt(mails[1][0]));
  ExpectSound();
}

TEST_F(JournalLinkTest, ASecondRobotOnTheSameDataDirectoryRefusesNamingTheFirst) {
  auto first = Begin("");
  Life second(dir_, Scenario(""), false);
  std::ostringstream err;
  EXPECT_FALSE(second.Open(err));
  EXPECT_NE(err.str().find("is in use by zorv (pid "), std::string::npos) << err.str();
}

TEST_F(JournalLinkTest, ABrokenDatabaseIsOneNoteAndTheRobotServesOn) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> spoil;
  };
  const Case cases[] = {
      {"not a database",
       [](const fs::path& db) { std::ofstream(db, std::ios::binary) << std::string(8192, 'x'); }},
      {"truncated",
       [](const fs::path& db) {
         const auto size = fs::file_size(db);
         fs::resize_file(db, size / 2 + 100);
         std::ofstream(db, std::ios::binary | std::ios::in) << "garbage in the header";
       }},
      {"its pending records unreadable",
       [](const fs::path& db) {
         const fs::path pending = db.parent_path() / "zorv.pending";
         fs::remove(pending);
         fs::create_directory(pending);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    {
      auto made = Begin(kFourRequests);
      made->RunTo(60);
      made->End();
    }
    fs::remove(dir_ / "zorv.db-wal");
    fs::remove(dir_ / "zorv.db-shm");
    c.spoil(dir_ / "zorv.db");
    auto life = Begin(kFourRequests);
    life->RunTo(120);
    EXPECT_EQ(MailsTo(*life), (std::vector<std::string>{"Alice", "Bob", "Carol"}));
    int journal_notes = 0;
    for (const auto& note : life->Records("note")) {
      const std::string text = note["text"];
      if (text.find("journal") != std::string::npos || text.find("journaling") != std::string::npos) {
        ++journal_notes;
      }
    }
    EXPECT_EQ(journal_notes, 1);
  }
}

}  // namespace
}  // namespace zorv
