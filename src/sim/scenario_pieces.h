#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zorv::sim {

// One top-level table of a TOML document, as text that parses on its own: a header
// `[key]` or `[[key]]` and everything up to the next top-level header, sub-tables
// `[key.sub]` included. Held as places in the document, so that a document of a hundred
// thousand tables costs little more to cut.
struct DocumentPiece {
  std::uint32_t begin = 0;  // where its text starts in the document
  std::uint32_t size = 0;
  std::uint32_t first_line = 1;  // the header's line in the document
  std::uint16_t key_offset = 0;  // where the key starts in its text
  std::uint16_t key_size = 0;
  bool array = false;  // [[key]]

  std::string_view Text(std::string_view document) const { return document.substr(begin, size); }
  std::string_view Key(std::string_view document) const {
    return document.substr(begin + key_offset, key_size);
  }
};

// The document cut into its top-level tables, with what stands before the first header as
// a piece of its own (key ""), so that a large document can be read a table at a time.
// Cuts only a document whose pieces add up to the whole exactly as written: nullopt when
// a header is quoted or otherwise unusual (or its key very long, or the document over
// 4 GB), when a key is both a table and an array of tables or is defined twice, or when a
// sub-table header does not follow its table.
std::optional<std::vector<DocumentPiece>> CutAtTopLevelTables(std::string_view document);

}  // namespace zorv::sim
