#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <source_location>
#include <string>

#include "platform/event_loop.h"

namespace zorv::sim {

// When the simulated client gets round to what it was asked: each reaction runs after a
// latency drawn from a seeded generator, so a run is reproducible from its seed.
// Reactions run in the order they were asked for (a reaction never overtakes an earlier
// one), and a latency of 0 runs a reaction at the next yield.
class Reactor {
 public:
  // With `spike_chance` > 0 a reaction takes `spike_latency` instead, with that chance.
  Reactor(EventLoop& loop, std::uint64_t seed, double latency_min, double latency_max,
          double spike_chance = 0, double spike_latency = 0);
  Reactor(const Reactor&) = delete;
  Reactor& operator=(const Reactor&) = delete;
  // Pending reactions never run once the reactor is gone.
  ~Reactor() = default;

  // Seconds; a maximum not above the minimum means a fixed latency.
  void SetLatency(double latency_min, double latency_max);

  // `from` is where the reaction was asked for; the loop's pending task carries it.
  void Schedule(std::function<void()> reaction,
                std::source_location from = std::source_location::current());
  // As Schedule, unless a reaction under `key` is still pending: then it does nothing
  // and returns false. The key is free again when its reaction starts.
  bool ScheduleOnce(const std::string& key, std::function<void()> reaction,
                    std::source_location from = std::source_location::current());
  bool IsPending(const std::string& key) const { return pending_.count(key) > 0; }
  // Drops every pending reaction.
  void CancelAll();

 private:
  Duration DrawLatency();
  void Post(std::function<void()> reaction, std::source_location from);

  EventLoop& loop_;
  std::mt19937_64 random_;
  double latency_min_;
  double latency_max_;
  double spike_chance_;
  double spike_latency_;
  TimePoint last_due_{0};
  std::set<std::string> pending_;
  // Counts CancelAll calls; a reaction from an earlier count is dropped. Posted tasks
  // hold it weakly, so they do nothing once the reactor is gone.
  std::shared_ptr<std::uint64_t> epoch_ = std::make_shared<std::uint64_t>(0);
};

}  // namespace zorv::sim
