// Load on the status server: POLLERS clients poll /api/state back to back and WATCHERS
// follow /api/events, for SECONDS, against a server already running (start one with
// `bench/status_load.py` or `zorv simulate ... --realtime --status 127.0.0.1:PORT`).
// Prints the answers a second, p50, p99 and the largest latency of /api/state, the records
// each watcher got, and the processor time these clients took themselves (they share the
// machine with the server, so their own share says how much of the latency is theirs).
//
// Usage: zorv_status_load PORT [SECONDS] [POLLERS] [WATCHERS] [EVERY_MS] [plain|browser]
//                         [LOOPS]
//        (defaults: 30 200 50 0 plain 8; EVERY_MS > 0: each poller asks once every EVERY_MS,
//        as a page does, instead of back to back; `browser`: each poll says it takes gzip
//        and sends the ETag of the answer it holds in If-None-Match, as a browser's cache
//        does, and a 304 counts as an answer; LOOPS: the threads that drive the pollers'
//        connections, each an epoll loop)
#include <httplib.h>
#include <sys/resource.h>

#include "pollers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PORT [SECONDS] [POLLERS] [WATCHERS] [EVERY_MS] [plain|browser] [LOOPS]\n",
                 argv[0]);
    return 2;
  }
  const int port = std::atoi(argv[1]);
  const int seconds = argc > 2 ? std::atoi(argv[2]) : 30;
  const int pollers = argc > 3 ? std::atoi(argv[3]) : 200;
  const int watchers = argc > 4 ? std::atoi(argv[4]) : 50;
  const int every_ms = argc > 5 ? std::atoi(argv[5]) : 0;
  const bool as_browser = argc > 6 && std::strcmp(argv[6], "browser") == 0;
  const int loops = argc > 7 ? std::atoi(argv[7]) : 8;
  std::vector<int> records(static_cast<std::size_t>(watchers), 0);

  std::vector<std::thread> threads;
  for (int w = 0; w < watchers; ++w) {
    threads.emplace_back([&, w] {
      httplib::Client client("127.0.0.1", port);
      client.set_read_timeout(seconds + 30, 0);
      std::string partial;
      client.Get("/api/events", [&](const char* data, std::size_t length) {
        partial.append(data, length);
        std::size_t at = 0;
        while ((at = partial.find("\n\n")) != std::string::npos) {
          const std::string message = partial.substr(0, at);
          partial.erase(0, at + 2);
          if (message.find("event: ") != std::string::npos &&
              message.find("event: state") == std::string::npos &&
              message.find("event: hello") == std::string::npos) {
            ++records[static_cast<std::size_t>(w)];
          }
        }
        return true;
      });
    });
  }
  const double cpu_before = CpuSeconds();
  PollOptions options;
  options.port = port;
  options.seconds = seconds;
  options.pollers = pollers;
  options.loops = loops;
  options.every_ms = every_ms;
  options.as_browser = as_browser;
  PollFigures polled = Poll(options);
  const double cpu = CpuSeconds() - cpu_before;
  // The watchers end with the run's stream.
  for (std::thread& t : threads) t.join();
  std::vector<double>& latencies = polled.latencies_ms;
  const long not_modified = polled.not_modified;
  const long long body_bytes = polled.body_bytes;
  const int failures = polled.failed;

  std::sort(latencies.begin(), latencies.end());
  const auto at = [&](double q) {
    return latencies.empty() ? 0.0
                             : latencies[std::min(latencies.size() - 1,
                                                  static_cast<std::size_t>(q * latencies.size()))];
  };
  if (every_ms > 0) std::printf("one poll every %d ms each: ", every_ms);
  if (as_browser) std::printf("as browsers (gzip, If-None-Match): ");
  std::printf("%d pollers: %zu answers in %d s (%.0f a second), p50 %.2f ms, p99 %.2f ms, "
              "max %.1f ms, %d failed\n",
              pollers, latencies.size(), seconds, latencies.size() / double(seconds), at(0.5),
              at(0.99), latencies.empty() ? 0.0 : latencies.back(), failures);
  const long full = static_cast<long>(latencies.size()) - not_modified;
  std::printf("answers with the state: %ld (%.0f bytes each on the wire), 304 Not Modified: %ld\n", full,
              full > 0 ? static_cast<double>(body_bytes) / static_cast<double>(full) : 0.0,
              not_modified);
  std::printf("the clients' own processor time: %.1f s in %.1f s (%.2f cores, %d threads "
              "polling)\n", cpu, polled.seconds, cpu / polled.seconds, std::min(loops, pollers));
  const auto [fewest, most] = std::minmax_element(records.begin(), records.end());
  if (watchers > 0) std::printf("%d watchers: %d to %d records each\n", watchers, *fewest, *most);
  return 0;
}
