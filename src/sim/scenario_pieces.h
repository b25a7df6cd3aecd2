#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace zorv::sim {

// One top-level table of a TOML document, as text that parses on its own: a header
// `[key]` or `[[key]]` and everything up to the next top-level header, sub-tables
// `[key.sub]` included.
struct DocumentPiece {
  std::string_view key;
  bool array = false;   // [[key]]
  std::string_view text;
  int first_line = 1;   // the header's line in the document
};

// The document cut into its top-level tables, with what stands before the first header as
// a piece of its own (key ""), so that a large document can be read a table at a time.
// Cuts only a document whose pieces add up to the whole exactly as written: nullopt when
// a header is quoted or otherwise unusual, when a key is both a table and an array of
// tables or is defined twice, or when a sub-table header does not follow its table.
std::optional<std::vector<DocumentPiece>> CutAtTopLevelTables(std::string_view document);

}  // namespace zorv::sim
