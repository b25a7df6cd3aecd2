#include "platform/vb_like.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/text.h"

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

TEST_P(VbLikeTest, CompiledOnceMatchesTheSame) {
  const LikePattern pattern(GetParam().pattern);
  EXPECT_EQ(pattern.Matches(GetParam().text), GetParam().matches);
  // A match leaves nothing behind for the next one.
  pattern.Matches("( 1) SOMETHING ELSE 1999");
  EXPECT_EQ(pattern.Matches(GetParam().text), GetParam().matches);
}

TEST_P(VbLikeTest, FoldedTextMatchesAsItsFoldedCopy) {
  const LikePattern pattern(GetParam().pattern, &UpperCp1252Table());
  for (const std::string& text : {std::string(GetParam().text), LowerCp1252(GetParam().text)}) {
    EXPECT_EQ(pattern.Matches(text), VbLike(UpperCp1252(text), GetParam().pattern))
        << '"' << text << "\" like \"" << GetParam().pattern << '"';
  }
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
        LikeCase{"AB", "A**B", true}, LikeCase{"ABA", "A*A", true}, LikeCase{"A", "A*A", false},
        LikeCase{"ABAB", "*AB*AB*", true}, LikeCase{"ABA", "*AB*AB*", false},
        // "?" and "#"
        LikeCase{"DOORS", "D?ORS", true}, LikeCase{"DORS", "D?ORS", false},
        LikeCase{"PRINCE - 1999", "*PRINCE - ####*", true},
        LikeCase{"PRINCE - 19X9", "*####*", false}, LikeCase{"X1", "*?#", true},
        LikeCase{"A\x95"
                 "B",
                 "A?B", true},
        // Lists.
        LikeCase{"B", "[ABC]", true}, LikeCase{"D", "[ABC]", false}, LikeCase{"D", "[!ABC]", true},
        LikeCase{"A", "[!ABC]", false}, LikeCase{"M", "[A-Z]", true}, LikeCase{"5", "[A-Z]", false},
        LikeCase{"5", "[A-Z0-9]", true}, LikeCase{"-", "[-A]", true}, LikeCase{"-", "[A-]", true},
        LikeCase{"A", "[A-A]", true}, LikeCase{"B", "[A-A]", false},  // a range of one
        LikeCase{"XQY", "X[Q-Q]Y", true},
        LikeCase{"!", "[!]", true}, LikeCase{"*", "[*]", true}, LikeCase{"X", "[*]", false},
        LikeCase{"?", "[?]", true}, LikeCase{"#", "[#]", true}, LikeCase{"AB", "A[]B", true},
        LikeCase{"]", "]", true}, LikeCase{"\xE0", "[\xE0-\xE9]", true},
        LikeCase{"\xC9", "[\xE0-\xE9]", false}, LikeCase{"LOVE ME", "*[DL]O?E*", true},
        // Patterns that are not valid match nothing.
        LikeCase{"[", "[", false}, LikeCase{"ABC", "*[AB*", false}, LikeCase{"B", "[Z-A]", false},
        LikeCase{"", "*[Z-A]*", false}));

// The pattern as pieces that each know what they accept, against a plain table of which
// text prefix each pattern prefix can take.
struct Piece {
  std::string written;
  enum class Kind { kStar, kOne, kNothing } kind;
  std::function<bool(char)> accepts;
};

bool ReferenceLike(const std::string& text, const std::vector<Piece>& pieces) {
  // can[j]: the pieces so far can take text[0, j).
  std::vector<bool> can(text.size() + 1, false);
  can[0] = true;
  for (const Piece& piece : pieces) {
    std::vector<bool> next(text.size() + 1, false);
    for (std::size_t j = 0; j <= text.size(); ++j) {
      switch (piece.kind) {
        case Piece::Kind::kStar:
          next[j] = can[j] || (j > 0 && next[j - 1]);
          break;
        case Piece::Kind::kOne:
          next[j] = j > 0 && can[j - 1] && piece.accepts(text[j - 1]);
          break;
        case Piece::Kind::kNothing:
          next[j] = can[j];
          break;
      }
    }
    can = std::move(next);
  }
  return can[text.size()];
}

TEST(LikePattern, AgreesWithAPlainMatcherOnRandomPatterns) {
  const std::vector<Piece> kinds = {
      {"*", Piece::Kind::kStar, nullptr},
      {"?", Piece::Kind::kOne, [](char) { return true; }},
      {"#", Piece::Kind::kOne, [](char c) { return c >= '0' && c <= '9'; }},
      {"A", Piece::Kind::kOne, [](char c) { return c == 'A'; }},
      {"B", Piece::Kind::kOne, [](char c) { return c == 'B'; }},
      {"1", Piece::Kind::kOne, [](char c) { return c == '1'; }},
      {"[AB]", Piece::Kind::kOne, [](char c) { return c == 'A' || c == 'B'; }},
      {"[!A]", Piece::Kind::kOne, [](char c) { return c != 'A'; }},
      {"[A-B]", Piece::Kind::kOne, [](char c) { return c >= 'A' && c <= 'B'; }},
      {"[B-B]", Piece::Kind::kOne, [](char c) { return c == 'B'; }},
      {"[]", Piece::Kind::kNothing, nullptr},
  };
  const std::string alphabet = "AB1x";
  std::mt19937 random(1252);
  for (int round = 0; round < 3000; ++round) {
    std::vector<Piece> pieces;
    std::string written;
    const int piece_count = static_cast<int>(random() % 9);
    for (int i = 0; i < piece_count; ++i) {
      pieces.push_back(kinds[random() % kinds.size()]);
      written += pieces.back().written;
    }
    const LikePattern pattern(written);
    for (int t = 0; t < 8; ++t) {
      std::string text;
      const int length = static_cast<int>(random() % 11);
      for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
      ASSERT_EQ(pattern.Matches(text), ReferenceLike(text, pieces))
          << '"' << text << "\" like \"" << written << '"';
    }
  }
}

TEST(LikePattern, ManyStarsStayPolynomial) {
  std::string pattern;
  for (int i = 0; i < 500; ++i) pattern += "*A";
  pattern += "*B";
  const std::string text(5000, 'A');
  const LikePattern like(pattern);
  EXPECT_FALSE(like.Matches(text));
  EXPECT_TRUE(like.Matches(text + "B"));
  EXPECT_FALSE(like.Matches(std::string(499, 'A') + "B"));
}

TEST(LikePattern, InvalidPatternsAreReported) {
  EXPECT_TRUE(LikePattern("*[A-Z]*").valid());
  EXPECT_FALSE(LikePattern("*[AB*").valid());
  EXPECT_FALSE(LikePattern("[Z-A]").valid());
}

}  // namespace
}  // namespace zorv
