#pragma once

#include <optional>
#include <ostream>
#include <string>

namespace zorv {

struct HistoryOptions {
  std::string data_dir = ".";
  std::optional<std::string> member;
  std::optional<std::string> since;
  std::string format = "table";
};

// `zorv history`: prints what DATA_DIR/zorv.db holds. Returns 0; 1 when there is no
// journal there or it cannot be read.
int RunHistory(const HistoryOptions& options, std::ostream& out, std::ostream& err);

}  // namespace zorv
