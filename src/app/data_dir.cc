#include "app/data_dir.h"

#include <filesystem>
#include <system_error>

namespace zorv {

bool MakeDataDir(const std::string& dir, std::ostream& err) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (!error) return true;
  err << "zorv: cannot make the data directory " << dir << ": " << error.message() << "\n";
  return false;
}

}  // namespace zorv
