#pragma once

#include <optional>
#include <string>

#include "app/simulation_run.h"

namespace zorv {

// Why the run's outputs (--events, --state) cannot be written where they are asked for:
// they name the same file, the scenario being run, or one of the robot's working files in
// its data directory, which the run would overwrite or which would overwrite them. Paths are
// compared as the files they reach. Empty when they can.
std::optional<std::string> OutputCollision(const std::string& scenario_path,
                                           const std::optional<std::string>& events_path,
                                           const std::optional<std::string>& state_path,
                                           const std::optional<std::string>& data_dir);
inline std::optional<std::string> OutputCollision(const SimulationOptions& options) {
  return OutputCollision(options.scenario_path, options.events_path, options.state_path,
                         options.data_dir);
}

}  // namespace zorv
