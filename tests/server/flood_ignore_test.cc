// Flood ignore, and the extras together with Pause, Stop, the ban list and the list's
// once-per-run mark.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "serving_fixture.h"

namespace zorv {
namespace {

using Entries = std::vector<std::string>;

constexpr const char* kIgnored = "•§• alice too many requests, ignored for 300 seconds";

// A started robot that answers in the room, with flood ignore at 3 requests in 10 s and a
// cool-down of 300 s. The serving timers are off unless a test serves.
class FloodIgnoreTest : public EngineTest {
 protected:
  void SetUp() override {
    StartIntakeOnly();
    RobotExtras& x = robot().engine.extras;
    x.flood_lines = 3;
    x.flood_seconds = 10;
    x.flood_cooldown = 300;
    mark_ = Mark();
  }
  // `count` SENDs of `who`, one each `gap` seconds.
  void Requests(const std::string& who, int count, double gap = 0.5, int first = 0) {
    for (int i = 0; i < count; ++i) {
      Say(who, "!zorvbot send " + std::to_string(first + i));
      RunFor(gap);
    }
  }
  std::vector<std::string> Said() {
    RunFor(0.5);
    return RobotLinesSince(mark_);
  }
  Entries Bans() { return robot().server.List7.items(); }
  std::size_t mark_ = 0;
};

struct ThresholdCase {
  const char* name;
  std::vector<std::pair<double, std::string>> lines;  // seconds to wait after, text
  bool ignored;
};

class FloodThresholdTest : public FloodIgnoreTest,
                           public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(FloodThresholdTest, TripsOnlyPastTheLimitWithinTheWindow) {
  for (const auto& [wait, text] : GetParam().lines) {
    Say("Alice", text);
    RunFor(wait);
  }
  EXPECT_EQ(Bans(), GetParam().ignored ? Entries{"Alice"} : Entries{});
  EXPECT_EQ(Said(), GetParam().ignored ? Entries{kIgnored} : Entries{});
}

INSTANTIATE_TEST_SUITE_P(
    , FloodThresholdTest,
    ::testing::Values(
        ThresholdCase{"FourInTwoSeconds",
                      {{0.5, "!zorvbot send 1"}, {0.5, "!zorvbot send 2"},
                       {0.5, "!zorvbot find elvis"}, {0.5, "!zorvbot send list"}},
                      true},
        ThresholdCase{"ThreeAreTheLimit",
                      {{0.5, "!zorvbot send 1"}, {0.5, "!zorvbot send 2"}, {0.5, "!zorvbot send 3"}},
                      false},
        ThresholdCase{"ChatterIsNoRequest",
                      {{0.5, "!zorvbot send 1"}, {0.5, "hi all"}, {0.5, "!zorvbot send 2"},
                       {0.5, "zorvbot rocks"}, {0.5, "!zorvbot send 3"}},
                      false},
        ThresholdCase{"RepeatsAndRefusedOnesCount",
                      {{0.5, "!zorvbot send 1"}, {0.5, "!zorvbot send 1"}, {0.5, "!zorvbot send 1"},
                       {0.5, "!zorvbot queue"}},
                      true},
        ThresholdCase{"SpreadPastTheWindow",
                      {{4, "!zorvbot send 1"}, {4, "!zorvbot send 2"}, {4, "!zorvbot send 3"},
                       {4, "!zorvbot send 4"}},
                      false}),
    [](const ::testing::TestParamInfo<ThresholdCase>& c) { return std::string(c.param.name); });

TEST_F(FloodIgnoreTest, IgnoredMemberIsDroppedUntilTheCoolDownEnds) {
  ServerWindow& s = robot().server;
  Requests("Alice", 4);
  EXPECT_EQ(s.List3.items(), (Entries{"Alice - SEND 0", "Alice - SEND 1", "Alice - SEND 2"}));
  Say("Alice", "!zorvbot send 4");
  Say("Bob", "!zorvbot send 4");
  RunFor(290);
  Say("Alice", "!zorvbot send 5");  // still ignored
  RunFor(10);
  EXPECT_EQ(Bans(), Entries{});
  Say("Alice", "!zorvbot send 6");
  RunFor(0.5);
  EXPECT_EQ(s.List3.items(), (Entries{"Alice - SEND 0", "Alice - SEND 1", "Alice - SEND 2",
                                      "Bob - SEND 4", "Alice - SEND 6"}));
  // One line says so; letting her back in says nothing.
  EXPECT_EQ(Said(), Entries{kIgnored});
}

TEST_F(FloodIgnoreTest, TheOperatorsBanStays) {
  Requests("Alice", 4);
  robot().server.List7.AddItem("alice");  // banned by the operator meanwhile
  robot().server.List7.AddItem("Carol");
  RunFor(300);
  EXPECT_EQ(Bans(), (Entries{"alice", "Carol"}));
  // Unbanned by the operator during a cool-down, a member may trip again: the new one counts.
  robot().server.List7.Clear();
  Requests("Alice", 4);
  robot().server.List7.RemoveItem(0);
  Requests("Alice", 4, 0.5, 10);
  RunFor(299);  // past the first cool-down's end, not the second's
  EXPECT_EQ(Bans(), Entries{"Alice"});
  RunFor(1);
  EXPECT_EQ(Bans(), Entries{});
}

TEST_F(FloodIgnoreTest, CoolDownRunsOutWhilePaused) {
  Menu("ipause");
  Requests("Alice", 4);
  EXPECT_EQ(Bans(), Entries{"Alice"});
  RunFor(300);
  EXPECT_EQ(Bans(), Entries{});
  EXPECT_EQ(robot().menu_form.ipause.caption, "Unpause");
}

TEST_F(FloodIgnoreTest, StopAndSwitchingOffLetTheIgnoredBackIn) {
  robot().server.List7.AddItem("Carol");
  Requests("Alice", 4);
  Requests("Bob", 4);
  ClickStartStop();
  EXPECT_EQ(Bans(), Entries{"Carol"});
  RunFor(300);  // the cool-down's end finds nothing more to do
  EXPECT_EQ(Bans(), Entries{"Carol"});

  ClickStartStop();
  Requests("Alice", 4);
  Menu("itemFlood");
  EXPECT_EQ(Bans(), Entries{"Carol"});
  Requests("Alice", 6, 0.5, 20);  // off: nothing counts
  EXPECT_EQ(Bans(), Entries{"Carol"});
}

TEST_F(FloodIgnoreTest, TheLineGoesByInstantMessageWhenThatIsTheSetting) {
  robot().menu_form.Notchat.checked = false;
  robot().menu_form.itemIM.checked = true;
  Requests("Alice", 4);
  RunFor(5);
  ASSERT_EQ(Ims().size(), 1u);
  EXPECT_EQ(Ims()[0]["to"], "Alice");
  EXPECT_EQ(Ims()[0]["text"], "•§• too many requests, ignored for 300 seconds");
  EXPECT_EQ(Said(), Entries{});
}

TEST_F(FloodIgnoreTest, TheListIsStillOncePerRun) {
  ServerWindow& s = robot().server;
  Say("Alice", "!zorvbot send list");
  RunFor(0.5);
  Requests("Alice", 3);
  EXPECT_EQ(Bans(), Entries{"Alice"});
  RunFor(300);
  Say("Alice", "!zorvbot send list");  // back in, but she had the list this run
  RunFor(0.5);
  EXPECT_EQ(s.List4.items(), Entries{"Alice"});
  EXPECT_EQ(s.List8.items(), Entries{"Alice"});
}

// The other extras while the server is paused: the intake still runs, so answers still go.
class PausedExtrasTest : public FloodIgnoreTest {
 protected:
  void SetUp() override {
    FloodIgnoreTest::SetUp();
    RobotExtras& x = robot().engine.extras;
    x.position_feedback = true;
    x.self_removal = true;
    x.queue_status = true;
    x.fair_queue = true;
    x.flood_lines = 0;
  }
};

TEST_F(PausedExtrasTest, RequestsQueuedWhilePausedKeepTheirPlaces) {
  Say("Alice", "!zorvbot send 0");
  RunFor(0.5);
  Menu("ipause");
  mark_ = Mark();
  Say("Bob", "!zorvbot send 1");
  RunFor(0.5);
  Say("Alice", "!zorvbot send 2");
  RunFor(0.5);
  Say("Bob", "!zorvbot queue");
  RunFor(0.5);
  Say("Alice", "!zorvbot remove 0");
  RunFor(0.5);
  Say("Bob", "!zorvbot queue");
  EXPECT_EQ(Said(), (Entries{"•§• bob send queued, number 2 in line",
                             "•§• alice send queued, number 3 in line",
                             "•§• bob queue holds 3 sends, yours at 2",
                             "•§• alice removed 1 request",
                             "•§• bob queue holds 2 sends, yours at 1"}));
  EXPECT_EQ(robot().server.List3.items(), (Entries{"Bob - SEND 1", "Alice - SEND 2"}));
}

// Served for real: the mail list is built by Get Mail before the start.
class PausedFairQueueTest : public EngineTest {};

TEST_F(PausedFairQueueTest, GoesOnRoundRobinAfterUnpause) {
  Start(DefaultScenario());
  Click("Server.Picture16");
  RunFor(30);
  ASSERT_EQ(robot().server.List2.ListCount(), 5);
  ClickStartStop();
  robot().engine.extras.fair_queue = true;
  Say("Alice", "!zorvbot send 0");
  RunFor(30);
  Menu("ipause");
  for (const char* line : {"!zorvbot send 1", "!zorvbot send 2", "!zorvbot send 3"}) {
    Say("Alice", line);
    RunFor(0.2);
  }
  Say("Bob", "!zorvbot send 4");
  RunFor(30);
  ASSERT_EQ(Mails().size(), 1u);
  Menu("ipause");
  RunFor(200);
  Entries to;
  for (const nlohmann::json& mail : Mails()) to.push_back(mail["to"][0]);
  // Alice was served last before the pause: Bob goes first after it.
  EXPECT_EQ(to, (Entries{"Alice", "Bob", "Alice", "Alice", "Alice"}));
}

}  // namespace
}  // namespace zorv
