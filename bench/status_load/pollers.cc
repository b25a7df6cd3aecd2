#include "pollers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

struct Connection {
  int fd = -1;
  bool waiting = false;  // a request is out, its answer not whole yet
  Clock::time_point sent;
  Clock::time_point due;
  std::string in;
  std::string etag;
};

int Connect(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  int yes = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  return fd;
}

// The value of header `name` (given in lower case, with its colon) in `head`, or "".
std::string Header(const std::string& head, const std::string& name) {
  std::string lower(head);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::size_t at = lower.find("\r\n" + name);
  if (at == std::string::npos) return {};
  std::size_t begin = at + 2 + name.size();
  while (begin < head.size() && head[begin] == ' ') ++begin;
  return head.substr(begin, head.find("\r\n", begin) - begin);
}

class PollLoop {
 public:
  PollLoop(const PollOptions& options, int connections, std::atomic<bool>& stop)
      : options_(options), stop_(stop), epoll_(epoll_create1(0)) {
    std::mt19937 random(static_cast<unsigned>(connections * 7919 + options.port));
    const auto now = Clock::now();
    for (int i = 0; i < connections; ++i) {
      Connection c;
      // Pollers at a pace start spread over one period, as pages opened at random times.
      c.due = now + std::chrono::milliseconds(options.every_ms > 0 ? random() % options.every_ms : 0);
      connections_.push_back(std::move(c));
    }
  }
  ~PollLoop() {
    for (Connection& c : connections_) {
      if (c.fd >= 0) close(c.fd);
    }
    close(epoll_);
  }

  void Run() {
    while (!stop_) {
      const auto now = Clock::now();
      auto next = now + std::chrono::milliseconds(50);
      for (std::size_t i = 0; i < connections_.size(); ++i) {
        Connection& c = connections_[i];
        if (c.waiting) continue;
        if (c.due <= now) {
          Send(i);
        } else {
          next = std::min(next, c.due);
        }
      }
      epoll_event events[64];
      const int wait_ms = static_cast<int>(
          std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count());
      const int n = epoll_wait(epoll_, events, 64, std::max(0, wait_ms));
      for (int e = 0; e < n; ++e) Receive(events[e].data.u32);
    }
  }

  PollFigures figures;

 private:
  void Send(std::size_t i) {
    Connection& c = connections_[i];
    if (c.fd < 0) {
      c.fd = Connect(options_.port);
      if (c.fd < 0) {
        ++figures.failed;
        c.due = Clock::now() + std::chrono::milliseconds(10);
        return;
      }
      epoll_event event{};
      event.events = EPOLLIN;
      event.data.u32 = static_cast<std::uint32_t>(i);
      epoll_ctl(epoll_, EPOLL_CTL_ADD, c.fd, &event);
    }
    std::string request = "GET /api/state HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: */*\r\n";
    if (options_.as_browser) {
      request += "Accept-Encoding: gzip, deflate\r\n";
      if (!c.etag.empty()) request += "If-None-Match: " + c.etag + "\r\n";
    }
    request += "\r\n";
    c.sent = Clock::now();
    if (write(c.fd, request.data(), request.size()) != static_cast<ssize_t>(request.size())) {
      Drop(c);
      return;
    }
    c.waiting = true;
  }

  void Receive(std::uint32_t i) {
    Connection& c = connections_[i];
    char buffer[16384];
    for (;;) {
      const ssize_t got = read(c.fd, buffer, sizeof buffer);
      if (got > 0) {
        c.in.append(buffer, static_cast<std::size_t>(got));
        continue;
      }
      if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
        Drop(c);
        return;
      }
      break;
    }
    const std::size_t head_end = c.in.find("\r\n\r\n");
    if (head_end == std::string::npos) return;
    const std::string head = c.in.substr(0, head_end);
    const std::size_t length = std::strtoul(Header(head, "content-length:").c_str(), nullptr, 10);
    if (c.in.size() < head_end + 4 + length) return;
    const auto done = Clock::now();
    const int status = head.size() > 12 ? std::atoi(head.c_str() + 9) : 0;
    if (status == 200 || status == 304) {
      figures.latencies_ms.push_back(std::chrono::duration<double, std::milli>(done - c.sent).count());
      if (status == 304) {
        ++figures.not_modified;
      } else {
        figures.body_bytes += static_cast<long long>(length);
        c.etag = Header(head, "etag:");
      }
    } else {
      ++figures.failed;
    }
    c.in.erase(0, head_end + 4 + length);
    c.waiting = false;
    c.due = options_.every_ms > 0 ? c.due + std::chrono::milliseconds(options_.every_ms) : done;
  }

  void Drop(Connection& c) {
    if (c.waiting) ++figures.failed;
    close(c.fd);
    c.fd = -1;
    c.waiting = false;
    c.in.clear();
  }

  const PollOptions& options_;
  std::atomic<bool>& stop_;
  int epoll_;
  std::vector<Connection> connections_;
};

}  // namespace

PollFigures Poll(const PollOptions& options) {
  std::atomic<bool> stop = false;
  const int loops = std::max(1, std::min(options.loops, options.pollers));
  std::vector<std::unique_ptr<PollLoop>> polls;
  for (int l = 0; l < loops; ++l) {
    const int connections = options.pollers / loops + (l < options.pollers % loops ? 1 : 0);
    polls.push_back(std::make_unique<PollLoop>(options, connections, stop));
  }
  const auto began = Clock::now();
  std::vector<std::thread> threads;
  for (auto& poll : polls) threads.emplace_back([&poll] { poll->Run(); });
  std::this_thread::sleep_for(std::chrono::seconds(options.seconds));
  stop = true;
  for (std::thread& t : threads) t.join();
  PollFigures all;
  all.seconds = std::chrono::duration<double>(Clock::now() - began).count();
  for (const auto& poll : polls) {
    const PollFigures& f = poll->figures;
    all.latencies_ms.insert(all.latencies_ms.end(), f.latencies_ms.begin(), f.latencies_ms.end());
    all.not_modified += f.not_modified;
    all.body_bytes += f.body_bytes;
    all.failed += f.failed;
  }
  return all;
}
