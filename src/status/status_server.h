#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "status/encoded_forms.h"
#include "status/listen_address.h"
#include "status/status_hub.h"

namespace httplib {
class Server;
}

namespace zorv::status {

struct StatusServerOptions {
  ListenAddress address;
  // A bearer token every request must carry; required for an address other than loopback.
  std::optional<std::string> token;
  // Threads that answer requests: also the most connections held at once (the others wait
  // to be accepted).
  int threads = 320;
};

// The read-only HTTP server of the status page: "/" and its script, "/api/state",
// "/api/events" (Server-Sent Events) and "/metrics", on threads of its own that only read
// the hub. GET and HEAD only.
class ConnectionGate;

class StatusServer {
 public:
  explicit StatusServer(StatusHub& hub);
  ~StatusServer();
  StatusServer(const StatusServer&) = delete;
  StatusServer& operator=(const StatusServer&) = delete;

  // Binds and starts listening; false (with `error`) when the address cannot be used or
  // needs a token it was not given.
  bool Start(const StatusServerOptions& options, std::string& error);
  // The port listened on (the one chosen for port 0).
  int port() const { return port_; }
  // Ends the watchers' streams and the server's threads.
  void Stop();

 private:
  StatusHub& hub_;
  std::unique_ptr<httplib::Server> server_;
  std::shared_ptr<ConnectionGate> gate_;
  std::thread listener_;
  // Event streams still open: Stop() lets them send what they hold first.
  std::atomic<int> streams_ = 0;
  int port_ = 0;
  // The page's own files, tagged and compressed once for the server's life.
  EncodedForms page_forms_, script_forms_, style_forms_;
};

}  // namespace zorv::status
