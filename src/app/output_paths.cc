#include "app/output_paths.h"

#include <filesystem>
#include <utility>
#include <vector>

namespace zorv {
namespace {

std::filesystem::path RealPath(const std::filesystem::path& path) {
  std::error_code ignored;
  const std::filesystem::path real = std::filesystem::weakly_canonical(path, ignored);
  return real.empty() ? path : real;
}

}  // namespace

std::optional<std::string> OutputCollision(const std::string& scenario_path,
                                           const std::optional<std::string>& events_path,
                                           const std::optional<std::string>& state_path,
                                           const std::optional<std::string>& data_dir_option) {
  const std::filesystem::path data_dir = data_dir_option.value_or(".");
  const std::vector<std::pair<std::filesystem::path, std::string>> taken = {
      {scenario_path, "the scenario"},
      {data_dir / "zorv.tmp", "the robot's mail list file"},
      {data_dir / "zorv1.tmp", "the robot's search results file"},
      {data_dir / "zorv.log", "the robot's log file"},
  };
  if (events_path && state_path && RealPath(*events_path) == RealPath(*state_path)) {
    // Written one after the other, the state dump would replace the event stream.
    return "--events and --state name the same file " + *state_path;
  }
  const std::pair<const char*, const std::optional<std::string>&> outputs[] = {
      {"--events", events_path}, {"--state", state_path}};
  for (const auto& [option, path] : outputs) {
    if (!path) continue;
    for (const auto& [file, what] : taken) {
      if (file.empty()) continue;  // no scenario: a client on the desktop
      if (RealPath(*path) == RealPath(file)) {
        return std::string(option) + " names " + what + " " + *path;
      }
    }
  }
  return std::nullopt;
}

}  // namespace zorv
