// Request lines through the chat hook's intake while the queues back up: with serving
// paused (every request stays queued) and while serving takes the queues' heads.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/desktop.h"
#include "forms/headless_front_end.h"
#include "robot/robot.h"
#include "server/request_intake.h"
#include "sim/scenario.h"
#include "sim/sim_world.h"

namespace zorv {
namespace {

// The robot signed on as "ZorvBot" in a simulated room, loaded, with serving enabled; the
// loop does not run while lines are fed, so only the intake touches the queues.
class IntakeRobot {
 public:
  IntakeRobot() {
    sim::ScenarioLoadResult loaded = sim::LoadScenarioText(
        "[client]\ngeneration = 3\nscreen_name = \"ZorvBot\"\nlatency = 0.05\n"
        "[[member]]\nname = \"Alice\"\n",
        "intake_bench.toml");
    data_dir_ = std::filesystem::temp_directory_path() / "zorv-intake-bench";
    std::filesystem::create_directories(data_dir_);
    settings_.data_dir = data_dir_;
    world_ = std::make_unique<sim::SimWorld>(*loaded.scenario, loop_);
    desktop_ = std::make_unique<Desktop>(loop_, world_->window_system(),
                                         world_->client_library(), front_end_, settings_);
    robot_ = std::make_unique<Robot>(*desktop_);
    loop_.RunFor(Seconds(0.5));  // the client comes up
    robot_->Load();
    robot_->server.ServingEnabled = true;
    // A ban list the intake checks every line against.
    for (int i = 0; i < 100; ++i) robot_->server.List7.AddItem("Banned" + std::to_string(i));
  }
  ~IntakeRobot() {
    robot_.reset();
    world_.reset();
    std::filesystem::remove_all(data_dir_);
  }

  Robot& robot() { return *robot_; }

  // Empties the queues and logs the intake fills, and the chat console's echo.
  void Reset() {
    ServerWindow& s = robot_->server;
    for (ListBox* list : {&s.List1, &s.List3, &s.List4, &s.List5, &s.List8, &s.List13, &s.List15})
      list->Clear();
    robot_->chat.Text1.text.clear();
  }

 private:
  Settings settings_;
  EventLoop loop_{ClockKind::kVirtual, settings_};
  HeadlessFrontEnd front_end_;
  std::filesystem::path data_dir_;
  std::unique_ptr<sim::SimWorld> world_;
  std::unique_ptr<Desktop> desktop_;
  std::unique_ptr<Robot> robot_;
};

// `count` lines of distinct members: seven of ten ask for a mail, two search, one asks for
// the list, so every duplicate check looks through the whole queue.
std::vector<std::string> RequestLines(int count) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const std::string who = "Member" + std::to_string(i);
    std::string request;
    switch (i % 10) {
      case 7:
      case 8:
        request = "find elvis " + std::to_string(i % 1000);
        break;
      case 9:
        request = "send list";
        break;
      default:
        request = "send " + std::to_string(i % 500);
    }
    lines.push_back("\r\n" + who + ":\t!ZorvBot " + request);
  }
  return lines;
}

// The serving tick's step for one queue: the head is done and logged.
void ServeHead(ListBox& queue, ListBox& completed) {
  if (queue.ListCount() == 0) return;
  completed.AddItem(queue.List(0));
  queue.RemoveItem(0);
}

enum class Serving { kPaused, kTakingHeads };

void RunIntake(benchmark::State& state, Serving serving) {
  IntakeRobot bench;
  Robot& robot = bench.robot();
  ServerWindow& s = robot.server;
  const std::vector<std::string> lines = RequestLines(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    bench.Reset();
    state.ResumeTiming();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      TakeChatText(robot.engine, lines[i]);
      // Serving keeps up with half of the requests, so the queues still grow.
      if (serving == Serving::kTakingHeads && i % 2 == 1) {
        ServeHead(s.List3, s.List1);
        ServeHead(s.List4, s.List1);
        ServeHead(s.List5, s.List1);
      }
    }
    benchmark::DoNotOptimize(s.List3.ListCount());
  }
  state.counters["queued"] = static_cast<double>(s.List3.ListCount() + s.List4.ListCount() +
                                                 s.List5.ListCount());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(lines.size()));
}

void BM_IntakePaused(benchmark::State& state) { RunIntake(state, Serving::kPaused); }
void BM_IntakeServing(benchmark::State& state) { RunIntake(state, Serving::kTakingHeads); }

BENCHMARK(BM_IntakePaused)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntakeServing)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorv
