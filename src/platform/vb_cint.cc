#include "platform/vb_cint.h"

#include <string>

namespace zorv {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// The rounding is done on the decimal digits, so "2.5000000000000001" rounds up where a
// conversion through a double would not.
CIntResult VbCInt(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);

  std::size_t i = 0;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';

  std::string digits;   // the digits of the mantissa, the decimal point left out
  long long point = 0;  // the number of mantissa digits before the decimal point
  while (i < text.size() && IsDigit(text[i])) {
    digits += text[i++];
    ++point;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) digits += text[i++];
  }
  if (digits.empty()) return {};

  long long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool exponent_negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponent_negative = text[i++] == '-';
    if (i == text.size() || !IsDigit(text[i])) return {};
    while (i < text.size() && IsDigit(text[i])) {
      if (exponent < 1'000'000) exponent = exponent * 10 + (text[i] - '0');
      ++i;
    }
    if (exponent_negative) exponent = -exponent;
  }
  if (i != text.size()) return {};

  // value = 0.digits * 10^point, with the first digit not 0.
  const std::size_t nonzero = digits.find_first_not_of('0');
  if (nonzero == std::string::npos) return {CIntStatus::kOk, 0};
  digits.erase(0, nonzero);
  point += exponent - static_cast<long long>(nonzero);
  if (point > 5) return {CIntStatus::kOutOfRange, 0};

  long whole = 0;
  for (long long d = 0; d < point; ++d) {
    const std::size_t at = static_cast<std::size_t>(d);
    whole = whole * 10 + (at < digits.size() ? digits[at] - '0' : 0);
  }
  // The fraction's digits start at `point`; before the first digit they are zeros.
  if (point >= 0 && static_cast<std::size_t>(point) < digits.size()) {
    const std::string fraction = digits.substr(static_cast<std::size_t>(point));
    const bool above_half =
        fraction[0] > '5' ||
        (fraction[0] == '5' && fraction.find_first_not_of('0', 1) != std::string::npos);
    const bool half = fraction[0] == '5' && !above_half;
    if (above_half || (half && whole % 2 == 1)) ++whole;
  }
  const long value = negative ? -whole : whole;
  if (value < -32768 || value > 32767) return {CIntStatus::kOutOfRange, 0};
  return {CIntStatus::kOk, static_cast<std::int16_t>(value)};
}

}  // namespace zorv
