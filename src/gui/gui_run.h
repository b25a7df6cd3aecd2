#pragma once

#include <optional>
#include <string>

namespace zorv::gui {

struct GuiOptions {
  std::string scenario_path;
  std::optional<std::string> data_dir;
};

// Runs the scenario's world and the robot in real time with the robot's windows on the
// desktop and a viewer of the simulated world beside them, until the robot exits or the
// viewer is closed (the scenario's duration does not end it). Returns the exit code: 0,
// or 2 for a bad scenario.
int RunGui(const GuiOptions& options);

}  // namespace zorv::gui
