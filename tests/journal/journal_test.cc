#include "journal/journal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace zorv::journal {
namespace {

namespace fs = std::filesystem;

class JournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::ScratchDir("zorv-journal-db-");
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(JournalTest, ADiskThatFillsStopsJournalingWithOneWordAndNoCrash) {
  std::string error;
  std::unique_ptr<Journal> journal = Journal::Open(dir_, error);
  ASSERT_TRUE(journal) << error;
  std::vector<std::string> told;
  journal->on_failure = [&told](const std::string& why) { told.push_back(why); };
  journal->BeginRun(1, "test");
  // The database may not grow past what it has: the next pages are a full disk.
  std::vector<SqlRow> pages;
  ASSERT_TRUE(journal->db().Run("PRAGMA page_count", {}, &pages));
  ASSERT_TRUE(journal->db().Run("PRAGMA max_page_count = " + std::to_string(AsInt(pages[0][0]))));
  for (int i = 0; i < 2000; ++i) {
    const std::int64_t id = journal->Heard("send", "Member" + std::to_string(i), "1",
                                           "entry " + std::string(200, 'x'), i, "");
    journal->Ended(id, "served", "", i);
  }
  EXPECT_FALSE(journal->working());
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("full"), std::string::npos) << told[0];
  journal->EndRun("duration");  // does nothing, says nothing more
  EXPECT_EQ(told.size(), 1u);
}

TEST_F(JournalTest, SqlTextInAMembersWordsIsStoredAsText) {
  std::string error;
  std::unique_ptr<Journal> journal = Journal::Open(dir_, error);
  ASSERT_TRUE(journal) << error;
  journal->BeginRun(1, "test");
  const std::string evil = "x'); DROP TABLE requests; --";
  const std::int64_t id = journal->Heard("send", evil, evil, evil, 0, "");
  journal->Ended(id, "dropped", evil, 1);
  std::vector<SqlRow> rows;
  ASSERT_TRUE(journal->db().Run("SELECT member, reason FROM requests WHERE id = ?", {id}, &rows));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(AsText(rows[0][0]), evil);
  EXPECT_EQ(AsText(rows[0][1]), evil);
}

// A request heard, marked, mailed and ended in one batch is one row; the same records put
// into the database one by one after a kill give the same rows.
TEST_F(JournalTest, ARunEndedOrKilledLeavesEachRequestInTheStateItsRecordsSay) {
  struct Case {
    const char* name;
    bool killed;
    std::vector<std::string> states;
  };
  const Case cases[] = {
      {"ended",
       false,
       {"Alice served -", "Bob still_queued -", "Carol refused banned", "Dave taken_back asked to",
        "Eve still_queued -"}},
      {"killed",
       true,
       {"Alice served -", "Bob uncertain the robot stopped while sending it", "Carol refused banned",
        "Dave taken_back asked to", "Eve queued -"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    std::string error;
    {
      std::unique_ptr<Journal> journal = Journal::Open(dir_, error);
      ASSERT_TRUE(journal) << error;
      journal->BeginRun(1, "test");
      const std::int64_t alice = journal->Heard("send", "Alice", "1", "Alice - SEND 1", 1, "");
      const std::int64_t bob = journal->Heard("list", "Bob", "LIST", "Bob", 2, "");
      journal->Heard("find", "Carol", "elvis", "Carol elvis", 3, "banned");
      journal->Sending({alice});
      journal->MailSent(alice, "Alice", "Queen - Wembley", 4);
      journal->Ended(alice, "served", "", 5);
      journal->Ended(alice, "dead", "", 6);  // one outcome: the first
      journal->Sending({bob});
      const std::int64_t dave = journal->Heard("send", "Dave", "2", "Dave - SEND 2", 7, "");
      journal->Ended(dave, "taken_back", "asked to", 8);
      journal->Heard("send", "Eve", "3", "Eve - SEND 3", 9, "");
      if (!c.killed) journal->EndRun("duration");
    }
    std::unique_ptr<Journal> next = Journal::Open(dir_, error);
    ASSERT_TRUE(next) << error;
    const Leftovers left = next->TakeLeftovers();
    std::vector<SqlRow> rows;
    ASSERT_TRUE(next->db().Run(
        "SELECT member, state, COALESCE(refused, reason, '-') FROM requests ORDER BY id", {}, &rows));
    std::vector<std::string> states;
    for (const SqlRow& row : rows) {
      states.push_back(AsText(row[0]) + " " + AsText(row[1]) + " " + AsText(row[2]));
    }
    EXPECT_EQ(states, c.states);
    ASSERT_EQ(left.queued.size(), c.killed ? 1u : 0u);
    if (c.killed) {
      EXPECT_EQ(left.queued[0].member, "Eve");
    }
    rows.clear();
    ASSERT_TRUE(next->db().Run("SELECT m.recipient, r.member FROM mails m JOIN requests r "
                               "ON m.request = r.id", {}, &rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(AsText(rows[0][1]), "Alice");
  }
}

// The bytes of zorv.pending, and where each of its records ends.
std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
std::vector<std::size_t> RecordEnds(const std::string& bytes) {
  std::vector<std::size_t> ends;
  std::size_t at = 0;
  for (std::uint32_t size = 0; at + 8 <= bytes.size(); at += 8 + size) {
    std::memcpy(&size, bytes.data() + at, 4);
    if (size == 0) break;
    ends.push_back(at + 8 + size);
  }
  return ends;
}

// What a killed robot wrote reaches the database at the next start, once: also when the
// kill came between a commit and the emptying of zorv.pending, and when the machine
// stopped in the middle of writing a record.
TEST_F(JournalTest, TheNextStartTakesWhatAKilledRobotLeftOnceAndStopsAtATornRecord) {
  struct Case {
    const char* name;
    // Given the file's bytes, the bytes of Alice's record (committed) and where Bob's and
    // Carol's records end.
    std::function<void(std::string&, const std::string&, std::size_t, std::size_t)> spoil;
    std::vector<std::string> members;
  };
  const Case cases[] = {
      {"killed", [](std::string&, const std::string&, std::size_t, std::size_t) {},
       {"Alice", "Bob", "Carol"}},
      {"killed between a commit and the emptying",
       [](std::string& bytes, const std::string& alice, std::size_t, std::size_t carol) {
         bytes = alice + bytes.substr(0, carol) + std::string(8, '\0');
       },
       {"Alice", "Bob", "Carol"}},
      {"torn in Carol's record",
       [](std::string& bytes, const std::string&, std::size_t, std::size_t carol) {
         bytes.resize(carol - 3);
       },
       {"Alice", "Bob"}},
      {"garbage after Bob's record",
       [](std::string& bytes, const std::string&, std::size_t bob, std::size_t carol) {
         bytes.replace(bob, carol - bob, std::string(carol - bob, '\x7f'));
       },
       {"Alice", "Bob"}},
      {"an older record after the last",
       [](std::string& bytes, const std::string& alice, std::size_t, std::size_t carol) {
         bytes.replace(carol, alice.size(), alice);
       },
       {"Alice", "Bob", "Carol"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    const fs::path pending = dir_ / "zorv.pending";
    std::string error;
    std::string alice;
    {
      std::unique_ptr<Journal> journal = Journal::Open(dir_, error);
      ASSERT_TRUE(journal) << error;
      journal->BeginRun(1, "test");
      journal->Heard("send", "Alice", "1", "Alice - SEND 1", 1, "");
      const std::string bytes = FileBytes(pending);
      ASSERT_EQ(RecordEnds(bytes).size(), 1u);
      alice = bytes.substr(0, RecordEnds(bytes)[0]);
      journal->Flush();
      journal->Heard("send", "Bob", "2", "Bob - SEND 2", 2, "");
      journal->Heard("send", "Carol", "3", "Carol - SEND 3", 3, "");
    }  // killed: no end, no commit
    std::string bytes = FileBytes(pending);
    const std::vector<std::size_t> ends = RecordEnds(bytes);
    ASSERT_EQ(ends.size(), 2u);
    c.spoil(bytes, alice, ends[0], ends[1]);
    std::ofstream(pending, std::ios::binary | std::ios::trunc) << bytes;
    std::unique_ptr<Journal> next = Journal::Open(dir_, error);
    ASSERT_TRUE(next) << error;
    std::vector<SqlRow> rows;
    ASSERT_TRUE(next->db().Run("SELECT member FROM requests ORDER BY id", {}, &rows));
    std::vector<std::string> members;
    for (const SqlRow& row : rows) members.push_back(AsText(row[0]));
    EXPECT_EQ(members, c.members);
    std::vector<PendingRecord> left;
    ASSERT_TRUE(PendingLog::Read(pending, left, error)) << error;
    EXPECT_TRUE(left.empty());
    // The next request takes the next id.
    next->BeginRun(2, "test");
    const std::int64_t id = next->Heard("send", "Dave", "4", "Dave - SEND 4", 4, "");
    EXPECT_EQ(id, static_cast<std::int64_t>(c.members.size()) + 1);
  }
}

}  // namespace
}  // namespace zorv::journal
