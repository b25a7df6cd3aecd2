#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace zorv::status {

// The robot's counters for the metrics page, kept on the loop and copied into each
// published snapshot.
struct Metrics {
  // Requests by kind ("send", "list", "find") and outcome ("refused", "served", "dead",
  // "full", "dropped", "taken_back", "cleared"): each request counted once, at its outcome.
  std::map<std::pair<std::string, std::string>, std::uint64_t> requests;
  // Entries waiting in each queue ("send", "list", "find").
  std::map<std::string, std::uint64_t> queue_length;
  std::uint64_t mails_sent = 0;
  std::uint64_t notes = 0;

  // Seconds from a request heard to its outcome.
  static constexpr std::array<double, 10> kServeBuckets = {1, 2, 5, 10, 20, 30, 60, 120, 300, 600};
  std::array<std::uint64_t, kServeBuckets.size()> serve_buckets{};  // not cumulative
  std::uint64_t serve_count = 0;
  double serve_sum = 0;

  void CountServeSeconds(double seconds);
};

// The metrics in Prometheus' text exposition format (version 0.0.4).
std::string FormatPrometheus(const Metrics& metrics);

}  // namespace zorv::status
