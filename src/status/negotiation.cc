#include "status/negotiation.h"

#include <cctype>
#include <charconv>

namespace zorv::status {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// The weight of one Accept-Encoding element's parameters ("q=0.5"); 1 without one.
double Weight(std::string_view params) {
  while (!params.empty()) {
    const std::size_t semicolon = params.find(';');
    const std::string_view param = Trim(params.substr(0, semicolon));
    params = semicolon == std::string_view::npos ? std::string_view() : params.substr(semicolon + 1);
    if (param.size() < 2 || !SameLetters(param.substr(0, 2), "q=")) continue;
    double q = 0;
    const std::string_view value = param.substr(2);
    const auto [end, failed] = std::from_chars(value.data(), value.data() + value.size(), q);
    return failed == std::errc() ? q : 0;
  }
  return 1;
}

}  // namespace

bool AcceptsGzip(std::string_view accept_encoding) {
  double gzip = -1, any = -1;
  while (!accept_encoding.empty()) {
    const std::size_t comma = accept_encoding.find(',');
    const std::string_view element = accept_encoding.substr(0, comma);
    accept_encoding =
        comma == std::string_view::npos ? std::string_view() : accept_encoding.substr(comma + 1);
    const std::size_t semicolon = element.find(';');
    const std::string_view name = Trim(element.substr(0, semicolon));
    const double q =
        semicolon == std::string_view::npos ? 1 : Weight(element.substr(semicolon + 1));
    if (SameLetters(name, "gzip") || SameLetters(name, "x-gzip")) {
      gzip = q;
    } else if (name == "*") {
      any = q;
    }
  }
  return gzip >= 0 ? gzip > 0 : any > 0;
}

bool NoneMatchHolds(std::string_view if_none_match, std::string_view etag) {
  if (Trim(if_none_match) == "*") return true;
  const std::string_view ours = etag.starts_with("W/") ? etag.substr(2) : etag;
  std::size_t at = 0;
  while (at < if_none_match.size()) {
    const char c = if_none_match[at];
    if (c == ' ' || c == '\t' || c == ',') {
      ++at;
      continue;
    }
    if (if_none_match.substr(at).starts_with("W/")) at += 2;
    if (at >= if_none_match.size() || if_none_match[at] != '"') return false;  // not a tag list
    const std::size_t close = if_none_match.find('"', at + 1);
    if (close == std::string_view::npos) return false;
    if (if_none_match.substr(at, close + 1 - at) == ours) return true;
    at = close + 1;
  }
  return false;
}

}  // namespace zorv::status
