#include "platform/event_loop.h"

#include <gtest/gtest.h>

#include <source_location>
#include <string>
#include <vector>

#include "platform/timer.h"

namespace zorv {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

class EventLoopTest : public ::testing::Test {
 protected:
  Settings settings_;
  EventLoop loop_{ClockKind::kVirtual, settings_};
};

TEST_F(EventLoopTest, TimerFiresExactlyAtItsIntervalNotBefore) {
  int fired = 0;
  Timer timer(loop_, [&] { ++fired; });
  timer.set_interval(50000);
  timer.set_enabled(true);

  loop_.RunUntil(milliseconds(49999));
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(loop_.Now(), milliseconds(49999));

  loop_.RunUntil(seconds(50));
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(loop_.Now(), seconds(50));
}

TEST_F(EventLoopTest, ShortTimerFiresOncePerPlatformTick) {
  int fired = 0;
  Timer timer(loop_, [&] { ++fired; });
  timer.set_interval(1);
  timer.set_enabled(true);

  loop_.RunUntil(milliseconds(54));
  EXPECT_EQ(fired, 0);
  loop_.RunUntil(milliseconds(55));
  EXPECT_EQ(fired, 1);
  loop_.RunUntil(milliseconds(550));
  EXPECT_EQ(fired, 10);
}

TEST_F(EventLoopTest, PlatformTickIsReadFromSettings) {
  settings_.platform_tick = milliseconds(10);
  int fired = 0;
  Timer timer(loop_, [&] { ++fired; });
  timer.set_interval(1);
  timer.set_enabled(true);
  loop_.RunUntil(milliseconds(100));
  EXPECT_EQ(fired, 10);
}

TEST_F(EventLoopTest, DisabledOrZeroIntervalTimerNeverFires) {
  int fired = 0;
  Timer disabled(loop_, [&] { ++fired; });
  disabled.set_interval(10);
  Timer zero(loop_, [&] { ++fired; });
  zero.set_interval(0);
  zero.set_enabled(true);
  loop_.RunUntil(seconds(10));
  EXPECT_EQ(fired, 0);
}

TEST_F(EventLoopTest, EnablingStartsAFreshInterval) {
  std::vector<TimePoint> fired_at;
  Timer timer(loop_, [&] { fired_at.push_back(loop_.Now()); });
  timer.set_interval(1000);
  timer.set_enabled(true);
  loop_.RunUntil(milliseconds(1500));
  timer.set_enabled(false);
  loop_.RunUntil(milliseconds(1700));
  timer.set_enabled(true);
  loop_.RunUntil(milliseconds(3000));
  EXPECT_EQ(fired_at, (std::vector<TimePoint>{milliseconds(1000), milliseconds(2700)}));
}

TEST_F(EventLoopTest, HandlerThatPausesIsNotEnteredAgain) {
  int entered = 0;
  int depth = 0;
  int max_depth = 0;
  Timer timer(loop_);
  timer.set_on_timer([&] {
    ++entered;
    ++depth;
    max_depth = std::max(max_depth, depth);
    EXPECT_TRUE(timer.running());
    loop_.Pause(seconds(1));  // about 18 ticks fall due meanwhile
    --depth;
  });
  timer.set_interval(1);
  timer.set_enabled(true);

  loop_.RunUntil(milliseconds(1100));
  EXPECT_EQ(max_depth, 1);
  // Fired at 55 ms, paused to 1055 ms; the missed ticks coalesce into one at 1055 ms.
  EXPECT_EQ(entered, 2);
  EXPECT_FALSE(timer.running());
}

TEST_F(EventLoopTest, OtherTimersRunInsideAPause) {
  int other = 0;
  Timer other_timer(loop_, [&] { ++other; });
  other_timer.set_interval(100);
  other_timer.set_enabled(true);
  loop_.Pause(seconds(1));
  EXPECT_EQ(other, 10);
}

TEST_F(EventLoopTest, YieldNeverMovesVirtualTime) {
  int fired = 0;
  Timer timer(loop_, [&] { ++fired; });
  timer.set_interval(10);
  timer.set_enabled(true);
  loop_.PostTask(seconds(5), [] {});
  for (int i = 0; i < 1000; ++i) loop_.Yield();
  EXPECT_EQ(loop_.Now(), TimePoint::zero());
  EXPECT_EQ(fired, 0);
}

TEST_F(EventLoopTest, PauseWithNothingScheduledTakesExactlyItsTime) {
  loop_.Pause(seconds(2));
  EXPECT_EQ(loop_.Now(), seconds(2));
  loop_.Pause(Seconds(0.1));
  EXPECT_EQ(loop_.Now(), seconds(2) + milliseconds(100));
}

TEST_F(EventLoopTest, PauseEndsExactlyAtItsDeadlineDespiteLaterEvents) {
  loop_.PostTask(Seconds(0.3), [] {});
  loop_.PostTask(Seconds(5), [] {});
  loop_.Pause(seconds(2));
  EXPECT_EQ(loop_.Now(), seconds(2));
}

TEST_F(EventLoopTest, TinyPauseYieldsAtLeastOnce) {
  bool ran = false;
  loop_.PostTask(Duration::zero(), [&] { ran = true; });
  loop_.Pause(Seconds(0.00000001));
  EXPECT_TRUE(ran);
  EXPECT_EQ(loop_.Now(), Seconds(0.00000001));
}

TEST_F(EventLoopTest, TaskPostedDuringAYieldWaitsForTheNextYield) {
  std::vector<std::string> order;
  loop_.PostTask(Duration::zero(), [&] {
    order.push_back("first");
    loop_.PostTask(Duration::zero(), [&] { order.push_back("second"); });
  });
  loop_.Yield();
  EXPECT_EQ(order, (std::vector<std::string>{"first"}));
  loop_.Yield();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

// A task posted during a yield for a time before other due tasks must not hide them.
TEST_F(EventLoopTest, TaskPostedEarlierThanDueTasksHidesNoneOfThem) {
  loop_.RunFor(Seconds(10));
  std::vector<std::string> order;
  loop_.PostTaskAt(Seconds(10), [&] {
    order.push_back("at 10");
    loop_.PostTaskAt(Seconds(1), [&] { order.push_back("posted for 1"); });
  });
  loop_.PostTaskAt(Seconds(10), [&] { order.push_back("also at 10"); });
  loop_.Yield();
  EXPECT_EQ(order, (std::vector<std::string>{"at 10", "also at 10"}));
  loop_.Yield();
  EXPECT_EQ(order, (std::vector<std::string>{"at 10", "also at 10", "posted for 1"}));
}

TEST_F(EventLoopTest, TasksRunInTimeOrderThenPostingOrder) {
  std::string order;
  loop_.PostTask(milliseconds(20), [&] { order += "c"; });
  loop_.PostTask(milliseconds(10), [&] { order += "a"; });
  loop_.PostTask(milliseconds(10), [&] { order += "b"; });
  loop_.RunFor(seconds(1));
  EXPECT_EQ(order, "abc");
}

TEST_F(EventLoopTest, CancelledTaskNeverRuns) {
  bool ran = false;
  const TaskId id = loop_.PostTask(milliseconds(10), [&] { ran = true; });
  loop_.CancelTask(id);
  loop_.RunFor(seconds(1));
  EXPECT_FALSE(ran);
}

TEST_F(EventLoopTest, CancellingATaskThatRanLeavesTheTaskPostedAfterItAlone) {
  std::vector<std::string> ran;
  const TaskId first = loop_.PostTask(milliseconds(10), [&] { ran.push_back("first"); });
  loop_.RunFor(milliseconds(20));
  // The second may be kept where the first was: the first's id must not name it.
  loop_.PostTask(milliseconds(10), [&] { ran.push_back("second"); });
  loop_.CancelTask(first);
  loop_.CancelTask(first);
  loop_.RunFor(seconds(1));
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST_F(EventLoopTest, ReservedPlacesRunWhereTasksPostedAtTheReservationWould) {
  std::vector<std::string> ran;
  loop_.PostTask(seconds(1), [&] { ran.push_back("before"); });
  const std::uint64_t place = loop_.ReservePlaces(2);
  loop_.PostTask(seconds(1), [&] { ran.push_back("after"); });
  loop_.PostReservedTaskAt(place + 1, seconds(1), [&] { ran.push_back("reserved 2"); });
  const TaskId cancelled =
      loop_.PostReservedTaskAt(place, seconds(1), [&] { ran.push_back("cancelled"); });
  loop_.CancelTask(cancelled);
  loop_.PostReservedTaskAt(place, seconds(1), [&] { ran.push_back("reserved 1"); });
  loop_.RunFor(seconds(2));
  EXPECT_EQ(ran, (std::vector<std::string>{"before", "reserved 1", "reserved 2", "after"}));
}

TEST_F(EventLoopTest, TimersDueTogetherFireInTheOrderTheyWereMade) {
  std::vector<std::string> fired;
  Timer a(loop_, [&] { fired.push_back("a"); });
  Timer b(loop_, [&] { fired.push_back("b"); });
  Timer c(loop_, [&] { fired.push_back("c"); });
  for (Timer* t : {&c, &b, &a}) t->set_interval(1000);
  // Enabled in the other order, and one switched off and on again: still a, b, c.
  for (Timer* t : {&c, &b, &a}) t->set_enabled(true);
  b.set_enabled(false);
  b.set_enabled(true);
  loop_.RunUntil(milliseconds(1000));
  EXPECT_EQ(fired, (std::vector<std::string>{"a", "b", "c"}));
  {
    Timer gone(loop_, [&] { fired.push_back("gone"); });
    gone.set_interval(500);
    gone.set_enabled(true);
  }
  loop_.RunUntil(milliseconds(2000));
  EXPECT_EQ(fired, (std::vector<std::string>{"a", "b", "c", "a", "b", "c"}));
}

TEST_F(EventLoopTest, NextTasksAreListedInRunOrderWithWhereTheyWerePosted) {
  // clang-format off
  const std::uint_least32_t late_line = __LINE__; loop_.PostTask(seconds(2), [] {});
  const std::uint_least32_t early_line = __LINE__; loop_.PostTask(seconds(1), [] {});
  const TaskId cancelled = loop_.PostTask(milliseconds(500), [] {});
  const std::uint_least32_t tie_line = __LINE__; loop_.PostTask(seconds(1), [] {});
  // clang-format on
  loop_.CancelTask(cancelled);

  const std::vector<PendingTask> next = loop_.NextTasks(10);
  ASSERT_EQ(next.size(), 3u);
  EXPECT_EQ(next[0].when, seconds(1));
  EXPECT_EQ(next[0].from.line(), early_line);
  EXPECT_EQ(next[1].from.line(), tie_line);  // same time: posting order
  EXPECT_EQ(next[2].from.line(), late_line);
  EXPECT_EQ(OriginText(next[0].from), "event_loop_test.cc:" + std::to_string(early_line));

  ASSERT_EQ(loop_.NextTasks(1).size(), 1u);
  EXPECT_EQ(loop_.NextTasks(1)[0].from.line(), early_line);
  loop_.RunFor(seconds(1));
  ASSERT_EQ(loop_.NextTasks(10).size(), 1u);
  EXPECT_EQ(loop_.NextTasks(10)[0].from.line(), late_line);
}

TEST_F(EventLoopTest, AGivenOriginIsKeptAsGiven) {
  const std::source_location elsewhere = std::source_location::current();
  loop_.PostTaskAt(seconds(3), [] {}, elsewhere);
  ASSERT_EQ(loop_.NextTasks(1).size(), 1u);
  EXPECT_EQ(loop_.NextTasks(1)[0].from.line(), elsewhere.line());
  EXPECT_EQ(loop_.NextTasks(1)[0].when, seconds(3));
}

struct WaitCase {
  const char* name;
  double condition_true_at;  // < 0: never
  bool stop_at_half;
  WaitResult expected;
  double expected_end;
};

class EventLoopWaitTest : public EventLoopTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(EventLoopWaitTest, EndsForTheRightReasonAtTheRightTime) {
  const WaitCase& c = GetParam();
  bool condition = false;
  bool stop = false;
  if (c.condition_true_at >= 0) {
    loop_.PostTask(Seconds(c.condition_true_at), [&] { condition = true; });
  }
  if (c.stop_at_half) loop_.PostTask(Seconds(0.5), [&] { stop = true; });
  const WaitResult result = loop_.Wait([&] { return condition; }, seconds(1), [&] { return stop; });
  EXPECT_EQ(result, c.expected);
  EXPECT_EQ(loop_.Now(), Seconds(c.expected_end));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EventLoopWaitTest,
    ::testing::Values(WaitCase{"AlreadyTrue", 0, false, WaitResult::kFound, 0},
                      WaitCase{"TrueLater", 0.25, false, WaitResult::kFound, 0.25},
                      WaitCase{"TrueAtTheLimit", 1.0, false, WaitResult::kFound, 1.0},
                      WaitCase{"Never", -1, false, WaitResult::kGaveUp, 1.0},
                      WaitCase{"StoppedFirst", -1, true, WaitResult::kStopped, 0.5},
                      WaitCase{"FoundBeforeStop", 0.25, true, WaitResult::kFound, 0.25}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(EventLoopTest, WaitLooksAfterEveryDueEvent) {
  int ticks = 0;
  Timer timer(loop_, [&] { ++ticks; });
  timer.set_interval(1);
  timer.set_enabled(true);
  int looks = 0;
  const WaitResult result = loop_.Wait([&] { ++looks; return ticks == 3; }, seconds(10));
  EXPECT_EQ(result, WaitResult::kFound);
  EXPECT_EQ(loop_.Now(), milliseconds(165));
  EXPECT_EQ(looks, 4);
}

TEST_F(EventLoopTest, QuitEndsRunAndWaits) {
  loop_.PostTask(seconds(3), [&] { loop_.Quit(); });
  WaitResult inner = WaitResult::kFound;
  loop_.PostTask(seconds(1), [&] { inner = loop_.Wait([] { return false; }, seconds(100)); });
  loop_.RunUntil(seconds(100));
  EXPECT_EQ(inner, WaitResult::kStopped);
  EXPECT_EQ(loop_.Now(), seconds(3));
}

TEST_F(EventLoopTest, HandlerMayDestroyItsOwnTimer) {
  int fired = 0;
  auto timer = std::make_unique<Timer>(loop_);
  timer->set_on_timer([&] {
    ++fired;
    timer.reset();
  });
  timer->set_interval(100);
  timer->set_enabled(true);
  loop_.RunFor(seconds(1));
  EXPECT_EQ(fired, 1);
}

TEST(EventLoopSystemTime, IdleWaitSleepsThroughTheIdleHandler) {
  Settings settings;
  EventLoop loop(ClockKind::kSystem, settings);
  Duration asked{0};
  loop.SetIdleHandler([&](Duration max_wait) { asked += max_wait; });
  loop.PostTask(milliseconds(30), [] {});
  // The handler does not sleep, so the loop keeps asking until the clock gets there; it
  // must ask for the time up to the task, not spin with zero waits.
  loop.RunFor(milliseconds(30));
  EXPECT_GT(asked, milliseconds(25));
}

}  // namespace
}  // namespace zorv

namespace zorv {
namespace {

// An event that leaves by an exception (a robot torn down mid-work) takes nothing of the
// loop with it: tasks set aside for the next yield still run, and a timer whose handler
// threw fires again.
TEST_F(EventLoopTest, AnEventLeavingByAnExceptionLosesNoTaskAndNoTimer) {
  struct Thrown {};
  bool posted_ran = false;
  loop_.PostTask(seconds(1), [&] { loop_.PostTask(milliseconds(0), [&] { posted_ran = true; }); });
  loop_.PostTask(seconds(1), [] { throw Thrown{}; });
  EXPECT_THROW(loop_.RunUntil(seconds(2)), Thrown);
  loop_.RunUntil(seconds(2));
  EXPECT_TRUE(posted_ran);

  int fired = 0;
  Timer timer(loop_, [&] {
    if (++fired == 1) throw Thrown{};
  });
  timer.set_interval(100);
  timer.set_enabled(true);
  EXPECT_THROW(loop_.RunUntil(seconds(3)), Thrown);
  EXPECT_FALSE(timer.running());
  loop_.RunUntil(seconds(3));
  EXPECT_GT(fired, 1);
}

}  // namespace
}  // namespace zorv
