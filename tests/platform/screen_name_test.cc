#include "platform/screen_name.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

struct NameCase {
  const char* name;
  bool is_screen_name;
};

class ScreenNameValidityTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ScreenNameValidityTest, OnlyLettersDigitsAndBlanksMakeAName) {
  EXPECT_EQ(IsScreenName(GetParam().name), GetParam().is_screen_name) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    ScreenNames, ScreenNameValidityTest,
    ::testing::Values(NameCase{"Alice", true}, NameCase{"Bob Smith 2", true},
                      NameCase{"\xC9mile", true},  // Émile
                      NameCase{"", false}, NameCase{"   ", false},
                      NameCase{"Bob:\t!ZorvBot find m[", false}, NameCase{"Eve, Alice", false},
                      NameCase{"Al:ice", false}, NameCase{"Tab\tbed", false},
                      NameCase{"Esc\x1b[2J", false}, NameCase{"x\x95y", false},  // "•"
                      NameCase{"Times\xD7", false}));                          // "×"

TEST(ScreenNameCompareTest, CaseAndBlanksDoNotTell) {
  EXPECT_TRUE(SameScreenName("Alice", "A lice"));
  EXPECT_TRUE(SameScreenName("ALICE", "alice "));
  EXPECT_TRUE(SameScreenName("\xC9mile", "\xE9mile"));  // Émile, émile
  EXPECT_FALSE(SameScreenName("Car", "Carol"));
  EXPECT_FALSE(SameScreenName("Alice", "Alice2"));
}

}  // namespace
}  // namespace zorv
