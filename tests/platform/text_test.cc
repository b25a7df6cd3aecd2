#include "platform/text.h"

#include <gtest/gtest.h>

#include <array>

namespace zorv {
namespace {

TEST(TextConversion, Cp1252RoundTripsThroughUtf8) {
  const std::string cp1252 = "\x95\xA7\x95 \xF2rmv\xE0l\xE8 \x8B\x9B \xB7\xA0\x80";
  const std::string utf8 = Cp1252ToUtf8(cp1252);
  EXPECT_EQ(utf8, "•§• òrmvàlè ‹› ·\u00A0€");
  EXPECT_EQ(Utf8ToCp1252(utf8), cp1252);
}

TEST(TextConversion, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(TextConversion, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToCp1252("a\u4E2Db"), "a?b");
  EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");       // cut sequence
  EXPECT_EQ(Utf8ToCp1252("\xFF" "x"), "?x");    // not a lead byte
}

struct CaseCase {
  std::string lower;
  std::string upper;
};

class TextCaseTest : public ::testing::TestWithParam<CaseCase> {};

TEST_P(TextCaseTest, UpperAndLowerAreCodePageWide) {
  EXPECT_EQ(UpperCp1252(GetParam().lower), GetParam().upper);
  EXPECT_EQ(LowerCp1252(GetParam().upper), GetParam().lower);
  EXPECT_TRUE(EqualsIgnoreCase(GetParam().lower, GetParam().upper));
}

INSTANTIATE_TEST_SUITE_P(Letters, TextCaseTest,
                         ::testing::Values(CaseCase{"alice", "ALICE"},
                                           CaseCase{"\xE0\xE9\xFE", "\xC0\xC9\xDE"},  // àéþ
                                           CaseCase{"\x9A\x9C\x9E\xFF", "\x8A\x8C\x8E\x9F"},
                                           CaseCase{"\x95\xA7\x95 12", "\x95\xA7\x95 12"}));

TEST(TextCase, SignsWithoutCaseStayPut) {
  EXPECT_EQ(UpperCp1252("\xF7\xDF\xB5"), "\xF7\xDF\xB5");  // ÷ ß µ
  EXPECT_EQ(LowerCp1252("\xD7"), "\xD7");                  // ×
}

TEST(TextCase, ComparisonsIgnoreCase) {
  EXPECT_TRUE(StartsWithIgnoreCase("_AOL_Listbox", "_aol_list"));
  EXPECT_FALSE(StartsWithIgnoreCase("_AOL", "_AOL_Edit"));
  EXPECT_TRUE(ContainsIgnoreCase("Elvis - Live 1977", "LIVE"));
  EXPECT_TRUE(ContainsIgnoreCase("x", ""));
  EXPECT_FALSE(EqualsIgnoreCase("America Online", "America Onlin"));
}

// The code page's case pairs, listed by hand; every other byte has no case.
TEST(TextCase, FoldingTablesCoverEveryByte) {
  std::array<int, 256> upper{};
  std::array<int, 256> lower{};
  for (int b = 0; b < 256; ++b) upper[b] = lower[b] = b;
  auto pair = [&](int small, int capital) {
    upper[small] = capital;
    lower[capital] = small;
  };
  for (int b = 'a'; b <= 'z'; ++b) pair(b, b - 0x20);
  pair(0x9A, 0x8A);  // š Š
  pair(0x9C, 0x8C);  // œ Œ
  pair(0x9E, 0x8E);  // ž Ž
  pair(0xFF, 0x9F);  // ÿ Ÿ
  for (int b = 0xE0; b <= 0xFE; ++b) {
    if (b != 0xF7) pair(b, b - 0x20);  // à..þ but ÷
  }
  std::string all;
  std::string all_upper;
  std::string all_lower;
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const char c = static_cast<char>(b);
    EXPECT_EQ(UpperCp1252Table()[b], upper[b]);
    EXPECT_EQ(LowerCp1252Table()[b], lower[b]);
    EXPECT_EQ(static_cast<unsigned char>(UpperCp1252(c)), upper[b]);
    EXPECT_EQ(static_cast<unsigned char>(LowerCp1252(c)), lower[b]);
    all += c;
    all_upper += static_cast<char>(upper[b]);
    all_lower += static_cast<char>(lower[b]);
  }
  EXPECT_EQ(UpperCp1252(all), all_upper);
  EXPECT_EQ(LowerCp1252(all), all_lower);
  EXPECT_TRUE(EqualsIgnoreCase(all, all_upper));
  EXPECT_TRUE(EqualsIgnoreCase(all_lower, all_upper));
}

}  // namespace
}  // namespace zorv
