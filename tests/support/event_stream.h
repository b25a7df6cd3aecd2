#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zorv::test {

// An event stream's records, one a line; a line that is not JSON is a discarded value.
inline std::vector<nlohmann::json> ReadStream(const std::filesystem::path& path) {
  std::vector<nlohmann::json> records;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    records.push_back(nlohmann::json::parse(line, nullptr, false));
  }
  return records;
}

}  // namespace zorv::test
