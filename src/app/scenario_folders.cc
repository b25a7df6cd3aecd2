#include "app/scenario_folders.h"

#include <filesystem>
#include <system_error>

namespace zorv {

namespace fs = std::filesystem;

std::string ExecutablePath(const char* argv0) {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (!error && !self.empty()) return self.string();
  return argv0 != nullptr ? argv0 : "";
}

std::string FindBundledScenario(const std::string& executable, const std::string& name,
                                const std::vector<std::string>& folders) {
  std::error_code error;
  const fs::path bin = fs::weakly_canonical(fs::path(executable), error).parent_path();
  fs::path candidate;
  for (const std::string& folder : folders) {
    const fs::path dir(folder);
    candidate = (dir.is_absolute() ? dir : bin / dir) / name;
    if (fs::exists(candidate, error)) return candidate.lexically_normal().string();
  }
  return candidate.lexically_normal().string();
}

}  // namespace zorv
