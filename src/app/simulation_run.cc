#include "app/simulation_run.h"

#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "platform/event_loop.h"
#include "platform/settings.h"
#include "sim/scenario.h"
#include "sim/sim_world.h"

namespace zorv {
namespace {

bool WriteFile(const std::string& path, const std::string& what,
               const std::function<void(std::ostream&)>& write) {
  std::ofstream out(path, std::ios::binary);
  if (out) write(out);
  if (!out) {
    std::cerr << "zorv: cannot write the " << what << " to " << path << "\n";
    return false;
  }
  return true;
}

// What the run leaves behind besides the event stream.
nlohmann::json StateDump() {
  return {{"flags", {{"ChatWindowOpen", false}, {"MailLoaded", false}}}};
}

}  // namespace

int RunSimulation(const SimulationOptions& options) {
  sim::ScenarioLoadResult loaded = sim::LoadScenarioFile(options.scenario_path);
  if (loaded.error) {
    std::cerr << "zorv: bad scenario: " << loaded.error->ToString() << "\n";
    return 2;
  }
  sim::Scenario scenario = std::move(*loaded.scenario);
  if (options.seed) scenario.seed = *options.seed;

  Settings settings;
  if (options.data_dir) settings.data_dir = *options.data_dir;
  EventLoop loop(options.realtime ? ClockKind::kSystem : ClockKind::kVirtual, settings);
  sim::SimWorld world(scenario, loop, settings.private_room_link_prefix);
  if (!options.quiet) {
    world.recorder().set_on_record([](const sim::EventRecorder::Record& record) {
      std::cout << sim::EventRecorder::FormatReadable(record) << "\n" << std::flush;
    });
  }

  loop.RunUntil(Seconds(scenario.duration));
  world.recorder().End(loop.quitting() ? "exit" : "duration");
  if (options.trace) std::cout << world.window_system().DumpTree();

  bool written = true;
  if (options.events_path) {
    written &= WriteFile(*options.events_path, "event stream",
                         [&](std::ostream& out) { world.recorder().WriteJsonLines(out); });
  }
  if (options.state_path) {
    written &= WriteFile(*options.state_path, "state dump",
                         [](std::ostream& out) { out << StateDump().dump(1) << "\n"; });
  }
  return written ? 0 : 1;
}

}  // namespace zorv
