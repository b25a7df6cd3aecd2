#include "app/simulation_run.h"

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "app/client_process_run.h"
#include "app/data_dir.h"
#include "app/operator_recording.h"
#include "app/output_paths.h"
#include "app/progress_line.h"
#include "app/interrupt_watch.h"
#include "app/robot_world.h"
#include "app/run_outputs.h"
#include "app/run_watchers.h"
#include "app/serve_start.h"
#include "forms/headless_front_end.h"
#include "platform/event_loop.h"
#include "platform/settings.h"
#include "robot/robot.h"
#include "sim/scenario.h"
#include "sim/sim_world.h"

namespace zorv {
namespace {

// Requests waiting: SENDs, lists and searches.
int QueuedRequests(Robot& robot) {
  return robot.server.List3.ListCount() + robot.server.List4.ListCount() +
         robot.server.List5.ListCount();
}

}  // namespace

int RunSimulation(const SimulationOptions& options) {
  if (const std::optional<std::string> collision = OutputCollision(options)) {
    std::cerr << "zorv: " << *collision << "\n";
    return 2;
  }
  if (options.status.wanted() && !options.realtime) {
    std::cerr << "zorv: --status needs --realtime: a virtual-time run is over before a page could "
                 "show it\n";
    return 2;
  }
  if (options.client_process) return RunClientProcessSimulation(options);
  std::optional<sim::Scenario> loaded = LoadScenarioOrReport(options.scenario_path, std::cerr);
  if (!loaded) return 2;
  sim::Scenario scenario = std::move(*loaded);
  if (options.seed) scenario.seed = *options.seed;

  Settings settings;
  settings.durable_working_files = false;
  if (!UseDataDir(settings, options.data_dir, std::cerr)) return 1;
  RunOutputs outputs(options.events_path, options.state_path);
  if (!outputs.Open(std::cerr)) return 1;

  EventLoop loop(options.realtime ? ClockKind::kSystem : ClockKind::kVirtual, settings);
  HeadlessFrontEnd front_end;
  const double duration = scenario.duration;
  RobotWorld run(std::move(scenario), loop, settings, front_end);
  if (!ScenarioTargetsExist(run.robot(), run.world().scenario(), std::cerr)) return 2;
  sim::SimWorld& world = run.world();
  Robot& robot = run.robot();
  std::optional<ProgressLine> progress;
  if (options.progress && !options.quiet) progress.emplace(std::cerr, duration);
  const auto show_progress = [&](double seconds) {
    if (progress) progress->Show(seconds, outputs.summary().served(), QueuedRequests(robot));
  };
  world.recorder().set_on_record([&](const sim::EventRecorder::Record& record) {
    outputs.Count(record);
    if (!options.quiet) {
      if (progress) progress->Clear();
      std::cout << sim::EventRecorder::FormatReadable(record) << "\n" << std::flush;
    }
    show_progress(record.t);
  });
  if (progress && options.realtime) {
    // Between events in real time: the line keeps up with the clock.
    loop.SetIdleHandler([&](Duration max_wait) {
      std::this_thread::sleep_for(std::min<Duration>(max_wait, ProgressLine::kRedrawEvery));
      show_progress(loop.NowSeconds());
    });
  }
  ReportToRecorder(front_end, world.recorder());
  // The event stream goes to its file as it is made; nothing of the run is kept for later.
  outputs.StartStream(world.recorder());
  world.KeepHistory(false);
  RunWatchers watchers(loop, robot, world.recorder());
  const std::string command = (options.serve ? "serve " : "simulate ") + options.scenario_path;
  if (const int failed = watchers.Start(options.status, options.journal, settings.data_dir,
                                        command, std::cerr)) {
    return failed;
  }
  std::optional<ServeStart> serve_start;
  if (options.serve) {
    serve_start.emplace(loop, robot, world.recorder(),
                        options.serve->start ? ServeStart::Serving::kStart
                                             : ServeStart::Serving::kWait);
    run.on_loaded = [&] {
      ApplyOperatorPresets(robot, options.serve->presets);
      serve_start->Begin();
    };
  }
  run.PostStart();
  InterruptWatch interrupt(loop);

  // At the run's end everything stops, also a wait that some handler is still in.
  loop.PostTaskAt(Seconds(duration), [&] { loop.Quit(); });
  loop.RunUntil(Seconds(duration));
  loop.SetIdleHandler({});
  const std::string end_reason =
      interrupt.interrupted() ? interrupt.reason() : robot.ended() ? "exit" : "duration";
  world.recorder().End(end_reason);
  watchers.End(end_reason);
  if (progress) progress->Clear();
  world.recorder().set_on_record({});
  if (options.trace) std::cout << world.window_system().DumpTree();

  serve_start.reset();
  if (!outputs.Finish(world.recorder(), robot, loop.NowSeconds(), end_reason, std::cerr)) {
    return 1;
  }
  return interrupt.interrupted() ? interrupt.exit_code() : 0;
}

}  // namespace zorv
