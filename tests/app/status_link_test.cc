#include "app/status_link.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/robot_world.h"
#include "forms/headless_front_end.h"
#include "platform/event_loop.h"
#include "platform/settings.h"
#include "sim/scenario.h"
#include "support/scratch_dir.h"

namespace zorv {
namespace {

// Requests whose subject and search are markup, one of them asked twice.
constexpr const char* kScenario = R"(
[run]
duration = 90
[client]
screen_name = "ZorvBot"
latency = 0.05
[[mail]]
subject = "</td><script>window.hacked=1</script>"
[[mail]]
subject = "Elvis - live 1977"
[[member]]
name = "Mallory"
[[member]]
name = "Alice"
[[event]]
at = 2
click = "Server.Picture16"
[[event]]
at = 10
click = "Server.Picture13"
[[event]]
at = 30
who = "Alice"
say = "!ZorvBot send 1"
[[event]]
at = 30.01
who = "Mallory"
say = "!ZorvBot send 0"
[[event]]
at = 30.02
who = "Alice"
say = "!ZorvBot send 1"
)";

// The robot on the scenario in virtual time with its status server on a free loopback
// port. The server's threads read only published snapshots, so a test may stop the loop
// anywhere and look.
class StatusLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_.data_dir = test::ScratchDir("zorv-status-");
    std::filesystem::create_directories(settings_.data_dir);
    sim::ScenarioLoadResult loaded = sim::LoadScenarioText(kScenario, "status.toml");
    ASSERT_FALSE(loaded.error) << loaded.error->ToString();
    run_ = std::make_unique<RobotWorld>(std::move(*loaded.scenario), loop_, settings_, front_end_);
    link_ = std::make_unique<StatusLink>(loop_, run_->robot());
    std::ostringstream err;
    StatusOptions options;
    options.address = "127.0.0.1:0";
    ASSERT_TRUE(link_->Start(options, err)) << err.str();
    run_->robot().engine.observer = link_.get();
    run_->world().recorder().set_watcher(
        [this](const sim::EventRecorder::Record& record) { link_->OnRecord(record); });
    front_end_.on_note = [this](const std::string& text) { run_->world().recorder().Note(text); };
    client_ = std::make_unique<httplib::Client>("127.0.0.1", link_->port());
    run_->PostStart();
  }
  void TearDown() override {
    if (run_) run_->world().recorder().set_watcher({});
    if (link_) link_->Stop();
    std::filesystem::remove_all(settings_.data_dir);
  }

  // Runs the loop to `t` seconds and lets the last change be published.
  void RunTo(double t) {
    loop_.RunUntil(Seconds(t));
    link_->PublishNow();
  }
  nlohmann::json State() {
    const httplib::Result got = client_->Get("/api/state");
    EXPECT_TRUE(got && got->status == 200);
    return got ? nlohmann::json::parse(got->body) : nlohmann::json();
  }
  std::string Metrics() {
    const httplib::Result got = client_->Get("/metrics");
    return got ? got->body : std::string();
  }

  Settings settings_;
  EventLoop loop_{ClockKind::kVirtual, settings_};
  HeadlessFrontEnd front_end_;
  std::unique_ptr<RobotWorld> run_;
  std::unique_ptr<StatusLink> link_;
  std::unique_ptr<httplib::Client> client_;
};

TEST_F(StatusLinkTest, TheStateShowsTheQueueWithPlacesWhileWaitingAndEmptyOnceServed) {
  RunTo(30.03);
  nlohmann::json state = State();
  EXPECT_EQ(state["run"], "running");
  EXPECT_EQ(state["screen_name"], "ZorvBot");
  const nlohmann::json& send = state["queues"]["send"];
  ASSERT_EQ(send.size(), 2u) << state.dump();
  EXPECT_EQ(send[0]["place"], 1);
  EXPECT_EQ(send[0]["member"], "Alice");
  EXPECT_EQ(send[0]["number"], "1");
  EXPECT_EQ(send[0]["subject"], "Elvis - live 1977");
  EXPECT_EQ(send[1]["place"], 2);
  EXPECT_EQ(send[1]["member"], "Mallory");
  EXPECT_EQ(send[1]["subject"], "</td><script>window.hacked=1</script>");
  EXPECT_EQ(state["counters"]["requests_to_serve"], "2");
  EXPECT_TRUE(state["settings"].contains("Notchat"));

  RunTo(90);
  state = State();
  EXPECT_TRUE(state["queues"]["send"].empty());
  EXPECT_EQ(state["served"].size(), 2u);
  EXPECT_EQ(state["counters"]["total_served"], "2");
  ASSERT_FALSE(state["minutes"].empty());
  std::uint64_t heard = 0, served = 0, refused = 0;
  for (const auto& minute : state["minutes"]) {
    heard += minute["heard"].get<std::uint64_t>();
    served += minute["served"].get<std::uint64_t>();
    refused += minute["refused"].get<std::uint64_t>();
  }
  EXPECT_EQ(heard, 3u);
  EXPECT_EQ(served, 2u);
  EXPECT_EQ(refused, 1u);
  EXPECT_EQ(state["room_lines"].back()["who"], "ZorvBot");
}

TEST_F(StatusLinkTest, TheMetricsCountRequestsByOutcomeAndMailsSent) {
  RunTo(90);
  const std::string metrics = Metrics();
  for (const char* line : {
           "zorv_requests_total{kind=\"send\",outcome=\"served\"} 2\n",
           "zorv_requests_total{kind=\"send\",outcome=\"refused\"} 1\n",
           "zorv_queue_length{queue=\"send\"} 0\n",
           "zorv_mails_sent_total 2\n",
           "zorv_serve_seconds_count 2\n",
           "zorv_serve_seconds_bucket{le=\"+Inf\"} 2\n",
       }) {
    EXPECT_NE(metrics.find(line), std::string::npos) << line << metrics;
  }
}

TEST_F(StatusLinkTest, PromtoolAcceptsTheMetrics) {
  if (std::system("command -v promtool > /dev/null 2>&1") != 0) {
    GTEST_SKIP() << "promtool is not installed";
  }
  RunTo(90);
  const std::filesystem::path file = settings_.data_dir / "metrics.txt";
  std::ofstream(file) << Metrics();
  const std::string command = "promtool check metrics < " + file.string() + " 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST_F(StatusLinkTest, AWatcherGetsEveryRecordOfTheRunInOrder) {
  std::string stream;
  std::atomic<bool> hello = false;
  std::thread watcher([&] {
    httplib::Client client("127.0.0.1", link_->port());
    client.set_read_timeout(30);
    client.Get("/api/events", [&](const char* data, std::size_t length) {
      stream.append(data, length);
      hello = true;
      return true;
    });
  });
  while (!hello) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  RunTo(90);
  run_->world().recorder().End("duration");
  link_->Stop();  // ends the stream
  watcher.join();

  std::vector<nlohmann::json> rooms;
  std::istringstream lines(stream);
  bool room = false;
  for (std::string line; std::getline(lines, line);) {
    if (line == "event: room") room = true;
    if (room && line.starts_with("data: ")) {
      rooms.push_back(nlohmann::json::parse(line.substr(6)));
      room = false;
    }
  }
  const std::vector<nlohmann::json> recorded = run_->world().recorder().OfType("room");
  ASSERT_FALSE(recorded.empty());
  EXPECT_EQ(rooms, recorded);
  EXPECT_NE(stream.find("event: end\n"), std::string::npos);
}

}  // namespace
}  // namespace zorv
