#include "server/queue_entries.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace zorv {
namespace {

struct SendCase {
  std::string entry;
  std::string member;
  std::string argument;
};

void PrintTo(const SendCase& c, std::ostream* os) { *os << '"' << c.entry << '"'; }

class SendEntryParseTest : public ::testing::TestWithParam<SendCase> {};

TEST_P(SendEntryParseTest, ReadsTheMemberAndTheArgument) {
  const SendEntry parsed = SendEntry::Parse(GetParam().entry);
  EXPECT_EQ(parsed.member, GetParam().member);
  EXPECT_EQ(parsed.argument, GetParam().argument);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, SendEntryParseTest,
    ::testing::Values(SendCase{"Alice - SEND 12", "Alice", "12"},
                      // The argument keeps its leading blank: it is served as mail 12.
                      SendCase{"Alice - SEND  12", "Alice", " 12"},
                      SendCase{"Jane Doe - SEND LIST", "Jane Doe", "LIST"},
                      SendCase{"Alice - SEND ", "Alice", ""},
                      // Read as the serving section reads it: up to the first "-".
                      SendCase{"Jo-Ann - SEND 3", "J", "SEND 3"},
                      SendCase{"- SEND 3", "", "3"}, SendCase{"Alice", "Alice", ""}));

TEST(SendEntryTest, AFormattedEntryParsesBack) {
  const SendEntry entry{"Jane Doe", " 7"};
  EXPECT_EQ(entry.Format(), "Jane Doe - SEND  7");
  const SendEntry parsed = SendEntry::Parse(entry.Format());
  EXPECT_EQ(parsed.member, entry.member);
  EXPECT_EQ(parsed.argument, entry.argument);
}

TEST(FindEntryTest, FormatsParsesAndLogs) {
  const FindEntry entry{"Alice", "ELVIS; LIVE"};
  EXPECT_EQ(entry.Format(), "Alice;ELVIS; LIVE");
  EXPECT_EQ(entry.Completed(), "Alice - FIND ELVIS; LIVE");
  // The term is all after the first ";", a later one included.
  const FindEntry parsed = FindEntry::Parse(entry.Format());
  EXPECT_EQ(parsed.member, "Alice");
  EXPECT_EQ(parsed.term, "ELVIS; LIVE");
  EXPECT_EQ(FindEntry::Parse("Alice").member, "Alice");
  EXPECT_EQ(FindEntry::Parse("Alice").term, "");
}

}  // namespace
}  // namespace zorv
