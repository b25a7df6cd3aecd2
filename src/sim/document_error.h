#pragma once

#include <string>

namespace zorv::sim {

// What is wrong with a document read from a file: its path, the line, the key and what was
// expected.
struct DocumentError {
  std::string file;
  int line = 0;
  std::string key;
  std::string message;
  // "FILE:LINE: KEY: MESSAGE"
  std::string ToString() const;
};

}  // namespace zorv::sim
