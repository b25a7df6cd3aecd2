#include "platform/screen_name.h"

#include "platform/text.h"

namespace zorv {
namespace {

// Digits and the letters of code page 1252 (Latin letters with and without accents).
bool IsLetterOrDigit(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 'a' && byte <= 'z') return true;
  if (byte >= 'A' && byte <= 'Z') return true;
  if (byte >= '0' && byte <= '9') return true;
  // Š Œ Ž š œ ž Ÿ, and À to ÿ but for × and ÷.
  if (byte == 0x8A || byte == 0x8C || byte == 0x8E || byte == 0x9A || byte == 0x9C ||
      byte == 0x9E || byte == 0x9F) {
    return true;
  }
  return byte >= 0xC0 && byte != 0xD7 && byte != 0xF7;
}

}  // namespace

bool IsScreenName(std::string_view name) {
  bool seen_letter_or_digit = false;
  for (char c : name) {
    if (IsLetterOrDigit(c)) {
      seen_letter_or_digit = true;
    } else if (c != ' ') {
      return false;
    }
  }
  return seen_letter_or_digit;
}

std::string ScreenNameKey(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (char c : name) {
    if (c != ' ') out.push_back(LowerCp1252(c));
  }
  return out;
}

bool SameScreenName(std::string_view a, std::string_view b) {
  return ScreenNameKey(a) == ScreenNameKey(b);
}

}  // namespace zorv
