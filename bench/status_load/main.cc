// Load on the status server: POLLERS clients poll /api/state back to back and WATCHERS
// follow /api/events, for SECONDS, against a server already running (start one with
// `bench/status_load.py` or `zorv simulate ... --realtime --status 127.0.0.1:PORT`).
// Prints the answers a second, p50, p99 and the largest latency of /api/state, the records
// each watcher got, and the processor time these clients took themselves (they share the
// machine with the server, so their own share says how much of the latency is theirs).
//
// Usage: zorv_status_load PORT [SECONDS] [POLLERS] [WATCHERS] [EVERY_MS] [plain|browser]
//        (defaults: 30 200 50 0 plain; EVERY_MS > 0: each poller asks once every EVERY_MS,
//        as a page does, instead of back to back; `browser`: each poll says it takes gzip
//        and sends the ETag of the answer it holds in If-None-Match, as a browser's cache
//        does, and a 304 counts as an answer)
#include <httplib.h>
#include <sys/resource.h>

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
    std::fprintf(stderr, "usage: %s PORT [SECONDS] [POLLERS] [WATCHERS] [EVERY_MS] [plain|browser]\n",
                 argv[0]);
    return 2;
  }
  const int port = std::atoi(argv[1]);
  const int seconds = argc > 2 ? std::atoi(argv[2]) : 30;
  const int pollers = argc > 3 ? std::atoi(argv[3]) : 200;
  const int watchers = argc > 4 ? std::atoi(argv[4]) : 50;
  const int every_ms = argc > 5 ? std::atoi(argv[5]) : 0;
  const bool as_browser = argc > 6 && std::strcmp(argv[6], "browser") == 0;
  using Clock = std::chrono::steady_clock;
  std::atomic<bool> stop = false;
  std::mutex mutex;
  std::vector<double> latencies;
  std::vector<int> records(static_cast<std::size_t>(watchers), 0);
  int failures = 0;
  long not_modified = 0;
  long long body_bytes = 0;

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
  const auto began = Clock::now();
  for (int p = 0; p < pollers; ++p) {
    threads.emplace_back([&] {
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(true);
      std::vector<double> mine;
      int failed = 0;
      long unchanged = 0;
      long long bytes = 0;
      std::string etag;
      // Pollers at a pace start spread over one period, as pages opened at random times.
      auto next = Clock::now() + std::chrono::milliseconds(every_ms > 0 ? std::rand() % every_ms : 0);
      while (!stop) {
        if (every_ms > 0) {
          std::this_thread::sleep_until(next);
          next += std::chrono::milliseconds(every_ms);
        }
        httplib::Headers headers;
        if (as_browser) {
          headers.emplace("Accept-Encoding", "gzip, deflate");
          if (!etag.empty()) headers.emplace("If-None-Match", etag);
        }
        const auto start = Clock::now();
        const httplib::Result got = client.Get("/api/state", headers);
        const auto end = Clock::now();
        if (!got || (got->status != 200 && got->status != 304)) {
          ++failed;
          continue;
        }
        if (got->status == 304) {
          ++unchanged;
        } else {
          etag = got->get_header_value("ETag");
          // What came over the wire (gzip's size, when it came so).
          bytes += got->has_header("Content-Length")
                       ? std::atoll(got->get_header_value("Content-Length").c_str())
                       : static_cast<long long>(got->body.size());
        }
        mine.push_back(std::chrono::duration<double, std::milli>(end - start).count());
      }
      const std::lock_guard lock(mutex);
      latencies.insert(latencies.end(), mine.begin(), mine.end());
      failures += failed;
      not_modified += unchanged;
      body_bytes += bytes;
    });
  }
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  stop = true;
  for (std::size_t t = static_cast<std::size_t>(watchers); t < threads.size(); ++t) threads[t].join();
  const double polled = std::chrono::duration<double>(Clock::now() - began).count();
  const double cpu = CpuSeconds() - cpu_before;
  // The watchers end with the run's stream.
  for (std::size_t t = 0; t < static_cast<std::size_t>(watchers); ++t) threads[t].join();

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
  std::printf("the clients' own processor time: %.1f s in %.1f s (%.2f cores)\n", cpu, polled,
              cpu / polled);
  const auto [fewest, most] = std::minmax_element(records.begin(), records.end());
  if (watchers > 0) std::printf("%d watchers: %d to %d records each\n", watchers, *fewest, *most);
  return 0;
}
