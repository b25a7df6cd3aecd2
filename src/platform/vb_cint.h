#pragma once

#include <cstdint>
#include <string_view>

namespace zorv {

// The platform's conversion of a text to a 16-bit integer, as the SEND section reads a
// mail number: a decimal number with an optional sign, decimals and exponent ("12",
// " -3 ", "1.5", "2e1"), blanks allowed around it. The value is rounded to the nearest
// whole number, halves to the even one; one outside -32768..32767 does not convert.
enum class CIntStatus { kOk, kNotANumber, kOutOfRange };

struct CIntResult {
  CIntStatus status = CIntStatus::kNotANumber;
  std::int16_t value = 0;  // when kOk
};

CIntResult VbCInt(std::string_view text);

// Whether the text reads as a number (VbCInt gives kOk or kOutOfRange).
inline bool VbIsNumeric(std::string_view text) {
  return VbCInt(text).status != CIntStatus::kNotANumber;
}

}  // namespace zorv
