#include "app/desktop_serve.h"

#ifdef _WIN32
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "app/data_dir.h"
#include "app/desktop_robot.h"
#include "app/interrupt_watch.h"
#include "app/output_paths.h"
#include "app/run_outputs.h"
#include "app/run_watchers.h"
#include "app/serve_start.h"
#include "platform/settings.h"
#endif

#ifdef _WIN32
namespace zorv {
namespace {

// The summary's counts of requests come from the engine's outcomes: the mails are the
// client's records, in its own process.
class OutcomeCount : public EngineObserver {
 public:
  explicit OutcomeCount(RunOutputs& outputs) : outputs_(outputs) {}
  void RequestHeard(RequestKind, std::string_view, std::string_view, std::string_view) override {}
  void SendClicking(std::string_view) override {}
  void RequestEnded(RequestKind kind, std::string_view, RequestEnd end,
                    std::string_view) override {
    outputs_.CountOutcome(kind, end);
  }
  void RunBegun() override {}

 private:
  RunOutputs& outputs_;
};

}  // namespace

int RunDesktopServe(const ServeOptions& options, const OperatorPresets& presets) {
  if (const std::optional<std::string> collision = OutputCollision(
          "", options.events_path, options.state_path, options.data_dir)) {
    std::cerr << "zorv: " << *collision << "\n";
    return 2;
  }
  Settings settings;
  if (!UseDataDir(settings, options.data_dir, std::cerr)) return 1;
  RunOutputs outputs(options.events_path, options.state_path);
  if (!outputs.Open(std::cerr)) return 1;

  DesktopRobot desktop(settings);
  EventLoop& loop = desktop.loop();
  Robot& robot = desktop.robot();
  sim::EventRecorder& recorder = desktop.recorder();
  recorder.set_keep_records(false);
  recorder.set_on_record([&](const sim::EventRecorder::Record& record) {
    outputs.Count(record);
    if (!options.quiet) {
      std::cout << sim::EventRecorder::FormatReadable(record) << "\n" << std::flush;
    }
  });
  outputs.StartStream(recorder);
  // What this build has of the status page and the journal: an explicit ask is told.
  JournalOptions journal;
  journal.resume = options.resume || presets.resume;
  RunWatchers watchers(loop, robot, recorder);
  if (const int failed =
          watchers.Start(options.status, journal, settings.data_dir, "serve", std::cerr)) {
    return failed;
  }
  OutcomeCount outcomes(outputs);
  if (robot.engine_observer() == nullptr) {
    outputs.CountOnlyNotes();
    robot.SetEngineObserver(&outcomes);
  }
  ServeStart serve_start(loop, robot, recorder,
                         options.start ? ServeStart::Serving::kStart : ServeStart::Serving::kWait);
  loop.PostTask(Duration::zero(), [&] {
    robot.Load();
    ApplyOperatorPresets(robot, presets);
    serve_start.Begin();
  });
  InterruptWatch interrupt(loop);
  loop.RunUntil(EventLoop::kNever);
  const std::string end_reason = interrupt.interrupted() ? interrupt.reason() : "exit";
  recorder.End(end_reason);
  watchers.End(end_reason);
  if (robot.engine_observer() == &outcomes) robot.SetEngineObserver(nullptr);
  if (!outputs.Finish(recorder, robot, loop.NowSeconds(), end_reason, std::cerr)) return 1;
  return interrupt.interrupted() ? interrupt.exit_code() : 0;
}

}  // namespace zorv
#endif
