// zorv-gui: the desktop front end, the one program that loads Qt. `zorv gui ARGS...` runs
// it with the same arguments.
#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

#include "app/gui_command.h"
#include "app/scenario_folders.h"
#include "app/command_line.h"
#include "app/status_options.h"

#ifndef ZORV_VERSION
#define ZORV_VERSION "0.0.0"
#endif

int main(int argc, char** argv) {
  CLI::App app("The robot's windows on the desktop, in real time, against the simulated client.",
               "zorv gui");
  zorv::GuiCommandOptions options;
  app.add_option("scenario", options.scenario_path,
                 "The scenario file (TOML); the bundled demo if none");
  app.add_option("--events", options.events_path, "Write the event stream (JSON Lines) here");
  app.add_option("--state", options.state_path, "Write the state dump (JSON) here at the end");
  app.add_option("--data-dir", options.data_dir, "Where the robot's working files go");
  app.add_option("--seed", options.seed, "Seed of the client's latencies (overrides the file)")
      ->check(zorv::WholeNumberIn(0, 0x7FFF'FFFF'FFFF'FFFFLL));
  zorv::AddStatusOptions(app, options.status);
  zorv::AddJournalOptions(app, options.journal);
  app.set_version_flag("--version", std::string("zorv ") + ZORV_VERSION);
  app.allow_windows_style_options(false);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version end here with 0; every usage error is bad input.
    return app.exit(e) == 0 ? 0 : 2;
  }
  if (options.scenario_path.empty()) {
    options.scenario_path = zorv::BundledScenarioPath(argv[0], "demo.toml");
  }
  return zorv::RunGuiCommand(options);
}
