#include "status/bearer_token.h"

#include <algorithm>
#include <fstream>

namespace zorv::status {
namespace {

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool ConstantTimeEqual(std::string_view a, std::string_view b) {
  // Every byte of the longer text is looked at, whatever the lengths.
  const std::size_t n = std::max(a.size(), b.size());
  unsigned char differ = a.size() == b.size() ? 0 : 1;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    differ |= static_cast<unsigned char>(x ^ y);
  }
  return differ == 0;
}

}  // namespace

std::optional<std::string> ReadTokenFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  if (!in || !std::getline(in, line)) {
    error = "cannot read the token file " + path;
    return std::nullopt;
  }
  const std::string token(Trim(line));
  if (token.empty()) {
    error = "the token file " + path + " holds no token";
    return std::nullopt;
  }
  return token;
}

bool BearerMatches(std::string_view authorization, std::string_view token) {
  constexpr std::string_view kScheme = "Bearer ";
  if (authorization.size() < kScheme.size()) return false;
  const std::string_view scheme = authorization.substr(0, kScheme.size());
  bool scheme_ok = true;
  for (std::size_t i = 0; i < kScheme.size(); ++i) {
    scheme_ok &= (scheme[i] | 0x20) == (kScheme[i] | 0x20);
  }
  const bool token_ok = ConstantTimeEqual(Trim(authorization.substr(kScheme.size())), token);
  return scheme_ok && token_ok;
}

}  // namespace zorv::status
