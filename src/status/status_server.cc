#include "status/status_server.h"

#include <httplib.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <utility>

#include "status/bearer_token.h"
#include "status/connection_gate.h"
#include "status/status_page.h"
#include "status/tagged_answer.h"

namespace zorv::status {
namespace {

constexpr auto kWatcherWait = std::chrono::milliseconds(500);
// A comment line this often keeps a quiet stream's connection alive through proxies.
constexpr int kKeepAliveEveryWaits = 30;
// Connections waiting to be accepted (the kernel caps it at net.core.somaxconn).
constexpr int kListenBacklog = 1024;
// Requests one kept-alive connection may make before the server closes it.
constexpr std::size_t kKeepAliveRequests = 100000;

// The server's threads run at a lower priority than the robot's loop: under a load of
// hundreds of clients the loop still wakes at the end of each of its pauses.
constexpr int kServerNice = 10;

void LowerThisThread() { setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kServerNice); }

// The library's thread pool, each connection's work at the server's priority, and no more
// connections taken than it has threads (the library's own queue has no bound).
class LowPriorityPool : public httplib::TaskQueue {
 public:
  LowPriorityPool(int threads, std::shared_ptr<ConnectionGate> gate)
      : pool_(static_cast<std::size_t>(threads)), gate_(std::move(gate)) {}
  void enqueue(std::function<void()> fn) override {
    gate_->Enter();
    pool_.enqueue([fn = std::move(fn), gate = gate_] {
      LowerThisThread();
      fn();
      gate->Leave();
    });
  }
  void shutdown() override { pool_.shutdown(); }

 private:
  httplib::ThreadPool pool_;
  std::shared_ptr<ConnectionGate> gate_;
};

void SetCommonHeaders(httplib::Response& res) {
  res.set_header("Cache-Control", "no-store");
  res.set_header("X-Content-Type-Options", "nosniff");
}

}  // namespace

StatusServer::StatusServer(StatusHub& hub) : hub_(hub) {}

StatusServer::~StatusServer() { Stop(); }

bool StatusServer::Start(const StatusServerOptions& options, std::string& error) {
  if (!IsLoopback(options.address.host) && !options.token) {
    error = "the status server listens on " + options.address.host +
            ", not a loopback address: give it a token with --status-token FILE";
    return false;
  }
  server_ = std::make_unique<httplib::Server>();
  httplib::Server& server = *server_;
  const int threads = options.threads;
  gate_ = std::make_shared<ConnectionGate>(threads);
  server.new_task_queue = [threads, gate = gate_] { return new LowPriorityPool(threads, gate); };
  // SO_REUSEADDR only: the library's SO_REUSEPORT would let a second program share the port.
  // The socket is kept to widen its backlog once it listens.
  int listening = -1;
  server.set_socket_options([&listening](int sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    listening = sock;
  });
  // Small answers on kept-alive connections: Nagle's wait for the client's delayed ack
  // would add 40 ms to each.
  server.set_tcp_nodelay(true);
  server.set_keep_alive_timeout(2);
  // A poller keeps its connection (and its thread) instead of connecting anew every fifth
  // request; the pool has a thread for every connection allowed.
  server.set_keep_alive_max_count(kKeepAliveRequests);
  server.set_read_timeout(5);
  server.set_write_timeout(5);

  const std::optional<std::string> token = options.token;
  server.set_pre_routing_handler([token](const httplib::Request& req, httplib::Response& res) {
    SetCommonHeaders(res);
    if (req.method != "GET" && req.method != "HEAD") {
      res.status = 405;
      res.set_header("Allow", "GET, HEAD");
      return httplib::Server::HandlerResponse::Handled;
    }
    if (token && !BearerMatches(req.get_header_value("Authorization"), *token)) {
      res.status = 401;
      res.set_header("WWW-Authenticate", "Bearer");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });

  server.Get("/", [this](const httplib::Request& req, httplib::Response& res) {
    res.set_header("Content-Security-Policy",
                   "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; "
                   "img-src 'self'");
    AnswerTagged(req, res, nullptr, kStatusPageHtml, page_forms_, "text/html; charset=utf-8");
  });
  server.Get("/status.js", [this](const httplib::Request& req, httplib::Response& res) {
    AnswerTagged(req, res, nullptr, kStatusPageScript, script_forms_,
                 "text/javascript; charset=utf-8");
  });
  server.Get("/status.css", [this](const httplib::Request& req, httplib::Response& res) {
    AnswerTagged(req, res, nullptr, kStatusPageStyle, style_forms_, "text/css; charset=utf-8");
  });
  server.Get("/api/state", [this](const httplib::Request& req, httplib::Response& res) {
    std::shared_ptr<const StatusSnapshot> snapshot = hub_.Latest();
    const StatusSnapshot& s = *snapshot;
    AnswerTagged(req, res, std::move(snapshot), s.state_json, s.state_forms, "application/json");
  });
  server.Get("/metrics", [this](const httplib::Request& req, httplib::Response& res) {
    std::shared_ptr<const StatusSnapshot> snapshot = hub_.Latest();
    const StatusSnapshot& s = *snapshot;
    AnswerTagged(req, res, std::move(snapshot), s.metrics_text, s.metrics_forms,
                 "text/plain; version=0.0.4; charset=utf-8");
  });
  server.Get("/api/events", [this](const httplib::Request&, httplib::Response& res) {
    std::shared_ptr<EventWatcher> watcher = hub_.Watch();
    if (!watcher) {
      res.status = 503;
      res.set_content("too many watchers\n", "text/plain");
      return;
    }
    res.set_header("X-Accel-Buffering", "no");
    ++streams_;
    res.set_chunked_content_provider(
        "text/event-stream",
        [watcher, quiet = 0](std::size_t, httplib::DataSink& sink) mutable {
          // The first message tells the page to read the whole state.
          static constexpr std::string_view kHello = "event: hello\ndata: {}\n\n";
          if (quiet == 0) {
            quiet = 1;
            return sink.write(kHello.data(), kHello.size());
          }
          EventWatcher::Taken taken = watcher->Take(kWatcherWait);
          if (!taken.open && taken.messages.empty()) {
            sink.done();
            return true;
          }
          std::string out;
          for (const std::string& message : taken.messages) out += message;
          if (out.empty() && ++quiet % kKeepAliveEveryWaits == 0) out = ": keep-alive\n\n";
          if (!out.empty()) {
            quiet = 1;
            if (!sink.write(out.data(), out.size())) return false;
          }
          return sink.is_writable();
        },
        [this, watcher](bool) {
          hub_.Unwatch(watcher);
          --streams_;
        });
  });

  const std::string& host = options.address.host;
  if (options.address.port == 0) {
    port_ = server.bind_to_any_port(host);
    if (port_ < 0) port_ = 0;
  } else {
    port_ = server.bind_to_port(host, options.address.port) ? options.address.port : 0;
  }
  if (port_ == 0) {
    error = "the status server cannot listen on " + host + ":" +
            std::to_string(options.address.port);
    server_.reset();
    return false;
  }
  // The library listens with a backlog of 5: a burst of clients connecting at once would
  // wait for the kernel's SYN retries (1 s, 3 s). Listening again only widens it.
  if (listening >= 0) ::listen(listening, kListenBacklog);
  listener_ = std::thread([&server] {
    LowerThisThread();
    server.listen_after_bind();
  });
  // A stop before the listener runs would be lost, and the listener would never end.
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void StatusServer::Stop() {
  if (!server_) return;
  hub_.CloseAll();
  // The streams end once they have sent what their buffers hold (the run's last records).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (streams_ > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  gate_->Release();
  server_->stop();
  if (listener_.joinable()) listener_.join();
  server_.reset();
}

}  // namespace zorv::status
