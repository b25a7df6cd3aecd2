#include "status/status_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "status/status_hub.h"

namespace zorv::status {
namespace {

class StatusServerTest : public ::testing::Test {
 protected:
  void Serve(std::optional<std::string> token = std::nullopt) {
    auto snapshot = std::make_shared<StatusSnapshot>();
    snapshot->state_json = R"({"run":"stopped"})";
    snapshot->metrics_text = "zorv_notes_total 0\n";
    hub_.Publish(snapshot);
    std::string error;
    ASSERT_TRUE(server_.Start({{"127.0.0.1", 0}, std::move(token), 4}, error)) << error;
    client_ = std::make_unique<httplib::Client>("127.0.0.1", server_.port());
  }

  StatusHub hub_;
  StatusServer server_{hub_};
  std::unique_ptr<httplib::Client> client_;
};

TEST_F(StatusServerTest, ServesThePageItsScriptTheStateAndTheMetrics) {
  Serve();
  struct Case {
    const char* path;
    const char* type;
    const char* holds;
  };
  const Case cases[] = {
      {"/", "text/html", "<script src=\"/status.js\""},
      {"/status.js", "text/javascript", "textContent"},
      {"/status.css", "text/css", "table"},
      {"/api/state", "application/json", "\"run\":\"stopped\""},
      {"/metrics", "text/plain; version=0.0.4", "zorv_notes_total 0"},
  };
  for (const Case& c : cases) {
    const httplib::Result got = client_->Get(c.path);
    ASSERT_TRUE(got) << c.path;
    EXPECT_EQ(got->status, 200) << c.path;
    EXPECT_TRUE(got->get_header_value("Content-Type").starts_with(c.type)) << c.path;
    EXPECT_NE(got->body.find(c.holds), std::string::npos) << c.path;
  }
  // The page loads nothing from elsewhere, and may run no inline script.
  const std::string page = client_->Get("/")->body;
  EXPECT_EQ(page.find("http"), std::string::npos);
  EXPECT_NE(client_->Get("/")->get_header_value("Content-Security-Policy").find("script-src 'self'"),
            std::string::npos);
  EXPECT_EQ(client_->Head("/api/state")->status, 200);
  EXPECT_EQ(client_->Get("/nothing")->status, 404);
}

TEST_F(StatusServerTest, OnlyGetAndHeadAreAnswered) {
  Serve();
  EXPECT_EQ(client_->Post("/api/state", "x", "text/plain")->status, 405);
  EXPECT_EQ(client_->Put("/metrics", "x", "text/plain")->status, 405);
  EXPECT_EQ(client_->Delete("/")->status, 405);
  EXPECT_EQ(client_->Post("/api/state", "x", "text/plain")->get_header_value("Allow"), "GET, HEAD");
}

TEST_F(StatusServerTest, WithATokenEveryRequestMustCarryIt) {
  Serve("s3cret");
  for (const char* path : {"/", "/api/state", "/api/events", "/metrics"}) {
    const httplib::Result bare = client_->Get(path);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->status, 401) << path;
    EXPECT_EQ(bare->get_header_value("WWW-Authenticate"), "Bearer");
    EXPECT_EQ(client_->Get(path, {{"Authorization", "Bearer wrong"}})->status, 401) << path;
  }
  EXPECT_EQ(client_->Get("/api/state", {{"Authorization", "Bearer s3cret"}})->status, 200);
}

TEST_F(StatusServerTest, AClientHoldingTheLatestStateGetsNotModifiedUntilANewOneIsOut) {
  Serve();
  const httplib::Result first = client_->Get("/api/state");
  ASSERT_TRUE(first);
  const std::string etag = first->get_header_value("ETag");
  ASSERT_FALSE(etag.empty());
  EXPECT_EQ(first->get_header_value("Cache-Control"), "no-cache");  // stored, asked again

  const httplib::Result same = client_->Get("/api/state", {{"If-None-Match", etag}});
  ASSERT_TRUE(same);
  EXPECT_EQ(same->status, 304);
  EXPECT_TRUE(same->body.empty());
  EXPECT_EQ(same->get_header_value("ETag"), etag);
  EXPECT_EQ(client_->Get("/api/state", {{"If-None-Match", "\"other\""}})->status, 200);

  auto next = std::make_shared<StatusSnapshot>();
  next->state_json = R"({"run":"running"})";
  hub_.Publish(next);
  const httplib::Result changed = client_->Get("/api/state", {{"If-None-Match", etag}});
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->status, 200);
  EXPECT_EQ(changed->body, next->state_json);
  EXPECT_NE(changed->get_header_value("ETag"), etag);
}

TEST_F(StatusServerTest, AClientThatTakesGzipGetsTheSameStateSmaller) {
  Serve();
  auto big = std::make_shared<StatusSnapshot>();
  big->state_json = "{\"room_lines\":[";
  for (int i = 0; i < 200; ++i) big->state_json += "{\"who\":\"Member\",\"text\":\"!ZorvBot send 7\"},";
  big->state_json += "{}]}";
  hub_.Publish(big);
  const httplib::Result plain = client_->Get("/api/state");
  const httplib::Result gzipped = client_->Get("/api/state", {{"Accept-Encoding", "gzip, deflate, br"}});
  ASSERT_TRUE(plain);
  ASSERT_TRUE(gzipped);
  EXPECT_EQ(plain->get_header_value("Content-Encoding"), "");
  EXPECT_EQ(gzipped->get_header_value("Content-Encoding"), "gzip");
  EXPECT_EQ(gzipped->body, big->state_json);  // as the client unpacked it
  EXPECT_LT(std::stoul(gzipped->get_header_value("Content-Length")), big->state_json.size() / 10);
  EXPECT_EQ(gzipped->get_header_value("Vary"), "Accept-Encoding");
  // Each form has its own tag, and a cache holding the gzip form is confirmed by it.
  const std::string tag = gzipped->get_header_value("ETag");
  EXPECT_NE(tag, plain->get_header_value("ETag"));
  EXPECT_EQ(client_->Get("/api/state", {{"Accept-Encoding", "gzip"}, {"If-None-Match", tag}})->status,
            304);
  // HEAD: the size of the answer a GET would get, and no body.
  const httplib::Result head = client_->Head("/api/state");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->get_header_value("Content-Length"), std::to_string(big->state_json.size()));
  EXPECT_TRUE(head->body.empty());
}

// Answers are sent from the snapshot's own bytes: one replaced while it is being sent must
// still go out whole, and never mixed with the next.
TEST_F(StatusServerTest, EveryAnswerIsOneWholeSnapshotWhilePublishingGoesOn) {
  Serve();
  const auto text = [](int n) {
    return "{\"v\":" + std::to_string(n) + ",\"pad\":\"" + std::string(static_cast<std::size_t>(n % 97) * 131, 'x') + "\"}";
  };
  std::atomic<bool> stop = false;
  std::atomic<int> answers = 0, wrong = 0;
  std::vector<std::thread> readers;
  for (int r = 0; r < 3; ++r) {
    readers.emplace_back([&, r] {
      httplib::Client client("127.0.0.1", server_.port());
      const httplib::Headers headers = r % 2 ? httplib::Headers{{"Accept-Encoding", "gzip"}}
                                             : httplib::Headers{};
      while (!stop) {
        const httplib::Result got = client.Get("/api/state", headers);
        if (!got || got->status != 200) {
          ++wrong;
          continue;
        }
        ++answers;
        if (got->body.starts_with("{\"run\"")) continue;  // the first snapshot
        const int n = std::stoi(got->body.substr(5));
        if (got->body != text(n)) ++wrong;
      }
    });
  }
  for (int n = 1; n <= 400; ++n) {
    auto snapshot = std::make_shared<StatusSnapshot>();
    snapshot->version = static_cast<std::uint64_t>(n);
    snapshot->state_json = text(n);
    hub_.Publish(std::move(snapshot));
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  stop = true;
  for (std::thread& t : readers) t.join();
  EXPECT_GT(answers, 0);
  EXPECT_EQ(wrong, 0);
}

// A raw kept-alive connection: what a poller that never lets go holds.
class RawConnection {
 public:
  explicit RawConnection(int port) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawConnection() { Close(); }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  bool connected() const { return connected_; }
  // Asks for the state and says whether an answer began within `wait`.
  bool AnsweredWithin(std::chrono::milliseconds wait) {
    const std::string request = "GET /api/state HTTP/1.1\r\nHost: x\r\n\r\n";
    if (send(fd_, request.data(), request.size(), 0) != static_cast<ssize_t>(request.size())) {
      return false;
    }
    return Readable(wait);
  }
  bool Readable(std::chrono::milliseconds wait) {
    pollfd ready{fd_, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(wait.count())) != 1) return false;
    char buffer[4096];
    return recv(fd_, buffer, sizeof buffer, 0) > 0;
  }

 private:
  int fd_;
  bool connected_ = false;
};

long OpenDescriptors() {
  return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                       std::filesystem::directory_iterator{});
}

TEST(StatusServerConnectionsTest, NoMoreConnectionsAreTakenThanThereAreThreads) {
  StatusHub hub;
  auto snapshot = std::make_shared<StatusSnapshot>();
  snapshot->state_json = R"({"run":"stopped"})";
  hub.Publish(snapshot);
  StatusServer server(hub);
  std::string error;
  ASSERT_TRUE(server.Start({{"127.0.0.1", 0}, std::nullopt, 2}, error)) << error;

  RawConnection first(server.port()), second(server.port());
  ASSERT_TRUE(first.connected() && second.connected());
  EXPECT_TRUE(first.AnsweredWithin(std::chrono::seconds(5)));
  EXPECT_TRUE(second.AnsweredWithin(std::chrono::seconds(5)));
  const long descriptors = OpenDescriptors();
  // More clients wait while the two are held. The server takes one of them at most (the
  // listener holds it until a thread is free); the rest wait in the kernel's backlog. Two
  // of the descriptors more are the test's own ends.
  RawConnection third(server.port()), fourth(server.port());
  ASSERT_TRUE(third.connected() && fourth.connected());
  EXPECT_FALSE(third.AnsweredWithin(std::chrono::milliseconds(300)));
  EXPECT_FALSE(fourth.AnsweredWithin(std::chrono::milliseconds(100)));
  EXPECT_LE(OpenDescriptors(), descriptors + 2 + 1);
  // ...and is served once one of them lets go.
  first.Close();
  EXPECT_TRUE(third.Readable(std::chrono::seconds(5)));
  // A full gate does not hold up the server's end.
  server.Stop();
}

TEST(StatusServerAddressTest, AnAddressBeyondLoopbackNeedsAToken) {
  StatusHub hub;
  StatusServer server(hub);
  std::string error;
  EXPECT_FALSE(server.Start({{"0.0.0.0", 0}, std::nullopt, 2}, error));
  EXPECT_NE(error.find("--status-token"), std::string::npos);
  error.clear();
  EXPECT_TRUE(server.Start({{"0.0.0.0", 0}, "s3cret", 2}, error)) << error;
}

TEST(StatusServerAddressTest, APortInUseIsAClearError) {
  StatusHub hub;
  StatusServer first(hub);
  std::string error;
  ASSERT_TRUE(first.Start({{"127.0.0.1", 0}, std::nullopt, 2}, error));
  StatusServer second(hub);
  EXPECT_FALSE(second.Start({{"127.0.0.1", first.port()}, std::nullopt, 2}, error));
  EXPECT_NE(error.find("cannot listen on 127.0.0.1:" + std::to_string(first.port())),
            std::string::npos);
}

}  // namespace
}  // namespace zorv::status
