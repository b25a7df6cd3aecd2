#include "platform/vb_cint.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

struct CIntCase {
  const char* text;
  CIntStatus status;
  int value;
};

class VbCIntTest : public ::testing::TestWithParam<CIntCase> {};

TEST_P(VbCIntTest, ConvertsAsThePlatformDoes) {
  const CIntResult result = VbCInt(GetParam().text);
  EXPECT_EQ(result.status, GetParam().status) << GetParam().text;
  if (GetParam().status == CIntStatus::kOk) {
    EXPECT_EQ(result.value, GetParam().value);
  }
  EXPECT_EQ(VbIsNumeric(GetParam().text), GetParam().status != CIntStatus::kNotANumber);
}

constexpr CIntStatus kOk = CIntStatus::kOk;
constexpr CIntStatus kNaN = CIntStatus::kNotANumber;
constexpr CIntStatus kRange = CIntStatus::kOutOfRange;

INSTANTIATE_TEST_SUITE_P(
    VbCIntTexts, VbCIntTest,
    ::testing::Values(
        CIntCase{"12", kOk, 12}, CIntCase{"007", kOk, 7}, CIntCase{"  3  ", kOk, 3},
        CIntCase{"+4", kOk, 4}, CIntCase{"-1", kOk, -1}, CIntCase{"-0", kOk, 0},
        // Rounding: to the nearest, halves to even, decided on the digits themselves.
        CIntCase{"1.5", kOk, 2}, CIntCase{"2.5", kOk, 2}, CIntCase{"3.5", kOk, 4},
        CIntCase{"-2.5", kOk, -2}, CIntCase{"-3.5", kOk, -4}, CIntCase{"2.49999", kOk, 2},
        CIntCase{"2.500001", kOk, 3}, CIntCase{"0.5", kOk, 0}, CIntCase{".7", kOk, 1},
        CIntCase{"4.", kOk, 4}, CIntCase{"0.05", kOk, 0},
        // Exponents.
        CIntCase{"1e3", kOk, 1000}, CIntCase{"1.5E1", kOk, 15}, CIntCase{"25e-1", kOk, 2},
        CIntCase{"35E-1", kOk, 4}, CIntCase{"1e-400", kOk, 0}, CIntCase{"0e999999999", kOk, 0},
        // The 16-bit range.
        CIntCase{"32767", kOk, 32767}, CIntCase{"-32768", kOk, -32768},
        CIntCase{"32767.4", kOk, 32767}, CIntCase{"-32768.5", kOk, -32768},
        CIntCase{"32768", kRange, 0}, CIntCase{"32767.5", kRange, 0}, CIntCase{"-32769", kRange, 0},
        CIntCase{"99999", kRange, 0}, CIntCase{"1e5", kRange, 0}, CIntCase{"1e400", kRange, 0},
        // Not numbers.
        CIntCase{"", kNaN, 0}, CIntCase{"   ", kNaN, 0}, CIntCase{"LIST", kNaN, 0},
        CIntCase{"12A", kNaN, 0}, CIntCase{"1 2", kNaN, 0}, CIntCase{".", kNaN, 0},
        CIntCase{"-", kNaN, 0}, CIntCase{"1e", kNaN, 0}, CIntCase{"1e+", kNaN, 0},
        CIntCase{"--1", kNaN, 0}, CIntCase{"1.2.3", kNaN, 0}, CIntCase{"e5", kNaN, 0}));

}  // namespace
}  // namespace zorv
