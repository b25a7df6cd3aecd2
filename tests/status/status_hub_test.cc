#include "status/status_hub.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "status/bearer_token.h"
#include "status/listen_address.h"

namespace zorv::status {
namespace {

using std::chrono::milliseconds;

TEST(StatusHubTest, AWatcherThatKeepsUpGetsEveryEventInOrder) {
  StatusHub hub(/*watcher_capacity=*/8);
  const auto watcher = hub.Watch();
  ASSERT_NE(watcher, nullptr);
  std::string seen;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 5; ++i) hub.Broadcast("room", std::to_string(round * 5 + i));
    for (const std::string& message : watcher->Take(milliseconds(0)).messages) seen += message;
  }
  for (int i = 0; i < 15; ++i) {
    EXPECT_NE(seen.find("data: " + std::to_string(i) + "\n"), std::string::npos) << i;
  }
  EXPECT_LT(seen.find("data: 3\n"), seen.find("data: 12\n"));
  EXPECT_FALSE(watcher->dropped());
}

TEST(StatusHubTest, AWatcherThatFallsBehindIsDroppedAndTheOthersGoOn) {
  StatusHub hub(/*watcher_capacity=*/4);
  const auto slow = hub.Watch();
  const auto fast = hub.Watch();
  for (int i = 0; i < 10; ++i) {
    hub.Broadcast("room", std::to_string(i));
    fast->Take(milliseconds(0));
  }
  EXPECT_TRUE(slow->dropped());
  const EventWatcher::Taken taken = slow->Take(milliseconds(0));
  EXPECT_FALSE(taken.open);
  EXPECT_TRUE(taken.messages.empty());
  EXPECT_FALSE(fast->dropped());
  EXPECT_EQ(hub.watcher_count(), 1u);
}

TEST(StatusHubTest, WatchersAreBoundedAndClosedAtTheEnd) {
  StatusHub hub(/*watcher_capacity=*/4, /*max_watchers=*/2);
  const auto a = hub.Watch();
  const auto b = hub.Watch();
  EXPECT_EQ(hub.Watch(), nullptr);
  hub.Unwatch(a);
  EXPECT_NE(hub.Watch(), nullptr);
  hub.CloseAll();
  EXPECT_FALSE(b->Take(milliseconds(0)).open);
  EXPECT_EQ(hub.Watch(), nullptr);
}

TEST(StatusHubTest, AReaderKeepsTheSnapshotItTookWhileANewOneIsPublished) {
  StatusHub hub;
  auto first = std::make_shared<StatusSnapshot>();
  first->state_json = "{\"v\":1}";
  hub.Publish(first);
  const auto held = hub.Latest();
  auto second = std::make_shared<StatusSnapshot>();
  second->state_json = "{\"v\":2}";
  hub.Publish(second);
  EXPECT_EQ(held->state_json, "{\"v\":1}");
  EXPECT_EQ(hub.Latest()->state_json, "{\"v\":2}");
}

TEST(BearerTokenTest, OnlyTheExactTokenPasses) {
  struct Case {
    const char* header;
    bool passes;
  };
  const Case cases[] = {
      {"Bearer s3cret", true},   {"bearer s3cret", true},  {"Bearer  s3cret ", true},
      {"Bearer s3cre", false},   {"Bearer s3cret2", false}, {"Bearer S3cret", false},
      {"Basic s3cret", false},   {"s3cret", false},         {"", false},
      {"Bearer ", false},
  };
  for (const Case& c : cases) EXPECT_EQ(BearerMatches(c.header, "s3cret"), c.passes) << c.header;
}

TEST(ListenAddressTest, ParsesHostAndPortAndKnowsLoopback) {
  std::string error;
  const auto v4 = ParseListenAddress("127.0.0.1:8470", error);
  ASSERT_TRUE(v4);
  EXPECT_EQ(v4->host, "127.0.0.1");
  EXPECT_EQ(v4->port, 8470);
  const auto v6 = ParseListenAddress("[::1]:0", error);
  ASSERT_TRUE(v6);
  EXPECT_EQ(v6->host, "::1");
  for (const char* bad : {"8470", ":8470", "localhost:", "localhost:http", "a:70000", "a:-1"}) {
    EXPECT_FALSE(ParseListenAddress(bad, error)) << bad;
  }
  for (const char* host : {"127.0.0.1", "127.9.9.9", "::1", "localhost"}) {
    EXPECT_TRUE(IsLoopback(host)) << host;
  }
  for (const char* host : {"0.0.0.0", "::", "192.168.1.2", "128.0.0.1", "example.com"}) {
    EXPECT_FALSE(IsLoopback(host)) << host;
  }
}

}  // namespace
}  // namespace zorv::status
