#include "platform/vb_like.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

struct LikeCase {
  const char* text;
  const char* pattern;
  bool matches;
};

class VbLikeTest : public ::testing::TestWithParam<LikeCase> {};

TEST_P(VbLikeTest, MatchesAsThePlatformDoes) {
  EXPECT_EQ(VbLike(GetParam().text, GetParam().pattern), GetParam().matches)
      << '"' << GetParam().text << "\" like \"" << GetParam().pattern << '"';
}

INSTANTIATE_TEST_SUITE_P(
    VbLikePatterns, VbLikeTest,
    ::testing::Values(
        LikeCase{"ELVIS", "ELVIS", true}, LikeCase{"ELVIS", "elvis", false},  // binary compare
        LikeCase{"ELVIS", "ELVI", false}, LikeCase{"", "", true}, LikeCase{"A", "", false},
        // "*"
        LikeCase{"( 3) ELVIS - HAWAII", "*ELVIS*", true}, LikeCase{"ELVIS", "*ELVIS*", true},
        LikeCase{"", "*", true}, LikeCase{"", "**", true}, LikeCase{"ABCABD", "*ABD", true},
        LikeCase{"ABCABC", "*ABD*", false}, LikeCase{"AXBXC", "A*B*C", true},
        // "?" and "#"
        LikeCase{"DOORS", "D?ORS", true}, LikeCase{"DORS", "D?ORS", false},
        LikeCase{"PRINCE - 1999", "*PRINCE - ####*", true},
        LikeCase{"PRINCE - 19X9", "*####*", false},
        LikeCase{"A\x95"
                 "B",
                 "A?B", true},
        // Lists.
        LikeCase{"B", "[ABC]", true}, LikeCase{"D", "[ABC]", false}, LikeCase{"D", "[!ABC]", true},
        LikeCase{"A", "[!ABC]", false}, LikeCase{"M", "[A-Z]", true}, LikeCase{"5", "[A-Z]", false},
        LikeCase{"5", "[A-Z0-9]", true}, LikeCase{"-", "[-A]", true}, LikeCase{"-", "[A-]", true},
        LikeCase{"!", "[!]", true}, LikeCase{"*", "[*]", true}, LikeCase{"X", "[*]", false},
        LikeCase{"?", "[?]", true}, LikeCase{"#", "[#]", true}, LikeCase{"AB", "A[]B", true},
        LikeCase{"]", "]", true}, LikeCase{"\xE0", "[\xE0-\xE9]", true},
        // Patterns that are not valid match nothing.
        LikeCase{"[", "[", false}, LikeCase{"ABC", "*[AB*", false}, LikeCase{"B", "[Z-A]", false}));

}  // namespace
}  // namespace zorv
