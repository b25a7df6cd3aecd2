// The soak with restarts: its checks catch each fault they name, and its seeds kill the
// robot, carry its queue over to the next one and pass.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/soak/restart_checks.h"
#include "app/soak/restart_run.h"
#include "journal/journal.h"
#include "journal/sqlite_db.h"
#include "support/scratch_dir.h"

namespace zorv::soak {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class RestartChecksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::ScratchDir("zorv-restart-checks-");
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Two robots: the first hears Alice's SEND and Bob's list and is killed while Alice's
  // mail goes out; the second serves Bob's list. The logs say what each reported.
  struct Journaled {
    std::int64_t alice = 0;
    std::int64_t bob = 0;
  };
  Journaled TwoLives(std::deque<LifeLog>& lives) {
    std::string error;
    Journaled ids;
    {
      auto first = journal::Journal::Open(dir_, error);
      first->TakeLeftovers();
      first->BeginRun(1, "test");
      ids.alice = first->Heard("send", "Alice", "1", "Alice - SEND 1", 30, "");
      ids.bob = first->Heard("list", "Bob", "LIST", "Bob", 31, "");
      first->Sending({ids.alice});
      first->MailSent(ids.alice, "Alice", "Queen - Wembley", 32);
      first->Flush();
      LifeLog& log = lives.emplace_back();
      log.run = first->run();
      log.heard = {{"send", "Alice", "1", false}, {"list", "Bob", "LIST", false}};
      log.run_begun = true;
    }
    auto second = journal::Journal::Open(dir_, error);
    const journal::Leftovers left = second->TakeLeftovers();
    second->BeginRun(2, "test");
    for (const journal::LeftRequest& request : left.queued) second->Requeued(request.id);
    second->Ended(ids.bob, "served", "", 100);
    second->EndRun("duration");
    LifeLog& log = lives.emplace_back();
    log.run = second->run();
    log.ends = {{ids.bob, "served"}};
    log.run_begun = true;
    log.ended = true;
    return ids;
  }

  std::vector<std::string> Check(RestartChecks& checks, const std::deque<LifeLog>& lives) {
    return checks.Finish(lives, dir_ / "zorv.db");
  }

  static sim::EventRecorder::Record Mail(const std::string& to, const std::string& subject) {
    return {0, {{"type", "mail"}, {"to", {to}}, {"subject", subject}}};
  }

  fs::path dir_;
};

TEST_F(RestartChecksTest, AJournalThatKeptEverythingPasses) {
  std::deque<LifeLog> lives;
  TwoLives(lives);
  RestartChecks checks;
  checks.OnRecord(Mail("Alice", "Queen - Wembley"));
  checks.OnRecord(Mail("bob", "\xE2\x80\xA2 server mail list"));
  EXPECT_THAT(Check(checks, lives), IsEmpty());
}

TEST_F(RestartChecksTest, EachFaultIsNamed) {
  struct Case {
    const char* name;
    std::function<void(std::deque<LifeLog>&, const Journaled&, RestartChecks&, journal::SqliteDb&)> spoil;
    const char* found;
    bool alone = true;  // the only violation found
  };
  const Case cases[] = {
      {"a request heard and not journaled",
       [](auto& lives, auto&, auto&, auto&) { lives[1].heard.push_back({"find", "Carol", "ELVIS", false}); },
       "Carol find ELVIS (queued) heard 1 more time(s) than journaled"},
      {"a request journaled twice",
       [](auto&, auto& ids, auto&, auto& db) {
         db.Run("INSERT INTO requests (run, last_run, kind, member, argument, entry, heard, state) "
                "SELECT run, last_run, kind, member, argument, entry, heard, state FROM requests "
                "WHERE id = ?",
                {ids.alice});
       },
       "Alice send 1 (queued) heard 1 fewer time(s) than journaled"},
      {"two outcomes in two lives",
       [](auto& lives, auto& ids, auto&, auto&) { lives[0].ends.push_back({ids.bob, "dead"}); },
       "had 2 outcomes"},
      {"an outcome the journal lost",
       [](auto&, auto& ids, auto&, auto& db) {
         db.Run("UPDATE requests SET state = 'still_queued' WHERE id = ?", {ids.bob});
       },
       "ended served, the journal says still_queued"},
      {"a leftover never put back",
       [](auto&, auto& ids, auto&, auto& db) {
         db.Run("UPDATE requests SET state = 'queued', last_run = 1 WHERE id = ?", {ids.alice});
       },
       "of run 1 was left queued for good"},
      {"a SEND mailed twice",
       [](auto&, auto& ids, auto&, auto& db) {
         db.Run("INSERT INTO mails (run, request, recipient, subject, sent) VALUES (2, ?, 'Alice', 'x', 'now')",
                {ids.alice});
       },
       "was mailed 2 times"},
      {"a member mailed more often than asked",
       [](auto&, auto&, auto& checks, auto&) { checks.OnRecord(Mail("alice", "Queen - Wembley")); },
       "alice got \"Queen - Wembley\" 2 times, having asked 1 time(s) for a send"},
      {"a broken database",
       [this](auto&, auto&, auto&, auto& db) {
         db.Run("PRAGMA wal_checkpoint(TRUNCATE)");  // the rows in the file, then half of it gone
         db.Close();
         fs::remove(dir_ / "zorv.db-wal");
         fs::resize_file(dir_ / "zorv.db", 4096 + 100);
       },
       "the journal fails its integrity check", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::deque<LifeLog> lives;
    const Journaled ids = TwoLives(lives);
    RestartChecks checks;
    checks.OnRecord(Mail("Alice", "Queen - Wembley"));
    journal::SqliteDb db;
    ASSERT_TRUE(db.Open((dir_ / "zorv.db").string(), false));
    c.spoil(lives, ids, checks, db);
    db.Close();
    const std::vector<std::string> found = Check(checks, lives);
    ASSERT_FALSE(found.empty());
    if (c.alone) {
      EXPECT_EQ(found.size(), 1u) << ::testing::PrintToString(found);
    }
    EXPECT_THAT(found[0], HasSubstr(c.found));
  }
}

// Seeds kill the robot and the next one takes the queue over: the journal shows crashed
// runs and requests of one run served in a later one, and every check passes.
TEST(RestartRunTest, SeedsKillTheRobotCarryItsQueueOverAndPass) {
  const fs::path scratch = test::ScratchDir("zorv-restart-run-");
  int crashed = 0;
  int carried_over = 0;
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    const SeedResult result = RunRestartSeed(seed, 1200, scratch);
    EXPECT_THAT(result.violations, IsEmpty());
    journal::SqliteDb db;
    ASSERT_TRUE(db.Open((scratch / "zorv.db").string(), false));
    std::vector<journal::SqlRow> rows;
    ASSERT_TRUE(db.Run("SELECT (SELECT COUNT(*) FROM runs WHERE how = 'crashed'), "
                       "(SELECT COUNT(*) FROM requests WHERE last_run > run)",
                       {}, &rows));
    crashed += static_cast<int>(journal::AsInt(rows[0][0]));
    carried_over += static_cast<int>(journal::AsInt(rows[0][1]));
  }
  fs::remove_all(scratch);
  EXPECT_GE(crashed, 6);
  EXPECT_GT(carried_over, 0);
}

}  // namespace
}  // namespace zorv::soak
