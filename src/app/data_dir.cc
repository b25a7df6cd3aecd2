#include "app/data_dir.h"

#include <filesystem>
#include <random>
#include <system_error>

#include <fmt/format.h>

namespace zorv {

bool MakeDataDir(const std::string& dir, std::ostream& err) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (!error) return true;
  err << "zorv: cannot make the data directory " << dir << ": " << error.message() << "\n";
  return false;
}

bool UseDataDir(Settings& settings, const std::optional<std::string>& dir, std::ostream& err) {
  if (!dir) return true;
  settings.data_dir = *dir;
  return MakeDataDir(*dir, err);
}

TemporaryDataDir::TemporaryDataDir(const std::string& prefix, std::ostream& err) {
  std::error_code error;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  if (error) {
    err << "zorv: cannot find the temporary folder: " << error.message() << "\n";
    return;
  }
  std::random_device random;
  std::filesystem::path candidate;
  // A name nobody holds: create_directory makes it only when it is not there yet.
  for (int attempt = 0; attempt < 100; ++attempt) {
    candidate = temp / fmt::format("{}{:08x}", prefix, random());
    if (std::filesystem::create_directory(candidate, error)) {
      path_ = candidate.string();
      return;
    }
    if (error) break;
  }
  err << "zorv: cannot make a temporary data directory in " << temp.string() << ": "
      << (error ? error.message() : std::string("every name tried is taken")) << "\n";
}

TemporaryDataDir::~TemporaryDataDir() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace zorv
