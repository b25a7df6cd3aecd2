#include "app/serve_command.h"

#include <iostream>
#include <utility>

#include "app/desktop_serve.h"
#include "app/operator_config.h"

namespace zorv {

SimulationOptions ServeSimulationOptions(const ServeOptions& options,
                                         const OperatorPresets& presets) {
  SimulationOptions run;
  run.scenario_path = options.scenario_path;
  run.events_path = options.events_path;
  run.state_path = options.state_path;
  run.data_dir = options.data_dir;
  run.seed = options.seed;
  run.realtime = true;
  run.quiet = options.quiet;
  run.progress = options.progress;
  run.status = options.status;
  if (!run.status.address) run.status.address = std::string(kDefaultStatusAddress);
  run.journal.journal = true;
  run.journal.resume = options.resume || presets.resume;
  run.serve = SimulationOptions::Serve{presets, options.start};
  return run;
}

int RunServe(const ServeOptions& options) {
  OperatorPresets presets;
  if (options.config_path) {
    std::optional<OperatorPresets> loaded =
        LoadOperatorConfigOrReport(*options.config_path, std::cerr);
    if (!loaded) return 2;
    presets = std::move(*loaded);
  }
#ifdef _WIN32
  return RunDesktopServe(options, presets);
#else
  if (options.scenario_path.empty()) {
    std::cerr << "zorv: serve: name the scenario of the simulated client to serve: only the "
                 "Windows build serves a client that runs on its own\n";
    return 2;
  }
  return RunSimulation(ServeSimulationOptions(options, presets));
#endif
}

}  // namespace zorv
