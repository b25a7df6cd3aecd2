// Load on the status server: POLLERS clients poll /api/state back to back and WATCHERS
// follow /api/events, for SECONDS, against a server already running (start one with
// `bench/status_load.py` or `zorv simulate ... --realtime --status 127.0.0.1:PORT`).
// Prints the answers a second, p50, p99 and the largest latency of /api/state, and the
// records each watcher got.
//
// Usage: zorv_status_load PORT [SECONDS] [POLLERS] [WATCHERS] [EVERY_MS]
//        (defaults: 30 200 50 0; EVERY_MS > 0: each poller asks once every EVERY_MS, as a
//        page does, instead of back to back)
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PORT [SECONDS] [POLLERS] [WATCHERS]\n", argv[0]);
    return 2;
  }
  const int port = std::atoi(argv[1]);
  const int seconds = argc > 2 ? std::atoi(argv[2]) : 30;
  const int pollers = argc > 3 ? std::atoi(argv[3]) : 200;
  const int watchers = argc > 4 ? std::atoi(argv[4]) : 50;
  const int every_ms = argc > 5 ? std::atoi(argv[5]) : 0;
  using Clock = std::chrono::steady_clock;
  std::atomic<bool> stop = false;
  std::mutex mutex;
  std::vector<double> latencies;
  std::vector<int> records(static_cast<std::size_t>(watchers), 0);
  int failures = 0;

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
  for (int p = 0; p < pollers; ++p) {
    threads.emplace_back([&] {
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(true);
      std::vector<double> mine;
      int failed = 0;
      // Pollers at a pace start spread over one period, as pages opened at random times.
      auto next = Clock::now() + std::chrono::milliseconds(every_ms > 0 ? std::rand() % every_ms : 0);
      while (!stop) {
        if (every_ms > 0) {
          std::this_thread::sleep_until(next);
          next += std::chrono::milliseconds(every_ms);
        }
        const auto start = Clock::now();
        const httplib::Result got = client.Get("/api/state");
        if (!got || got->status != 200) {
          ++failed;
          continue;
        }
        mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      }
      const std::lock_guard lock(mutex);
      latencies.insert(latencies.end(), mine.begin(), mine.end());
      failures += failed;
    });
  }
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  stop = true;
  for (std::thread& t : threads) t.join();  // the watchers end with the run's stream

  std::sort(latencies.begin(), latencies.end());
  const auto at = [&](double q) {
    return latencies.empty() ? 0.0
                             : latencies[std::min(latencies.size() - 1,
                                                  static_cast<std::size_t>(q * latencies.size()))];
  };
  if (every_ms > 0) std::printf("one poll every %d ms each: ", every_ms);
  std::printf("%d pollers: %zu answers in %d s (%.0f a second), p50 %.2f ms, p99 %.2f ms, "
              "max %.1f ms, %d failed\n",
              pollers, latencies.size(), seconds, latencies.size() / double(seconds), at(0.5),
              at(0.99), latencies.empty() ? 0.0 : latencies.back(), failures);
  const auto [fewest, most] = std::minmax_element(records.begin(), records.end());
  if (watchers > 0) std::printf("%d watchers: %d to %d records each\n", watchers, *fewest, *most);
  return 0;
}
