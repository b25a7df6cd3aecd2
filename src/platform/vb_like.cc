#include "platform/vb_like.h"

#include <bitset>
#include <optional>
#include <vector>

namespace zorv {
namespace {

struct Token {
  enum class Kind { kStar, kOne };  // kOne: exactly one character of `accepts`
  Kind kind = Kind::kOne;
  std::bitset<256> accepts;
};

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

// The list between "[" and "]"; nullopt for a descending range.
std::optional<Token> ParseList(std::string_view list) {
  Token token;
  bool negate = false;
  if (list.size() > 1 && list[0] == '!') {
    negate = true;
    list.remove_prefix(1);
  }
  for (std::size_t i = 0; i < list.size();) {
    if (i + 2 < list.size() && list[i + 1] == '-') {
      const unsigned char low = Byte(list[i]);
      const unsigned char high = Byte(list[i + 2]);
      if (low > high) return std::nullopt;
      for (unsigned c = low; c <= high; ++c) token.accepts.set(c);
      i += 3;
    } else {
      token.accepts.set(Byte(list[i]));
      ++i;
    }
  }
  if (negate) token.accepts.flip();
  return token;
}

// The pattern as tokens; nullopt when it is not valid.
std::optional<std::vector<Token>> Compile(std::string_view pattern) {
  std::vector<Token> tokens;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    Token token;
    if (c == '*') {
      token.kind = Token::Kind::kStar;
    } else if (c == '?') {
      token.accepts.set();
    } else if (c == '#') {
      for (char d = '0'; d <= '9'; ++d) token.accepts.set(Byte(d));
    } else if (c == '[') {
      const std::size_t close = pattern.find(']', i + 1);
      if (close == std::string_view::npos) return std::nullopt;
      const std::string_view list = pattern.substr(i + 1, close - i - 1);
      i = close;
      if (list.empty()) continue;  // "[]" stands for nothing
      std::optional<Token> parsed = ParseList(list);
      if (!parsed) return std::nullopt;
      token = *parsed;
    } else {
      token.accepts.set(Byte(c));
    }
    tokens.push_back(token);
  }
  return tokens;
}

}  // namespace

bool VbLike(std::string_view text, std::string_view pattern) {
  const std::optional<std::vector<Token>> compiled = Compile(pattern);
  if (!compiled) return false;
  const std::vector<Token>& tokens = *compiled;

  // Every token but "*" takes exactly one character, so going back to the last "*" and
  // letting it take one more character is enough.
  std::size_t t = 0;
  std::size_t k = 0;
  std::optional<std::size_t> star;
  std::size_t star_text = 0;
  while (t < text.size()) {
    if (k < tokens.size() && tokens[k].kind == Token::Kind::kStar) {
      star = k++;
      star_text = t;
    } else if (k < tokens.size() && tokens[k].accepts.test(Byte(text[t]))) {
      ++k;
      ++t;
    } else if (star) {
      k = *star + 1;
      t = ++star_text;
    } else {
      return false;
    }
  }
  while (k < tokens.size() && tokens[k].kind == Token::Kind::kStar) ++k;
  return k == tokens.size();
}

}  // namespace zorv
