#include "app/simulation_run.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>

#include "app/client_process_run.h"
#include "app/robot_world.h"
#include "app/state_dump.h"
#include "forms/headless_front_end.h"
#include "platform/event_loop.h"
#include "platform/settings.h"
#include "robot/robot.h"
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

// What the operator would see and hear goes into the event stream.
void ReportToRecorder(HeadlessFrontEnd& front_end, sim::EventRecorder& recorder) {
  front_end.on_message_box = [&recorder](const HeadlessFrontEnd::MessageBoxShown& box) {
    recorder.MessageBox(box.title, box.text,
                        box.icon == MessageBoxIcon::kStop ? "stop" : "information");
  };
  front_end.on_sound = [&recorder](const std::string& file) { recorder.Sound(file); };
  front_end.on_note = [&recorder](const std::string& text) { recorder.Note(text); };
}

}  // namespace

int RunSimulation(const SimulationOptions& options) {
  if (options.client_process) return RunClientProcessSimulation(options);
  std::optional<sim::Scenario> loaded = LoadScenarioOrReport(options.scenario_path, std::cerr);
  if (!loaded) return 2;
  sim::Scenario scenario = std::move(*loaded);
  if (options.seed) scenario.seed = *options.seed;

  Settings settings;
  if (options.data_dir) {
    settings.data_dir = *options.data_dir;
    // The working files need their folder; a user naming a new one expects it made.
    std::error_code error;
    std::filesystem::create_directories(settings.data_dir, error);
    if (error) {
      std::cerr << "zorv: cannot make the data directory " << *options.data_dir << ": "
                << error.message() << "\n";
      return 1;
    }
  }
  EventLoop loop(options.realtime ? ClockKind::kSystem : ClockKind::kVirtual, settings);
  HeadlessFrontEnd front_end;
  RobotWorld run(scenario, loop, settings, front_end);
  sim::SimWorld& world = run.world();
  Robot& robot = run.robot();
  if (!options.quiet) {
    world.recorder().set_on_record([](const sim::EventRecorder::Record& record) {
      std::cout << sim::EventRecorder::FormatReadable(record) << "\n" << std::flush;
    });
  }
  ReportToRecorder(front_end, world.recorder());
  run.PostStart();

  // At the run's end everything stops, also a wait that some handler is still in.
  loop.PostTaskAt(Seconds(scenario.duration), [&] { loop.Quit(); });
  loop.RunUntil(Seconds(scenario.duration));
  world.recorder().End(robot.ended() ? "exit" : "duration");
  if (options.trace) std::cout << world.window_system().DumpTree();

  bool written = true;
  if (options.events_path) {
    written &= WriteFile(*options.events_path, "event stream",
                         [&](std::ostream& out) { world.recorder().WriteJsonLines(out); });
  }
  if (options.state_path) {
    written &= WriteFile(*options.state_path, "state dump",
                         [&](std::ostream& out) { out << DumpRobotState(robot).dump(1) << "\n"; });
  }
  return written ? 0 : 1;
}

}  // namespace zorv
