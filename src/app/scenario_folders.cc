#include "app/scenario_folders.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#ifndef ZORV_SCENARIO_DIR
#define ZORV_SCENARIO_DIR "scenarios"
#endif
// Where an installed program's scenarios are, from its bin folder.
#ifndef ZORV_INSTALLED_SCENARIO_DIR
#define ZORV_INSTALLED_SCENARIO_DIR "../share/zorv/scenarios"
#endif

namespace zorv {

namespace fs = std::filesystem;

namespace {

// "# Zorv demo: five virtual minutes ... room." → "five virtual minutes ... room."
std::string OpeningSentence(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string text;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind('#', 0) != 0) break;
    line.erase(0, line.find_first_not_of("# "));
    if (line.empty()) break;  // the end of the first paragraph
    text += (text.empty() ? "" : " ") + line;
  }
  if (text.rfind("Zorv", 0) == 0 && text.find(": ") != std::string::npos) {
    text.erase(0, text.find(": ") + 2);
  }
  const std::size_t stop = text.find(". ");
  if (stop != std::string::npos) text.erase(stop + 1);
  return text;
}

}  // namespace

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

std::string ResolveScenarioArgument(const std::string& executable, const std::string& argument,
                                    const std::vector<std::string>& folders) {
  std::error_code error;
  const fs::path given(argument);
  if (argument.empty() || fs::exists(given, error) || given.has_parent_path()) return argument;
  const std::string file = given.extension() == ".toml" ? argument : argument + ".toml";
  const std::string bundled = FindBundledScenario(executable, file, folders);
  return fs::is_regular_file(bundled, error) ? bundled : argument;
}

std::vector<BundledScenario> ListScenarios(const std::string& folder) {
  std::vector<BundledScenario> found;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (entry.path().extension() != ".toml" || !entry.is_regular_file(error)) continue;
    found.push_back({entry.path().stem().string(), OpeningSentence(entry.path())});
  }
  std::sort(found.begin(), found.end(),
            [](const BundledScenario& a, const BundledScenario& b) { return a.name < b.name; });
  return found;
}

std::vector<std::string> BundledScenarioFolders() {
  return {"scenarios", ZORV_INSTALLED_SCENARIO_DIR, ZORV_SCENARIO_DIR};
}

std::string BundledScenarioPath(const char* argv0, const std::string& name) {
  return FindBundledScenario(ExecutablePath(argv0), name, BundledScenarioFolders());
}

}  // namespace zorv
