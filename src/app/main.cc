// The zorv command: runs scenarios on the simulated chat client.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "app/simulation_run.h"
#ifdef ZORV_HAVE_GUI
#include "gui/gui_run.h"
#endif

#ifndef ZORV_VERSION
#define ZORV_VERSION "0.0.0"
#endif
#ifndef ZORV_SCENARIO_DIR
#define ZORV_SCENARIO_DIR "scenarios"
#endif

namespace {

void AddRunOptions(CLI::App& command, zorv::SimulationOptions& options) {
  command.add_option("--events", options.events_path, "Write the event stream (JSON Lines) here");
  command.add_option("--state", options.state_path, "Write the state dump (JSON) here at the end");
  command.add_option("--data-dir", options.data_dir, "Where the robot's working files go");
  command.add_option("--seed", options.seed, "Seed of the client's latencies (overrides the file)");
  command.add_flag("--realtime", options.realtime, "Run in real time instead of virtual time");
  command.add_flag("--trace", options.trace, "Also print the client's window tree at the end");
  command.add_flag("--quiet", options.quiet, "Print no transcript");
  command.add_flag("--client-process", options.client_process,
                   "Drive zorv-client in a process of its own, in real time (Windows build)");
  command.set_version_flag("--version", ZORV_VERSION);
}

// The bundled demo: next to the executable's scenarios folder when installed, else the
// source tree's.
std::string DemoScenarioPath(const char* argv0) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path beside = fs::weakly_canonical(fs::path(argv0), error).parent_path() /
                          "scenarios" / "demo.toml";
  if (!error && fs::exists(beside)) return beside.string();
  return (fs::path(ZORV_SCENARIO_DIR) / "demo.toml").string();
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("Zorv: a chat-room mail server robot, run on a simulated chat client.", "zorv");
  app.set_version_flag("--version", ZORV_VERSION);
  app.require_subcommand(1);
  // "/tmp/x.toml" is a path, also on Windows (Wine finds Unix paths on its Z: drive).
  app.allow_windows_style_options(false);

  zorv::SimulationOptions simulate_options;
  CLI::App* simulate = app.add_subcommand("simulate", "Run a scenario in virtual time");
  simulate->add_option("scenario", simulate_options.scenario_path, "The scenario file (TOML)")
      ->required();
  AddRunOptions(*simulate, simulate_options);

  zorv::SimulationOptions demo_options;
  CLI::App* demo = app.add_subcommand("demo", "Run the bundled demo scenario");
  AddRunOptions(*demo, demo_options);

  std::string gui_scenario;
  std::optional<std::string> gui_data_dir;
  CLI::App* gui = app.add_subcommand(
      "gui", "The robot's windows on the desktop, in real time, against the simulated client");
  gui->add_option("scenario", gui_scenario, "The scenario file (TOML); the bundled demo if none");
  gui->add_option("--data-dir", gui_data_dir, "Where the robot's working files go");
  gui->set_version_flag("--version", ZORV_VERSION);

  CLI11_PARSE(app, argc, argv);

  if (*simulate) return zorv::RunSimulation(simulate_options);
  if (*demo) {
    demo_options.scenario_path = DemoScenarioPath(argv[0]);
    return zorv::RunSimulation(demo_options);
  }
  if (*gui) {
#ifdef ZORV_HAVE_GUI
    zorv::gui::GuiOptions options;
    options.scenario_path = gui_scenario.empty() ? DemoScenarioPath(argv[0]) : gui_scenario;
    options.data_dir = gui_data_dir;
    return zorv::gui::RunGui(options);
#else
    std::cerr << "zorv: this build has no desktop front end; use `zorv simulate`.\n";
    return 1;
#endif
  }
  return 0;
}
