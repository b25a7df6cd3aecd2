// The simulated side at scale: a busy room hour of the whole robot (its speed as virtual
// seconds per wall second), members joining a room by the ten thousand, an operator with a
// screen name of megabytes, and the window system's message path.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "robot_on_world.h"
#include "client/window_search.h"
#include "platform/event_loop.h"
#include "platform/settings.h"
#include "sim/scenario.h"
#include "sim/sim_window_system.h"
#include "sim/sim_world.h"

namespace zorv {
namespace {

std::filesystem::path DataDir(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("zorv-bench-" + name);
}

// A signed-on client in the room with `members` members, `mails` FlashMails, Get Mail at
// 2 s and Start at 30 s.
std::string RoomScenario(double duration, int members, int mails) {
  std::string toml = fmt::format(
      "[run]\nseed = 3\nduration = {}\n[client]\ngeneration = 3\nscreen_name = \"ZorvBot\"\n"
      "latency = [0.05, 0.4]\n",
      duration);
  for (int i = 0; i < members; ++i) toml += fmt::format("[[member]]\nname = \"Member{:02}\"\n", i);
  for (int i = 0; i < mails; ++i) {
    toml += fmt::format("[[mail]]\nsubject = \"Artist {} - Recording {}\"\n", i % 37, i);
  }
  toml += "[[event]]\nat = 2\nclick = \"Server.Picture16\"\n";
  toml += "[[event]]\nat = 30\nclick = \"Server.Picture13\"\n";
  return toml;
}

// An hour of a busy room: 26 members, a request every 5 s, in turn a send, a list and a
// search.
std::string BusyRoomHour() {
  std::string toml = RoomScenario(3600, 26, 200);
  int member = 0;
  for (int at = 40, n = 0; at < 3600; at += 5, ++n) {
    std::string request;
    switch (n % 3) {
      case 0:
        request = fmt::format("send {}", (n * 7) % 200);
        break;
      case 1:
        request = "send list";
        break;
      default:
        request = fmt::format("find artist {}", n % 37);
        break;
    }
    toml += fmt::format("[[event]]\nat = {}\nwho = \"Member{:02}\"\nsay = \"!ZorvBot {}\"\n", at,
                        member, request);
    member = (member + 1) % 26;
  }
  return toml;
}

// The counter: virtual seconds run per wall second.
void BM_BusyRoomHour(benchmark::State& state) {
  const std::string toml = BusyRoomHour();
  double virtual_seconds = 0;
  double wall_seconds = 0;
  for (auto _ : state) {
    bench::RobotOnWorld run(toml, DataDir("busy-room"));
    const auto start = std::chrono::steady_clock::now();
    virtual_seconds += run.Run();
    wall_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(run.world().service().accepted_mails().size());
  }
  state.counters["x_real_time"] = virtual_seconds / wall_seconds;
}
BENCHMARK(BM_BusyRoomHour)->Unit(benchmark::kMillisecond)->Iterations(3);

// N distinct members come into the operator's room, one after another, with the client's
// member list kept up to date.
void BM_RoomJoins(benchmark::State& state) {
  const auto joins = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    Settings settings;
    EventLoop loop(ClockKind::kVirtual, settings);
    sim::ScenarioLoadResult loaded = sim::LoadScenarioText(
        "[client]\nscreen_name = \"ZorvBot\"\nlatency = 0.05\n", "joins.toml");
    sim::SimWorld world(std::move(*loaded.scenario), loop);
    loop.RunFor(Seconds(1));
    state.ResumeTiming();
    for (int i = 0; i < joins; ++i) world.service().MemberJoins(fmt::format("Guest {}", i));
    benchmark::DoNotOptimize(world.service().RoomMembers().size());
  }
  state.SetItemsProcessed(state.iterations() * joins);
}
BENCHMARK(BM_RoomJoins)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

// The operator signed on under a screen name of megabytes: the welcome window's caption
// holds it, and the robot says it in every notice, for the default fifteen minutes.
void BM_LongOwnScreenName(benchmark::State& state) {
  const std::string name(static_cast<std::size_t>(state.range(0)) << 20, 'Z');
  std::string toml = RoomScenario(900, 2, 5);
  const std::string own = "screen_name = \"ZorvBot\"";
  toml.replace(toml.find(own), own.size(), "screen_name = \"" + name + "\"");
  for (auto _ : state) {
    bench::RobotOnWorld run(toml, DataDir("long-name"));
    run.world().KeepHistory(false);
    run.Run();
    benchmark::DoNotOptimize(run.world().service().accepted_mails().size());
  }
}
BENCHMARK(BM_LongOwnScreenName)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(1);

// The window tree of a client with a few document windows of a dozen controls each.
class MessageTree {
 public:
  MessageTree() {
    frame_ = Create("AOL Frame25", "America Online", kNoWindow);
    mdi_ = Create("MDIClient", "", frame_);
    for (int d = 0; d < 6; ++d) {
      const Hwnd doc = Create("AOL Child", fmt::format("Document {}", d), mdi_);
      for (int c = 0; c < 12; ++c) last_ = Create("_AOL_Static", fmt::format("Label {}", c), doc);
    }
    hooked_ = Create("_AOL_View", "", mdi_);
    windows_.SetMessageHook(hooked_, {kWmSetText}, [](Hwnd, Msg, WParam, LParam) {});
  }

  Hwnd Create(std::string class_name, std::string caption, Hwnd parent) {
    WindowDescription window;
    window.class_name = std::move(class_name);
    window.caption = std::move(caption);
    window.parent = parent;
    return windows_.CreateWindow(window);
  }

  Settings settings_;
  EventLoop loop_{ClockKind::kVirtual, settings_};
  sim::SimWindowSystem windows_{loop_};
  Hwnd frame_ = kNoWindow;
  Hwnd mdi_ = kNoWindow;
  Hwnd last_ = kNoWindow;
  Hwnd hooked_ = kNoWindow;
};

void BM_SendMessageUnhooked(benchmark::State& state) {
  MessageTree tree;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tree.windows_.SendMessage(tree.last_, kWmGetTextLength, 0, 0));
  }
}
BENCHMARK(BM_SendMessageUnhooked);

void BM_SendMessageHooked(benchmark::State& state) {
  MessageTree tree;
  const char* line = "\r\nAlice:\thello";
  for (auto _ : state) {
    benchmark::DoNotOptimize(tree.windows_.SendMessage(tree.hooked_, kWmSetText, 0,
                                                       reinterpret_cast<LParam>(line)));
  }
}
BENCHMARK(BM_SendMessageHooked);

// The housekeeping tick's search: a title that no window has, over every descendant.
void BM_FindChildByTitleMiss(benchmark::State& state) {
  MessageTree tree;
  for (auto _ : state) {
    benchmark::DoNotOptimize(findchildbytitle(tree.windows_, tree.mdi_, "Get a Member's Profile"));
  }
}
BENCHMARK(BM_FindChildByTitleMiss);

}  // namespace
}  // namespace zorv
