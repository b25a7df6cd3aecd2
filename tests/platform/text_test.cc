#include "platform/text.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <array>
#include <cstdint>
#include <string>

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

// The C library's own CP1252 converter, as a second opinion on the bytes 0x80..0x9F: the
// round trip cannot see two of them swapped.
std::string SystemCp1252ToUtf8(char byte) {
  iconv_t cd = iconv_open("UTF-8", "CP1252");
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  char out[8] = {};
  char* in_ptr = &byte;
  char* out_ptr = out;
  std::size_t in_left = 1;
  std::size_t out_left = sizeof out;
  const std::size_t converted = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
  iconv_close(cd);
  if (converted == static_cast<std::size_t>(-1)) return {};
  return std::string(out, sizeof out - out_left);
}

TEST(TextConversion, HighControlBytesAreTheirUnicodeCharacters) {
  ASSERT_EQ(SystemCp1252ToUtf8('\x80'), "€") << "the system has no CP1252 converter";
  // The five bytes the code page leaves unassigned keep their C1 value.
  const std::string unassigned = "\x81\x8D\x8F\x90\x9D";
  for (int b = 0x80; b <= 0x9F; ++b) {
    const char byte = static_cast<char>(b);
    std::string expected = SystemCp1252ToUtf8(byte);
    if (unassigned.find(byte) != std::string::npos) {
      expected = {'\xC2', byte};
    }
    EXPECT_EQ(Cp1252ToUtf8(std::string(1, byte)), expected) << "byte 0x" << std::hex << b;
  }
  EXPECT_EQ(Cp1252ToUtf8("\x91\x92\x93\x94"), "‘’“”");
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
