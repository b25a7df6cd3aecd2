#include "platform/busy_scope.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zorv {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

class BusyScopeTest : public ::testing::Test {
 protected:
  Settings settings_;
  EventLoop loop_{ClockKind::kVirtual, settings_};
  BusyScope tick_{"serving tick"};
  BusyScope build_{"mail list build"};
};

TEST_F(BusyScopeTest, IsClearOnlyWhenEveryHoldIsReleasedInAnyOrder) {
  EXPECT_FALSE(tick_.held());
  EXPECT_EQ(tick_.holder(), nullptr);
  std::optional<BusyScope::Hold> first;
  std::optional<BusyScope::Hold> second;
  first.emplace(tick_, "first");
  second.emplace(tick_, "second");
  EXPECT_EQ(tick_.depth(), 2);
  EXPECT_STREQ(tick_.holder(), "second");

  second.reset();
  EXPECT_STREQ(tick_.holder(), "first");
  second.emplace(tick_, "again");
  first.reset();  // the older one goes first
  EXPECT_TRUE(tick_.held());
  EXPECT_STREQ(tick_.holder(), "again");
  second.reset();
  EXPECT_FALSE(tick_.held());
  EXPECT_EQ(tick_.holder(), nullptr);
  EXPECT_FALSE(build_.held());  // scopes are independent
}

TEST_F(BusyScopeTest, FirstHeldIsTheFirstHeldInTheOrderGiven) {
  EXPECT_EQ(FirstHeld({&tick_, &build_}), nullptr);
  const BusyScope::Hold build(build_, "BuildMailList");
  EXPECT_EQ(FirstHeld({&tick_, &build_}), &build_);
  const BusyScope::Hold tick(tick_, "ServingTick");
  EXPECT_EQ(FirstHeld({&build_, &tick_}), &build_);
  EXPECT_EQ(FirstHeld({&tick_, &build_}), &tick_);
}

struct ClearCase {
  const char* name;
  double tick_released_at;   // < 0: held throughout; 0: never held
  double build_released_at;  // the same for the second scope
  bool stop_at_half;
  WaitResult expected;
  double expected_end;
  const char* still_held;  // the scope named at the end, or nullptr
};

class BusyScopeClearTest : public BusyScopeTest, public ::testing::WithParamInterface<ClearCase> {};

// Work that spans several tasks keeps its hold in an optional; a posted task releases it.
TEST_P(BusyScopeClearTest, EndsForTheRightReasonAtTheRightTimeNamingWhatStayedHeld) {
  const ClearCase& c = GetParam();
  std::optional<BusyScope::Hold> tick;
  std::optional<BusyScope::Hold> build;
  if (c.tick_released_at != 0) tick.emplace(tick_, "ServingTick");
  if (c.build_released_at != 0) build.emplace(build_, "BuildMailList");
  if (c.tick_released_at > 0) loop_.PostTask(Seconds(c.tick_released_at), [&] { tick.reset(); });
  if (c.build_released_at > 0) {
    loop_.PostTask(Seconds(c.build_released_at), [&] { build.reset(); });
  }
  bool stop = false;
  if (c.stop_at_half) loop_.PostTask(Seconds(0.5), [&] { stop = true; });

  const ClearWait wait = WaitUntilClear(loop_, {&tick_, &build_}, seconds(1), [&] { return stop; });
  EXPECT_EQ(wait.result, c.expected);
  EXPECT_EQ(loop_.Now(), Seconds(c.expected_end));
  if (c.still_held == nullptr) {
    EXPECT_EQ(wait.held, nullptr);
    EXPECT_EQ(wait.holder, nullptr);
  } else {
    ASSERT_NE(wait.held, nullptr);
    EXPECT_STREQ(wait.held->name(), c.still_held);
    EXPECT_STREQ(wait.holder, wait.held->holder());
  }
  EXPECT_EQ(wait.note.empty(), c.expected != WaitResult::kGaveUp);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BusyScopeClearTest,
    ::testing::Values(
        ClearCase{"NeverHeld", 0, 0, false, WaitResult::kFound, 0, nullptr},
        ClearCase{"ClearsLater", 0.25, 0, false, WaitResult::kFound, 0.25, nullptr},
        ClearCase{"BothClearTheLastDecides", 0.25, 0.75, false, WaitResult::kFound, 0.75, nullptr},
        ClearCase{"ClearsAtTheLimit", 1.0, 0, false, WaitResult::kFound, 1.0, nullptr},
        ClearCase{"ClearsJustAfterTheLimit", 1.001, 0, false, WaitResult::kGaveUp, 1.0,
                  "serving tick"},
        ClearCase{"OneClearsTheOtherStays", 0.25, -1, false, WaitResult::kGaveUp, 1.0,
                  "mail list build"},
        ClearCase{"Stopped", -1, 0, true, WaitResult::kStopped, 0.5, "serving tick"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(BusyScopeTest, AWaitThatGivesUpNamesTheScopeItsHolderAndWhatWasDue) {
  const BusyScope::Hold tick(tick_, "ServingTick");
  // clang-format off
  const std::uint_least32_t line = __LINE__; loop_.PostTask(seconds(5), [] {});
  // clang-format on
  const ClearWait wait = WaitUntilClear(loop_, {&build_, &tick_}, milliseconds(1500));
  EXPECT_EQ(wait.result, WaitResult::kGaveUp);
  EXPECT_EQ(wait.note,
            "The wait for the serving tick to clear gave up after 1.500 s: held by ServingTick; "
            "due next: busy_scope_test.cc:" + std::to_string(line) + " at 5.000 s");
}

TEST_F(BusyScopeTest, AGaveUpNoteSaysWhenNothingWasDue) {
  const BusyScope::Hold build(build_, "BuildMailList");
  const ClearWait wait = WaitUntilClear(loop_, {&build_}, seconds(2));
  EXPECT_EQ(wait.note,
            "The wait for the mail list build to clear gave up after 2.000 s: held by "
            "BuildMailList; nothing was due.");
}

// The danger the scope names: a task that runs inside the holder's own pause waits in
// vain, because the holder resumes only after that task has returned.
TEST_F(BusyScopeTest, AHoldBeneathTheWaitOnTheStackNeverClearsDuringIt) {
  ClearWait inner;
  loop_.PostTask(milliseconds(100), [&] {
    inner = WaitUntilClear(loop_, {&tick_}, seconds(1));
  });
  loop_.PostTask(Duration::zero(), [&] {
    const BusyScope::Hold tick(tick_, "ServingTick");
    loop_.Pause(milliseconds(200));
  });
  loop_.RunFor(seconds(5));
  EXPECT_EQ(inner.result, WaitResult::kGaveUp);
  EXPECT_STREQ(inner.holder, "ServingTick");
  EXPECT_FALSE(tick_.held());
}

}  // namespace
}  // namespace zorv
