#include "sim/client/reactor.h"

#include <algorithm>
#include <utility>

namespace zorv::sim {

Reactor::Reactor(EventLoop& loop, std::uint64_t seed, double latency_min, double latency_max,
                 double spike_chance, double spike_latency)
    : loop_(loop),
      random_(seed),
      latency_min_(latency_min),
      latency_max_(latency_max),
      spike_chance_(spike_chance),
      spike_latency_(spike_latency) {}

void Reactor::SetLatency(double latency_min, double latency_max) {
  latency_min_ = latency_min;
  latency_max_ = latency_max;
}

Duration Reactor::DrawLatency() {
  // Drawn only when spikes are asked for, so that runs without them keep their latencies.
  if (spike_chance_ > 0 && static_cast<double>(random_() >> 11) * 0x1.0p-53 < spike_chance_) {
    return Seconds(spike_latency_);
  }
  if (latency_max_ <= latency_min_) return Seconds(std::max(latency_min_, 0.0));
  // 53 random bits as a fraction in [0, 1): the same on every platform.
  const double fraction = static_cast<double>(random_() >> 11) * 0x1.0p-53;
  return Seconds(std::max(latency_min_ + fraction * (latency_max_ - latency_min_), 0.0));
}

void Reactor::Post(std::function<void()> reaction, std::source_location from) {
  const TimePoint due = std::max(loop_.Now() + DrawLatency(), last_due_);
  last_due_ = due;
  loop_.PostTaskAt(
      due,
      [epoch = std::weak_ptr<std::uint64_t>(epoch_), expected = *epoch_,
       reaction = std::move(reaction)] {
        const std::shared_ptr<std::uint64_t> current = epoch.lock();
        if (current && *current == expected) reaction();
      },
      from);
}

void Reactor::Schedule(std::function<void()> reaction, std::source_location from) {
  Post(std::move(reaction), from);
}

bool Reactor::ScheduleOnce(const std::string& key, std::function<void()> reaction,
                           std::source_location from) {
  if (!pending_.insert(key).second) return false;
  Post(
      [this, key, reaction = std::move(reaction)] {
        pending_.erase(key);
        reaction();
      },
      from);
  return true;
}

void Reactor::CancelAll() {
  ++*epoch_;
  pending_.clear();
  last_due_ = TimePoint{0};
}

}  // namespace zorv::sim
