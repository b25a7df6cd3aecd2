#include "journal/journal.h"

#include <gtest/gtest.h>

#include <filesystem>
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

}  // namespace
}  // namespace zorv::journal
