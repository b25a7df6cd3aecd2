#include "sim/toml_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "platform/text.h"

namespace zorv::sim {
namespace {

std::string JoinKeys(std::span<const std::string_view> keys) {
  std::string out;
  for (std::string_view key : keys) {
    if (!out.empty()) out += ", ";
    out += key;
  }
  return out;
}

// `utf8` with each control character (C0, DEL and C1) written as \\u and four hex digits.
std::string VisibleControls(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    const auto next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0;
    if (byte < 0x20 || byte == 0x7F) {
      out += fmt::format("\\u{:04x}", byte);
    } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
      out += fmt::format("\\u{:04x}", next);
      ++i;
    } else {
      out += utf8[i];
    }
  }
  return out;
}

// The first character of `utf8` that code page 1252 lacks, as "'X' (U+XXXX)", or "" when
// every character has a byte.
std::string FirstCharacterWithoutByte(std::string_view utf8) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    std::size_t length = 1;
    if (lead >= 0xF0) {
      length = 4;
    } else if (lead >= 0xE0) {
      length = 3;
    } else if (lead >= 0xC0) {
      length = 2;
    }
    length = std::min(length, utf8.size() - i);
    const std::string_view character = utf8.substr(i, length);
    if (character != "?" && Utf8ToCp1252(character) == "?") {
      std::uint32_t code_point = length == 1 ? lead : lead & (0x7F >> length);
      for (std::size_t k = 1; k < length; ++k) {
        code_point = (code_point << 6) | (static_cast<unsigned char>(character[k]) & 0x3F);
      }
      return fmt::format("'{}' (U+{:04X})", character, code_point);
    }
    i += length;
  }
  return "";
}

}  // namespace

std::string DocumentError::ToString() const {
  std::string out = file;
  if (line > 0) out += fmt::format(":{}", line);
  out += ": ";
  if (!key.empty()) out += key + ": ";
  out += message;
  // The file's own text (a key, a name, a character) is shown, never obeyed by a terminal.
  return VisibleControls(out);
}

bool TomlReader::Fail(int line, std::string key, std::string message) {
  if (!error_) error_ = DocumentError{file_, line, std::move(key), std::move(message)};
  return false;
}

int TomlReader::LineOf(const toml::source_region& region) const {
  const int line = SourceLine(region);
  return line > 0 ? line + line_offset_ : line;
}

bool TomlReader::CheckKeys(const TomlTable& t, std::span<const std::string_view> known) {
  for (auto&& [key, node] : t.table) {
    if (std::find(known.begin(), known.end(), key.str()) != known.end()) continue;
    std::string message = "unknown key";
    const std::string_view closest = NearestName(key.str(), known, 3);
    if (!closest.empty()) {
      message += fmt::format(" (did you mean \"{}\"?)", closest);
    } else {
      message += fmt::format(" (expected one of: {})", JoinKeys(known));
    }
    const int line = SourceLine(key.source()) > 0 ? LineOf(key.source()) : LineOf(node.source());
    return Fail(line, t.KeyPath(key.str()), std::move(message));
  }
  return true;
}

bool TomlReader::Missing(const TomlTable& t, std::string_view key, std::string_view expected) {
  return Fail(LineOf(t), t.KeyPath(key), fmt::format("missing; expected {}", expected));
}

bool TomlReader::Wrong(const toml::node& node, const std::string& key,
                       std::string_view expected) {
  return Fail(LineOf(node.source()), key, fmt::format("expected {}", expected));
}

bool TomlReader::String(const toml::node& node, const std::string& key, std::string* out,
                        std::string_view expected) {
  const auto* value = node.as_string();
  if (!value) return Wrong(node, key, expected);
  const std::string& utf8 = value->get();
  const std::string lacking = FirstCharacterWithoutByte(utf8);
  if (!lacking.empty()) {
    return Fail(
        LineOf(node.source()), key,
        fmt::format("the character {} is not in code page 1252, which all texts use", lacking));
  }
  *out = Utf8ToCp1252(utf8);
  return true;
}

bool TomlReader::OptionalString(const TomlTable& t, std::string_view key, std::string* out) {
  const toml::node* node = t.Find(key);
  return !node || String(*node, t.KeyPath(key), out);
}

bool TomlReader::RequiredString(const TomlTable& t, std::string_view key, std::string* out,
                                std::string_view expected) {
  const toml::node* node = t.Find(key);
  if (!node) return Missing(t, key, expected);
  return String(*node, t.KeyPath(key), out, expected);
}

bool TomlReader::OptionalBool(const TomlTable& t, std::string_view key, bool* out) {
  const toml::node* node = t.Find(key);
  if (!node) return true;
  const auto* value = node->as_boolean();
  if (!value) return Wrong(*node, t.KeyPath(key), "true or false");
  *out = value->get();
  return true;
}

bool TomlReader::OptionalWholeNumber(const TomlTable& t, std::string_view key, int most,
                                     std::string_view expected, int* out) {
  const toml::node* node = t.Find(key);
  if (!node) return true;
  const auto* value = node->as_integer();
  if (!value || value->get() < 0 || value->get() > most) {
    return Wrong(*node, t.KeyPath(key), expected);
  }
  *out = static_cast<int>(value->get());
  return true;
}

std::optional<double> TomlReader::Number(const toml::node& node) {
  double value = 0;
  if (const auto* i = node.as_integer()) {
    value = static_cast<double>(i->get());
  } else if (const auto* f = node.as_floating_point()) {
    value = f->get();
  } else {
    return std::nullopt;
  }
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

const toml::table* TomlReader::TopTable(const toml::table& root, std::string_view key) {
  const toml::node* node = root.get(key);
  if (!node) return nullptr;
  const toml::table* table = node->as_table();
  if (!table) Wrong(*node, std::string(key), fmt::format("a table [{}]", key));
  return table;
}

const toml::array* TomlReader::TopArray(const toml::table& root, std::string_view key) {
  const toml::node* node = root.get(key);
  if (!node) return nullptr;
  const toml::array* array = node->as_array();
  if (!array || !array->is_array_of_tables()) {
    Wrong(*node, std::string(key), fmt::format("an array of tables, written [[{}]]", key));
    return nullptr;
  }
  return array;
}

std::string TomlReader::WordChoice(std::span<const std::string_view> words) {
  std::string expected;
  for (std::size_t i = 0; i < words.size(); ++i) {
    expected += i == 0 ? "" : (i + 1 == words.size() ? " or " : ", ");
    expected += fmt::format("\"{}\"", words[i]);
  }
  return expected;
}

}  // namespace zorv::sim
