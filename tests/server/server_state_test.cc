#include "server/server_state.h"

#include <gtest/gtest.h>

#include "client/client_menus.h"
#include "client/window_locator.h"
#include "client/window_search.h"
#include "engine_fixture.h"

namespace zorv {
namespace {

using ServerStateTest = EngineTest;

TEST(ServerStateClockTest, FormatsTwelveHourTimeWithoutLeadingZero) {
  struct Case {
    int hour;
    int minute;
    const char* shown;
  };
  const Case cases[] = {
      {0, 0, "12:00 am"},  {0, 5, "12:05 am"},  {9, 7, "9:07 am"},    {11, 59, "11:59 am"},
      {12, 0, "12:00 pm"}, {13, 30, "1:30 pm"}, {23, 59, "11:59 pm"}, {10, 10, "10:10 am"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatClock(c.hour, c.minute), c.shown) << c.hour << ":" << c.minute;
  }
}

TEST_F(ServerStateTest, StatusClockFollowsVirtualTimeFromTheConfiguredStart) {
  settings_.clock_start = 11 * 3600 + 59 * 60 + 58;  // 11:59:58 am
  Start(DefaultScenario(), /*load=*/false);          // 0.5 s in
  EXPECT_EQ(robot().form3.Label8.caption, "11:59 am");
  RunFor(1.0);
  EXPECT_EQ(robot().form3.Label8.caption, "11:59 am");
  RunFor(1.5);
  EXPECT_EQ(robot().form3.Label8.caption, "12:00 pm");
}

TEST_F(ServerStateTest, StatusClockWrapsAtMidnight) {
  settings_.clock_start = 23 * 3600 + 59 * 60 + 30;
  Start(DefaultScenario(), /*load=*/false);
  EXPECT_EQ(robot().form3.Label8.caption, "11:59 pm");
  RunFor(31);
  EXPECT_EQ(robot().form3.Label8.caption, "12:00 am");
}

TEST_F(ServerStateTest, HousekeepingClosesTheMemberProfileWindow) {
  Start(DefaultScenario());
  const auto profile = [&] {
    return findchildbytitle(desk().windows, FindClientFrame(desk()), "Get a Member's Profile");
  };
  robot().server.Timer3.set_enabled(false);
  ASSERT_TRUE(RunMenuCommand(desk(), "Get a Member's Profile", "Mem&bers"));
  RunFor(1);
  ASSERT_NE(profile(), kNoWindow) << "the client never opened the window";

  robot().server.Timer3.set_enabled(true);
  RunFor(0.2);
  EXPECT_EQ(profile(), kNoWindow);
}

// The tick looks again only once the window tree has changed: a profile window opened
// while it keeps ticking, after looks that found none, is still closed, every time.
TEST_F(ServerStateTest, HousekeepingClosesEveryProfileWindowOpenedWhileItTicks) {
  Start(DefaultScenario());
  const auto profile = [&] {
    return findchildbytitle(desk().windows, FindClientFrame(desk()), "Get a Member's Profile");
  };
  ASSERT_TRUE(robot().server.Timer3.enabled());
  for (int round = 0; round < 3; ++round) {
    RunFor(2);
    ASSERT_TRUE(RunMenuCommand(desk(), "Get a Member's Profile", "Mem&bers"));
    RunFor(1.5);
    EXPECT_EQ(profile(), kNoWindow) << "round " << round;
  }
}

TEST_F(ServerStateTest, ClickOnListQueueDropsTheClickedEntry) {
  Start(DefaultScenario());
  ServerWindow& s = robot().server;
  s.List4.AddItem("Alice");
  s.List4.AddItem("Bob");
  s.List4.AddItem("Carol");

  Click("Server.List4", "Bob");
  EXPECT_EQ(s.List4.items(), (std::vector<std::string>{"Alice", "Carol"}));
  EXPECT_EQ(s.Label16.caption, "2 Waiting For List");

  s.Label16.caption = "unchanged";
  Click("Server.List4", "Nobody");  // beside the entries: nothing selected
  EXPECT_EQ(s.List4.items(), (std::vector<std::string>{"Alice", "Carol"}));
  EXPECT_EQ(s.Label16.caption, "unchanged");
}

TEST_F(ServerStateTest, BanMovesOnlyTheFirstOccurrenceAndTellsTheRoom) {
  Start(DefaultScenario());
  ServerWindow& s = robot().server;
  ASSERT_EQ(s.List6.items(), (std::vector<std::string>{"Alice", "Bob"}));
  s.List6.AddItem("Alice");
  const std::size_t mark = Mark();

  s.List6.set_list_index(2);  // the second "Alice"
  s.List6.on_dbl_click();
  RunFor(0.5);

  EXPECT_EQ(s.List6.items(), (std::vector<std::string>{"Bob", "Alice"}));
  EXPECT_EQ(s.List7.items(), (std::vector<std::string>{"Alice"}));
  EXPECT_EQ(RobotLinesSince(mark),
            (std::vector<std::string>{Utf8("\x8B\x9B alice Banned!!! from server..")}));
}

TEST_F(ServerStateTest, UnbanRemovesTheChosenNameAndTellsTheRoom) {
  Start(DefaultScenario());
  ServerWindow& s = robot().server;
  s.List7.AddItem("Carol");
  s.List7.AddItem("BoB");
  const std::size_t mark = Mark();

  Operate(sim::ScenarioEvent::Kind::kDblClick, "Server.List7", "BoB");
  RunFor(0.5);

  EXPECT_EQ(s.List7.items(), (std::vector<std::string>{"Carol"}));
  EXPECT_EQ(RobotLinesSince(mark),
            (std::vector<std::string>{Utf8("\x8B\x9B bob Unbanned from server..")}));
}

TEST_F(ServerStateTest, DoubleClickWithNothingChosenBansNobody) {
  Start(DefaultScenario());
  ServerWindow& s = robot().server;
  const std::size_t mark = Mark();
  Operate(sim::ScenarioEvent::Kind::kDblClick, "Server.List6", "Nobody");
  RunFor(0.5);
  EXPECT_EQ(s.List6.ListCount(), 2);
  EXPECT_EQ(s.List7.ListCount(), 0);
  EXPECT_TRUE(RobotLinesSince(mark).empty());
}

TEST_F(ServerStateTest, StatusCountersShowTheQueueAndLogCounts) {
  Start(DefaultScenario());
  ServerWindow& s = robot().server;
  s.List3.AddItem("Alice - SEND 1");
  s.List4.AddItem("Bob");
  s.List4.AddItem("Carol");
  for (int i = 0; i < 3; ++i) s.List15.AddItem("Alice");
  RefreshStatusCounters(engine());
  EXPECT_EQ(robot().form3.Label5.caption, "1");
  EXPECT_EQ(robot().form3.Label6.caption, "2");
  EXPECT_EQ(robot().form3.Label7.caption, "3");
}

}  // namespace
}  // namespace zorv
