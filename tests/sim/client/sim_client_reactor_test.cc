#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/settings.h"
#include "sim/client/reactor.h"

namespace zorv::sim {
namespace {

class SimClientReactorTest : public ::testing::Test {
 protected:
  // The times at which `count` reactions ran.
  std::vector<double> RunTimes(Reactor& reactor, int count) {
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
      reactor.Schedule([&] { times.push_back(loop_.NowSeconds()); });
    }
    loop_.RunFor(Seconds(60));
    return times;
  }

  Settings settings_;
  EventLoop loop_{ClockKind::kVirtual, settings_};
};

TEST_F(SimClientReactorTest, LatenciesStayInRangeAndRepeatWithTheSeed) {
  Reactor a(loop_, 7, 0.05, 0.4);
  const std::vector<double> first = RunTimes(a, 20);
  ASSERT_EQ(first.size(), 20u);
  // All asked for at time 0, run in order: each at least as late as the one before.
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_LE(first[i], 0.4 + 1e-9);
    EXPECT_GE(first[i], 0.05 - 1e-9);
    if (i > 0) {
      EXPECT_GE(first[i], first[i - 1]);
    }
  }
  EXPECT_LT(first.front(), first.back());  // not all the same latency

  EventLoop other{ClockKind::kVirtual, settings_};
  Reactor b(other, 7, 0.05, 0.4);
  std::vector<double> second;
  for (int i = 0; i < 20; ++i) b.Schedule([&] { second.push_back(other.NowSeconds()); });
  other.RunFor(Seconds(60));
  EXPECT_EQ(first, second);
}

// A wait that gives up names what was due: the place that asked for the reaction, not
// the reactor's own.
TEST_F(SimClientReactorTest, AReactionIsDueFromWhereItWasAskedFor) {
  Reactor reactor(loop_, 1, 0.25, 0.25);
  // clang-format off
  const std::uint_least32_t line = __LINE__; reactor.Schedule([] {});
  const std::uint_least32_t once_line = __LINE__; reactor.ScheduleOnce("key", [] {});
  // clang-format on
  const std::vector<PendingTask> next = loop_.NextTasks(2);
  ASSERT_EQ(next.size(), 2u);
  EXPECT_EQ(OriginText(next[0].from), "sim_client_reactor_test.cc:" + std::to_string(line));
  EXPECT_EQ(next[1].from.line(), once_line);
}

TEST_F(SimClientReactorTest, FixedLatencyAndZero) {
  Reactor fixed(loop_, 1, 0.25, 0.25);
  EXPECT_EQ(RunTimes(fixed, 2), (std::vector<double>{0.25, 0.25}));

  Reactor zero(loop_, 1, 0, 0);
  bool ran = false;
  loop_.PostTask(Duration::zero(), [&] { zero.Schedule([&] { ran = true; }); });
  loop_.Yield();
  EXPECT_FALSE(ran);  // not inside the yield that asked for it
  loop_.Yield();
  EXPECT_TRUE(ran);
}

TEST_F(SimClientReactorTest, OnceUnderAKeyWhilePending) {
  Reactor reactor(loop_, 1, 0.1, 0.1);
  int runs = 0;
  EXPECT_TRUE(reactor.ScheduleOnce("open", [&] { ++runs; }));
  EXPECT_FALSE(reactor.ScheduleOnce("open", [&] { ++runs; }));
  EXPECT_TRUE(reactor.ScheduleOnce("other", [&] { ++runs; }));
  EXPECT_TRUE(reactor.IsPending("open"));
  loop_.RunFor(Seconds(1));
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(reactor.IsPending("open"));
  EXPECT_TRUE(reactor.ScheduleOnce("open", [&] { ++runs; }));
  loop_.RunFor(Seconds(1));
  EXPECT_EQ(runs, 3);
}

TEST_F(SimClientReactorTest, CancelledAndOrphanedReactionsNeverRun) {
  int runs = 0;
  {
    Reactor reactor(loop_, 1, 0.1, 0.1);
    reactor.Schedule([&] { ++runs; });
    reactor.ScheduleOnce("k", [&] { ++runs; });
    reactor.CancelAll();
    EXPECT_FALSE(reactor.IsPending("k"));
    reactor.Schedule([&] { ++runs; });  // after the cancel: runs
    loop_.RunFor(Seconds(1));
    EXPECT_EQ(runs, 1);
    reactor.Schedule([&] { ++runs; });
  }
  loop_.RunFor(Seconds(1));  // the reactor is gone
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace zorv::sim
