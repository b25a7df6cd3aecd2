#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <toml++/toml.h>

#include "sim/document_error.h"
#include "sim/nearest_name.h"

namespace zorv::sim {

// One table of a document and its name in messages ("client", "event[3]").
struct TomlTable {
  const toml::table& table;
  std::string path;

  std::string KeyPath(std::string_view key) const {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
  }
  const toml::node* Find(std::string_view key) const { return table.get(key); }
};

// Reads values out of a parsed TOML document and keeps the first problem found, with the
// file, the line and the key. Each reading step returns false once there is a problem, so
// that a reader can stop at the first. Texts are converted from UTF-8 to code page 1252.
class TomlReader {
 public:
  explicit TomlReader(std::string file) : file_(std::move(file)) {}

  const std::string& file() const { return file_; }
  const std::optional<DocumentError>& error() const { return error_; }

  // Records the problem unless one is already recorded; always false.
  bool Fail(int line, std::string key, std::string message);

  // Lines of a piece of the document that was parsed on its own count from its first line.
  void set_line_offset(int offset) { line_offset_ = offset; }
  int LineOf(const toml::source_region& region) const;
  int LineOf(const TomlTable& t) const { return LineOf(t.table.source()); }

  // Unknown keys are errors, with the nearest known key or the list of all of them: a
  // misspelt key must not be ignored.
  bool CheckKeys(const TomlTable& t, std::span<const std::string_view> known);
  bool CheckKeys(const TomlTable& t, std::initializer_list<std::string_view> known) {
    return CheckKeys(t, std::span<const std::string_view>(known.begin(), known.size()));
  }

  bool Missing(const TomlTable& t, std::string_view key, std::string_view expected);
  bool Wrong(const toml::node& node, const std::string& key, std::string_view expected);

  // A TOML string, converted to code page 1252 (a character the code page lacks is an
  // error).
  bool String(const toml::node& node, const std::string& key, std::string* out,
              std::string_view expected = "a string");
  bool OptionalString(const TomlTable& t, std::string_view key, std::string* out);
  bool RequiredString(const TomlTable& t, std::string_view key, std::string* out,
                      std::string_view expected);
  bool OptionalBool(const TomlTable& t, std::string_view key, bool* out);
  // An optional whole number from 0 to `most`.
  bool OptionalWholeNumber(const TomlTable& t, std::string_view key, int most,
                           std::string_view expected, int* out);

  // One of a few words; `*out` becomes the index of the word found.
  template <std::size_t N>
  bool OptionalWord(const TomlTable& t, std::string_view key, const std::string_view (&words)[N],
                    std::size_t* out) {
    const toml::node* node = t.Find(key);
    if (!node) return true;
    const auto* value = node->as_string();
    if (value) {
      for (std::size_t i = 0; i < N; ++i) {
        if (value->get() == words[i]) {
          *out = i;
          return true;
        }
      }
    }
    return Wrong(*node, t.KeyPath(key), WordChoice(words));
  }

  // A finite number (integer or float).
  static std::optional<double> Number(const toml::node& node);

  // A table, or an array of tables, at the top of the document; null when absent, or
  // when it is something else (a problem then).
  const toml::table* TopTable(const toml::table& root, std::string_view key);
  const toml::array* TopArray(const toml::table& root, std::string_view key);

 private:
  // "\"a\", \"b\" or \"c\"".
  static std::string WordChoice(std::span<const std::string_view> words);

  std::string file_;
  std::optional<DocumentError> error_;
  int line_offset_ = 0;
};

// The line a region of a parsed document starts on.
inline int SourceLine(const toml::source_region& region) {
  return static_cast<int>(region.begin.line);
}

}  // namespace zorv::sim
