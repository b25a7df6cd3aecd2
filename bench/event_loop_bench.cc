// Loop events per second of the virtual-time loop: ticks of 1 ms timers, a handler that
// pauses inside itself (as the serving tick does), and a chain of posted tasks.
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/event_loop.h"
#include "platform/timer.h"

namespace zorv {
namespace {

void ReportEvents(benchmark::State& state, std::uint64_t events) {
  state.counters["events/s"] =
      benchmark::Counter(static_cast<double>(events), benchmark::Counter::kIsRate);
  state.SetItemsProcessed(static_cast<std::int64_t>(events));
}

// Three 1 ms timers on a 1 ms platform tick: every virtual millisecond fires all three.
void BM_OneMillisecondTimers(benchmark::State& state) {
  Settings settings;
  settings.platform_tick = std::chrono::milliseconds(1);
  std::uint64_t events = 0;
  for (auto _ : state) {
    EventLoop loop(ClockKind::kVirtual, settings);
    int work = 0;
    Timer a(loop, [&] { ++work; });
    Timer b(loop, [&] { ++work; });
    Timer c(loop, [&] { ++work; });
    for (Timer* t : {&a, &b, &c}) {
      t->set_interval(1);
      t->set_enabled(true);
    }
    loop.RunFor(std::chrono::seconds(10));
    benchmark::DoNotOptimize(work);
    events += loop.events_run();
  }
  ReportEvents(state, events);
}
BENCHMARK(BM_OneMillisecondTimers)->Unit(benchmark::kMillisecond);

// A serving-tick-like handler that pauses inside itself while two other timers and the
// client's posted reactions keep running.
void BM_PausingHandlerWithIdleEvents(benchmark::State& state) {
  Settings settings;
  settings.platform_tick = std::chrono::milliseconds(1);
  std::uint64_t events = 0;
  for (auto _ : state) {
    EventLoop loop(ClockKind::kVirtual, settings);
    Timer serving(loop);
    serving.set_on_timer([&] {
      loop.PostTask(std::chrono::milliseconds(3), [] {});
      loop.Pause(Seconds(0.01));
    });
    Timer housekeeping(loop, [] {});
    Timer notices(loop, [] {});
    for (Timer* t : {&serving, &housekeeping, &notices}) {
      t->set_interval(1);
      t->set_enabled(true);
    }
    loop.RunFor(std::chrono::seconds(10));
    events += loop.events_run();
  }
  ReportEvents(state, events);
}
BENCHMARK(BM_PausingHandlerWithIdleEvents)->Unit(benchmark::kMillisecond);

// Tasks that each post the next one for the next yield.
void BM_PostedTaskChain(benchmark::State& state) {
  Settings settings;
  std::uint64_t events = 0;
  for (auto _ : state) {
    EventLoop loop(ClockKind::kVirtual, settings);
    int remaining = 100000;
    std::function<void()> step = [&] {
      if (--remaining > 0) loop.PostTask(Duration::zero(), step);
    };
    loop.PostTask(Duration::zero(), step);
    while (remaining > 0) loop.Yield();
    events += loop.events_run();
  }
  ReportEvents(state, events);
}
BENCHMARK(BM_PostedTaskChain)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorv
