// The zorv command: runs scenarios on the simulated chat client.
#include <CLI/CLI.hpp>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/data_dir.h"
#include "app/front_end_program.h"
#include "app/scenario_folders.h"
#include "app/history_command.h"
#include "app/serve_command.h"
#include "app/simulation_run.h"
#include "app/status_options.h"
#ifndef _WIN32
#include "app/soak/soak_run.h"  // runs its seeds in child processes: POSIX only
#endif

#ifndef ZORV_VERSION
#define ZORV_VERSION "0.0.0"
#endif

namespace {

void AddRunOptions(CLI::App& command, zorv::SimulationOptions& options) {
  command.add_option("--events", options.events_path, "Write the event stream (JSON Lines) here");
  command.add_option("--state", options.state_path, "Write the state dump (JSON) here at the end");
  command.add_option("--data-dir", options.data_dir, "Where the robot's working files go");
  command.add_option("--seed", options.seed, "Seed of the client's latencies (overrides the file)")
      ->check(zorv::WholeNumberIn(0, 0x7FFF'FFFF'FFFF'FFFFLL));
  command.add_flag("--realtime", options.realtime, "Run in real time instead of virtual time");
  command.add_flag("--trace", options.trace, "Also print the client's window tree at the end");
  command.add_flag("--quiet", options.quiet, "Print no transcript");
  command.add_flag("--client-process", options.client_process,
                   "Drive zorv-client in a process of its own, in real time (Windows build)");
}

std::string DemoScenarioPath(const char* argv0) {
  return zorv::BundledScenarioPath(argv0, "demo.toml");
}

int ListBundledScenarios(const char* argv0) {
  const std::filesystem::path folder = std::filesystem::path(DemoScenarioPath(argv0)).parent_path();
  const std::vector<zorv::BundledScenario> scenarios = zorv::ListScenarios(folder.string());
  if (scenarios.empty()) {
    std::cerr << "zorv: no bundled scenarios in " << folder.string() << "\n";
    return 1;
  }
  std::cout << "Bundled scenarios (in " << folder.string()
            << "), run one with `zorv simulate NAME`:\n";
  std::size_t width = 0;
  for (const zorv::BundledScenario& scenario : scenarios) {
    width = std::max(width, scenario.name.size());
  }
  for (const zorv::BundledScenario& scenario : scenarios) {
    std::cout << "  " << scenario.name << std::string(width + 2 - scenario.name.size(), ' ')
              << scenario.summary << "\n";
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("Zorv: a chat-room mail server robot, run on a simulated chat client.", "zorv");
  app.require_subcommand(1);
  // "/tmp/x.toml" is a path, also on Windows (Wine finds Unix paths on its Z: drive).
  app.allow_windows_style_options(false);

  zorv::SimulationOptions simulate_options;
  CLI::App* simulate = app.add_subcommand("simulate", "Run a scenario in virtual time");
  simulate->add_option("scenario", simulate_options.scenario_path,
                       "The scenario file (TOML), or the name of a bundled one")
      ->required();
  AddRunOptions(*simulate, simulate_options);
  zorv::AddStatusOptions(*simulate, simulate_options.status);
  zorv::AddJournalOptions(*simulate, simulate_options.journal);

  zorv::SimulationOptions demo_options;
  CLI::App* demo = app.add_subcommand("demo", "Run the bundled demo scenario");
  AddRunOptions(*demo, demo_options);
  zorv::AddStatusOptions(*demo, demo_options.status);
  zorv::AddJournalOptions(*demo, demo_options.journal);

  zorv::ServeOptions serve_options;
  CLI::App* serve = app.add_subcommand(
      "serve", "Serve the chat client on the desktop in real time, until Exit, SIGINT or SIGTERM");
#ifdef _WIN32
  serve->footer("Serves whatever chat client runs on the desktop, and waits for one while "
                "there is none. This build has no status page and no journal.");
#else
  serve->footer("The status page is on 127.0.0.1:8470 unless --status says otherwise; the "
                "journal DATA_DIR/zorv.db is always kept.");
  serve->add_option("scenario", serve_options.scenario_path,
                    "The simulated client's scenario (TOML), or the name of a bundled one: only "
                    "the Windows build serves a client of its own")
      ->required();
  serve->add_option("--seed", serve_options.seed,
                    "Seed of the client's latencies (overrides the file)")
      ->check(zorv::WholeNumberIn(0, 0x7FFF'FFFF'FFFF'FFFFLL));
#endif
  serve->add_flag("--start", serve_options.start,
                  "Once the client is signed on: Get Mail, then Start");
  serve->add_option("--config", serve_options.config_path,
                    "The operator's presets (TOML): [robot], list timing, mail source, "
                    "notification, [texts], resume");
  serve->add_option("--events", serve_options.events_path,
                    "Write the event stream (JSON Lines) here");
  serve->add_option("--state", serve_options.state_path,
                    "Write the state dump (JSON) here at the end");
#ifdef ZORV_HAVE_JOURNAL
  serve->add_option("--data-dir", serve_options.data_dir,
                    "Where the robot's working files and its journal (zorv.db) go");
#else
  serve->add_option("--data-dir", serve_options.data_dir, "Where the robot's working files go");
#endif
  serve->add_flag("--quiet", serve_options.quiet, "Print no transcript");
  zorv::AddStatusOptions(*serve, serve_options.status);
  serve->add_flag("--resume", serve_options.resume,
                  "Put back at Start what a run that did not end left queued");

  CLI::App* list_scenarios =
      app.add_subcommand("list-scenarios", "List the bundled scenarios `simulate` runs by name");

  // Listed here; run by zorv-gui, which takes its arguments.
  app.add_subcommand(
      "gui", "The robot's windows on the desktop, in real time, against the simulated client");

#ifdef ZORV_HAVE_JOURNAL
  zorv::HistoryOptions history_options;
  CLI::App* history = app.add_subcommand(
      "history", "What the journal holds: requests, mails, the most asked, per hour, the runs");
  history->add_option("--data-dir", history_options.data_dir, "The data directory of the journal");
  history->add_option("--member", history_options.member, "Only this member's requests");
  history->add_option("--since", history_options.since,
                      "Only from this time on (UTC, e.g. 2026-12-25 or 2026-12-25T08:00)");
  history->add_option("--format", history_options.format, "table, json or csv")
      ->check(CLI::IsMember({"table", "json", "csv"}));
  history->set_version_flag("--version", ZORV_VERSION);
#endif

#ifndef _WIN32
  zorv::soak::SoakOptions soak_options;
  CLI::App* soak = app.add_subcommand(
      "soak", "Run random scenarios with faults, one per seed, and check the robot's invariants");
  soak->add_option("--seeds", soak_options.seeds, "How many seeds")
      ->capture_default_str()
      ->check(zorv::WholeNumberIn(1, 100'000'000));
  soak->add_option("--first", soak_options.first, "The first seed")
      ->capture_default_str()
      ->check(zorv::WholeNumberIn(0, 0x7FFF'FFFF'FFFF'FFFFLL));
  soak->add_option("--duration", soak_options.duration, "Virtual seconds per seed")
      ->capture_default_str()
      ->check(zorv::NumberIn(300.0, 86400.0));
  soak->add_option("--jobs", soak_options.jobs, "Child processes (default: one per core)")
      ->check(zorv::WholeNumberIn(1, 1024));
  soak->add_option("--keep", soak_options.keep, "Write failing seeds' scenarios here");
  soak->add_flag("--restarts", soak_options.restarts,
                 "Kill the robot at random moments and start it again with --resume on its "
                 "journal, then check the journal and the mails");
  soak->add_flag("--worker", soak_options.worker)->group("");  // a child's own runs
#endif

  // The desktop front end is a program of its own: only it loads Qt.
  if (argc >= 2 && std::string_view(argv[1]) == "gui") {
    return zorv::RunFrontEndProgram(argv[0], argc - 2, argv + 2);
  }
  if (const std::optional<int> stop = zorv::ParseCommandLine(app, argc, argv, ZORV_VERSION)) {
    return *stop;
  }
  if (*list_scenarios) return ListBundledScenarios(argv[0]);

#ifndef _WIN32
  if (*soak) {
    soak_options.self = "/proc/self/exe";
    return zorv::soak::RunSoak(soak_options);
  }
#endif

  // The progress line is for a person watching a terminal.
  const bool terminal = isatty(STDERR_FILENO) != 0;
  simulate_options.progress = terminal;
  demo_options.progress = terminal;
  serve_options.progress = terminal;
#ifdef ZORV_HAVE_JOURNAL
  if (*history) return zorv::RunHistory(history_options, std::cout, std::cerr);
#endif
  if (*simulate) {
    simulate_options.scenario_path = zorv::ResolveScenarioArgument(
        zorv::ExecutablePath(argv[0]), simulate_options.scenario_path, zorv::BundledScenarioFolders());
    return zorv::RunSimulation(simulate_options);
  }
  if (*serve) {
    if (!serve_options.scenario_path.empty()) {
      serve_options.scenario_path = zorv::ResolveScenarioArgument(
          zorv::ExecutablePath(argv[0]), serve_options.scenario_path,
          zorv::BundledScenarioFolders());
    }
    return zorv::RunServe(serve_options);
  }
  if (*demo) {
    demo_options.scenario_path = DemoScenarioPath(argv[0]);
    // A demo leaves no working files behind unless it is told where to keep them.
    std::optional<zorv::TemporaryDataDir> scratch;
    if (!demo_options.data_dir) {
      scratch.emplace("zorv-demo-", std::cerr);
      if (scratch->path().empty()) return 1;
      demo_options.data_dir = scratch->path();
    }
    return zorv::RunSimulation(demo_options);
  }
  return 0;
}
