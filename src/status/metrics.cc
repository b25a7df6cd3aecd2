#include "status/metrics.h"

#include <fmt/format.h>

namespace zorv::status {

void Metrics::CountServeSeconds(double seconds) {
  for (std::size_t i = 0; i < kServeBuckets.size(); ++i) {
    if (seconds <= kServeBuckets[i]) {
      ++serve_buckets[i];
      break;
    }
  }
  ++serve_count;
  serve_sum += seconds;
}

std::string FormatPrometheus(const Metrics& m) {
  std::string out;
  out += "# HELP zorv_requests_total Requests heard, by kind and outcome.\n"
         "# TYPE zorv_requests_total counter\n";
  for (const auto& [key, count] : m.requests) {
    // Kinds and outcomes are the program's own words: nothing to escape.
    out += fmt::format("zorv_requests_total{{kind=\"{}\",outcome=\"{}\"}} {}\n", key.first,
                       key.second, count);
  }
  out += "# HELP zorv_queue_length Requests waiting, by queue.\n"
         "# TYPE zorv_queue_length gauge\n";
  for (const auto& [queue, length] : m.queue_length) {
    out += fmt::format("zorv_queue_length{{queue=\"{}\"}} {}\n", queue, length);
  }
  out += fmt::format(
      "# HELP zorv_mails_sent_total Mails the service accepted from the robot.\n"
      "# TYPE zorv_mails_sent_total counter\n"
      "zorv_mails_sent_total {}\n",
      m.mails_sent);
  out += "# HELP zorv_serve_seconds Seconds from a request heard to its outcome.\n"
         "# TYPE zorv_serve_seconds histogram\n";
  std::uint64_t cumulative = 0;
  for (std::size_t i = 0; i < Metrics::kServeBuckets.size(); ++i) {
    cumulative += m.serve_buckets[i];
    out += fmt::format("zorv_serve_seconds_bucket{{le=\"{}\"}} {}\n", Metrics::kServeBuckets[i],
                       cumulative);
  }
  out += fmt::format("zorv_serve_seconds_bucket{{le=\"+Inf\"}} {}\n", m.serve_count);
  out += fmt::format("zorv_serve_seconds_sum {}\n", m.serve_sum);
  out += fmt::format("zorv_serve_seconds_count {}\n", m.serve_count);
  out += fmt::format(
      "# HELP zorv_notes_total Notes the robot gave its operator.\n"
      "# TYPE zorv_notes_total counter\n"
      "zorv_notes_total {}\n",
      m.notes);
  return out;
}

}  // namespace zorv::status
