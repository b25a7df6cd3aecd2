#include "status/status_server.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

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
