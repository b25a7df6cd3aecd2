#include "sim/scenario_pieces.h"

#include <cstdint>
#include <map>

namespace zorv::sim {
namespace {

bool IsBareKeyChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool ThreeAt(std::string_view line, std::size_t i, char quote) {
  return i + 2 < line.size() && line[i] == quote && line[i + 1] == quote && line[i + 2] == quote;
}

// A header line: `[key]`, `[[key]]`, or with dotted bare keys `[key.sub]`; blanks inside,
// a comment after it.
struct Header {
  std::string_view key;  // the first key
  bool array = false;
  bool dotted = false;
};

std::optional<Header> ReadHeader(std::string_view line) {
  std::size_t i = 0;
  const auto skip_blanks = [&] {
    while (i < line.size() && IsBlank(line[i])) ++i;
  };
  const auto bare_key = [&] {
    const std::size_t start = i;
    while (i < line.size() && IsBareKeyChar(line[i])) ++i;
    return line.substr(start, i - start);
  };
  Header header;
  header.array = line.size() > 1 && line[1] == '[';
  i = header.array ? 2 : 1;
  skip_blanks();
  header.key = bare_key();
  if (header.key.empty()) return std::nullopt;
  skip_blanks();
  while (i < line.size() && line[i] == '.') {
    header.dotted = true;
    ++i;
    skip_blanks();
    if (bare_key().empty()) return std::nullopt;
    skip_blanks();
  }
  for (int closing = header.array ? 2 : 1; closing > 0; --closing) {
    if (i >= line.size() || line[i] != ']') return std::nullopt;
    ++i;
  }
  skip_blanks();
  if (i < line.size() && line[i] != '#' && line[i] != '\r') return std::nullopt;
  return header;
}

enum class Within { kNothing, kBasic, kLiteral, kMultiBasic, kMultiLiteral };

// Where strings and brackets open and close on one line, so that a line starting with
// "[" is known to be a header only outside them.
class Scanner {
 public:
  // False when the line cannot be valid TOML.
  bool ScanLine(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      switch (within_) {
        case Within::kNothing:
          if (c == '#') return true;
          if (c == '"' || c == '\'') {
            const bool triple = ThreeAt(line, i, c);
            within_ = c == '"' ? (triple ? Within::kMultiBasic : Within::kBasic)
                               : (triple ? Within::kMultiLiteral : Within::kLiteral);
            if (triple) i += 2;
          } else if (c == '[' || c == '{') {
            ++depth_;
          } else if (c == ']' || c == '}') {
            if (--depth_ < 0) return false;
          }
          break;
        case Within::kBasic:
          if (c == '\\') {
            ++i;
          } else if (c == '"') {
            within_ = Within::kNothing;
          }
          break;
        case Within::kLiteral:
          if (c == '\'') within_ = Within::kNothing;
          break;
        case Within::kMultiBasic:
        case Within::kMultiLiteral: {
          const char quote = within_ == Within::kMultiBasic ? '"' : '\'';
          if (quote == '"' && c == '\\') {
            ++i;
          } else if (ThreeAt(line, i, quote)) {
            // Up to two more quotes still belong to the text.
            i += 2;
            for (int extra = 0; extra < 2 && i + 1 < line.size() && line[i + 1] == quote; ++extra) {
              ++i;
            }
            within_ = Within::kNothing;
          }
          break;
        }
      }
    }
    // Single-line strings end on their line.
    return within_ != Within::kBasic && within_ != Within::kLiteral;
  }

  bool outside() const { return within_ == Within::kNothing && depth_ == 0; }

 private:
  Within within_ = Within::kNothing;
  int depth_ = 0;
};

}  // namespace

std::optional<std::vector<DocumentPiece>> CutAtTopLevelTables(std::string_view document) {
  if (document.size() >= UINT32_MAX) return std::nullopt;
  std::vector<DocumentPiece> pieces;
  pieces.emplace_back();
  std::string_view piece_key;
  std::map<std::string_view, bool> defined;  // key -> is an array of tables
  Scanner scanner;
  std::uint32_t line_number = 1;
  for (std::size_t start = 0; start < document.size(); ++line_number) {
    std::size_t end = document.find('\n', start);
    if (end == std::string_view::npos) end = document.size();
    const std::string_view line = document.substr(start, end - start);
    std::size_t first = 0;
    while (first < line.size() && IsBlank(line[first])) ++first;
    if (scanner.outside() && first < line.size() && line[first] == '[') {
      const std::optional<Header> header = ReadHeader(line.substr(first));
      if (!header) return std::nullopt;
      if (header->dotted) {
        // A sub-table belongs to the piece of its table.
        if (piece_key != header->key) return std::nullopt;
      } else {
        const auto [it, added] = defined.emplace(header->key, header->array);
        if (!added && !(it->second && header->array)) return std::nullopt;
        const std::size_t key_offset = static_cast<std::size_t>(header->key.data() - line.data());
        if (key_offset > UINT16_MAX || header->key.size() > UINT16_MAX) return std::nullopt;
        pieces.back().size = static_cast<std::uint32_t>(start - pieces.back().begin);
        DocumentPiece& piece = pieces.emplace_back();
        piece.begin = static_cast<std::uint32_t>(start);
        piece.first_line = line_number;
        piece.key_offset = static_cast<std::uint16_t>(key_offset);
        piece.key_size = static_cast<std::uint16_t>(header->key.size());
        piece.array = header->array;
        piece_key = header->key;
      }
    } else if (!scanner.ScanLine(line)) {
      return std::nullopt;
    }
    start = end + 1;
  }
  if (!scanner.outside()) return std::nullopt;
  pieces.back().size = static_cast<std::uint32_t>(document.size() - pieces.back().begin);
  return pieces;
}

}  // namespace zorv::sim
