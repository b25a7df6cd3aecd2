#pragma once

#include <string>
#include <vector>

// Pollers of /api/state driven by a few event loops (epoll) instead of a thread each: with
// 200 of them on the server's own machine, 200 client threads would queue for the
// processors with the server's and their wake-ups would be most of what is measured.
struct PollOptions {
  int port = 0;
  int seconds = 30;
  int pollers = 200;
  int loops = 8;         // threads, each driving pollers / loops connections
  int every_ms = 0;      // 0: back to back
  bool as_browser = false;  // Accept-Encoding gzip and If-None-Match, as a browser's cache
};

struct PollFigures {
  std::vector<double> latencies_ms;  // of every answer, 200 or 304
  long not_modified = 0;
  long long body_bytes = 0;          // of the 200s, as they came over the wire
  int failed = 0;
  double seconds = 0;                // how long they polled
};

PollFigures Poll(const PollOptions& options);
