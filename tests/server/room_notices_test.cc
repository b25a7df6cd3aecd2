#include "server/room_notices.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine_fixture.h"

namespace zorv {
namespace {

using Lines = std::vector<std::string>;

class RoomNoticesTest : public EngineTest {
 protected:
  // Lines as the room sees them, from code page 1252 pieces.
  static Lines Utf8Lines(const std::vector<std::string>& cp1252) {
    Lines lines;
    for (const std::string& line : cp1252) lines.push_back(Utf8(line));
    return lines;
  }

  static std::string Server() { return kServerName; }
  static std::string D() { return kEmblem; }

  static std::string S1(int count, const std::string& d = D()) {
    return d + "\xA0" + Server() + " \x95 " + std::to_string(count) + "\x95 mails";
  }
  static std::string S2(const std::string& d = D()) {
    return d + " !zorvbot send list \xB7 for list";
  }
  static std::string S3(const std::string& d = D()) {
    return d + " !zorvbot send x \xB7 x is index";
  }
  static std::string Timing(int minutes) {
    return D() + " lists go out every " + std::to_string(minutes) + " min..!!";
  }
  static std::string T1(int count) {
    return D() + " " + Server() + " \x95 " + std::to_string(count) + "\x95 mails" +
           std::string(32, ' ') + D() + " !zorvbot send list \xB7 list";
  }
  static std::string T2() { return D() + " !zorvbot send x \xB7 index "; }

  void SetTiming(MenuItem& item, const std::string& countdown) {
    for (MenuItem* timing : robot().menu_form.timing_items) timing->checked = false;
    item.checked = true;
    robot().server.Label25.caption = countdown;
  }

  // Pauses as the button does once the menu has set the indicator.
  void ClickPause() {
    if (robot().server.Label20.caption == "Label20") robot().server.Label20.caption = "Pause";
    Click("Server.Picture27");
  }

  // Alice and Bob in the room; two mails that either mail source lists.
  static std::string TwoMailsInBothBoxes() {
    std::string toml =
        "[client]\ngeneration = 3\nscreen_name = \"ZorvBot\"\nlatency = 0.05\n"
        "[[member]]\nname = \"Alice\"\n[[member]]\nname = \"Bob\"\n";
    for (const char* subject : {"one", "two"}) {
      toml += std::string("[[mail]]\nsubject = \"") + subject + "\"\nbox = \"both\"\n";
    }
    return toml;
  }

  std::size_t CountOf(const std::string& cp1252_line) const {
    const Lines lines = RobotLines();
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), Utf8(cp1252_line)));
  }
};

TEST_F(RoomNoticesTest, LoadAnnouncement) {
  Start(DefaultScenario());
  RunFor(0.5);
  EXPECT_EQ(
      RobotLines(),
      Utf8Lines(
          {"\xA0\xA0     \x95\xA7\x95 " + Server() + " \x95\xA7\x95",
           "\xA0\xA0    \x95\xA7\x95 b\xE8t\xE0 t\xE8st\xE8r \x95zorvbot\x95  \x95\xA7\x95"}));
}

TEST_F(RoomNoticesTest, StartAnnouncementCountsTheMailsWithALeadingBlank) {
  Start(DefaultScenario());
  FillMailList(25);
  const std::size_t mark = Mark();
  ClickStartStop();
  RunFor(0.5);
  EXPECT_EQ(RobotLinesSince(mark), Utf8Lines({S1(25), Timing(1), S2(), S3()}));
}

TEST_F(RoomNoticesTest, StopPauseAndUnpauseLines) {
  StartServing();
  robot().server.Text3.text = "\x8B\x9B";  // "‹›"
  const std::string d = "\x8B\x9B";
  const std::size_t mark = Mark();
  ClickPause();
  ClickPause();
  ClickStartStop();
  RunFor(0.5);
  EXPECT_EQ(RobotLinesSince(mark),
            Utf8Lines({"\xA0\xA0    " + d + " " + Server() + " \x95paused\x95 " + d,
                       "\xA0\xA0\xA0\xA0       " + d + " still taking in request's " + d,
                       "\xA0\xA0  " + d + " " + Server() + " \x95unpaused\x95 " + d,
                       "\xA0\xA0\xA0\xA0" + d + " " + Server() + " \x95stopped\x95 " + d}));
}

TEST_F(RoomNoticesTest, EachLineTakesTheDecorationAsItIsWhenSaid) {
  Start(DefaultScenario());
  FillMailList(5);
  const std::string d = "\x8B\x9B";  // "‹›"
  // The operator's new decoration lands while the first line of a notice is said.
  const auto change_decoration_soon = [this](const std::string& decoration) {
    loop_.PostTask(Seconds(0.01), [this, decoration] { robot().server.Text3.text = decoration; });
  };
  const std::size_t mark = Mark();
  change_decoration_soon(d);
  ClickStartStop();
  RunFor(0.5);
  change_decoration_soon(D());
  ClickPause();
  RunFor(0.5);
  EXPECT_EQ(RobotLinesSince(mark),
            Utf8Lines({S1(5), d + " lists go out every 1 min..!!", S2(d), S3(d),
                       "\xA0\xA0    " + d + " " + Server() + " \x95paused\x95 " + d,
                       "\xA0\xA0\xA0\xA0       " + D() + " still taking in request's " + D()}));
}

TEST_F(RoomNoticesTest, EmptyDecorationStartsLinesWithTheirFirstPiece) {
  Start(DefaultScenario());
  FillMailList(2);
  robot().server.Text3.text.clear();
  SetTiming(robot().menu_form.jhgdgff, "0");
  const std::size_t mark = Mark();
  ClickStartStop();
  RunFor(0.5);
  EXPECT_EQ(RobotLinesSince(mark), Utf8Lines({S1(2, ""), S2(""), S3("")}));
}

TEST_F(RoomNoticesTest, TickSaysTheNoticeAndCountsDown) {
  Start(DefaultScenario());
  FillMailList(5);
  SetTiming(robot().menu_form.min3, "3");
  const std::size_t mark = Mark();
  ClickStartStop();
  RunFor(47);  // the first tick is due 50 s after the timers were enabled
  EXPECT_EQ(RobotLinesSince(mark), Utf8Lines({S1(5), Timing(3), S2(), S3()}));
  EXPECT_EQ(robot().server.Label25.caption, "3");

  RunFor(10);
  EXPECT_EQ(RobotLinesSince(mark),
            Utf8Lines({S1(5), Timing(3), S2(), S3(), T1(5), T2(), Timing(3)}));
  EXPECT_EQ(robot().server.Label25.caption, "2");
  RunFor(50);
  EXPECT_EQ(robot().server.Label25.caption, "1");
  EXPECT_EQ(CountOf(T1(5)), 2u);
}

// The tick waits 3 s before its first line: the room hears it then, as the client says it.
TEST_F(RoomNoticesTest, TicksFirstLineComesThreeSecondsIn) {
  StartServing();
  const std::size_t mark = Mark();
  const double tick = loop_.NowSeconds();
  RoomNoticeTick(engine());
  const std::vector<nlohmann::json> room = world_->recorder().OfType("room");
  ASSERT_GT(room.size(), mark);
  EXPECT_EQ(room[mark]["text"], Utf8(T1(5)));
  const double after = room[mark]["t"].get<double>() - tick;
  EXPECT_GE(after, 3.0);
  EXPECT_LT(after, 3.5) << "the client takes 0.05 s a step";
}

TEST_F(RoomNoticesTest, SendListAsAskedSaysNoTimingAndLeavesTheCountdown) {
  Start(DefaultScenario());
  FillMailList(5);
  SetTiming(robot().menu_form.jhgdgff, "0");
  const std::size_t mark = Mark();
  ClickStartStop();
  RunFor(57);
  EXPECT_EQ(RobotLinesSince(mark), Utf8Lines({S1(5), S2(), S3(), T1(5), T2()}));
  EXPECT_EQ(robot().server.Label25.caption, "0");
}

TEST_F(RoomNoticesTest, NoNoticeWhilePaused) {
  StartServing();
  ClickPause();
  RunFor(120);
  EXPECT_EQ(CountOf(T1(5)), 0u);
  EXPECT_EQ(robot().server.Label25.caption, "1");
}

TEST_F(RoomNoticesTest, PauseDuringTheTicksOpeningWaitEndsTheTick) {
  Start(DefaultScenario());
  FillMailList(5);
  ClickStartStop();  // returns 2 s after the timers were enabled
  loop_.PostTask(Seconds(49), [this] { ClickPause(); });  // inside the tick's first 3 s
  RunFor(60);
  EXPECT_EQ(CountOf(T1(5)), 0u);
  EXPECT_EQ(robot().server.Label25.caption, "1");
  EXPECT_EQ(robot().server.Label20.caption, "  Un");
}

// A Get Mail that waits long for the operator holds serving; the countdown holds with it,
// and the list goes out once serving goes on.
TEST_F(RoomNoticesTest, CountdownHoldsWhileGetMailHoldsServing) {
  StartServing(TwoMailsInBothBoxes());
  robot().menu_form.itemFlashMail.checked = false;
  robot().menu_form.itemNewMail.checked = true;
  Say("Alice", "!ZorvBot send list");
  loop_.PostTask(Seconds(30), [this] { Click("Server.Picture16"); });
  loop_.PostTask(Seconds(200), [this] { Click("Form2.Label1"); });
  loop_.PostTask(Seconds(210), [this] { Say("Bob", "!ZorvBot send list"); });
  RunFor(330);

  ASSERT_EQ(Mails().size(), 1u);
  EXPECT_EQ(Mails()[0]["to"], nlohmann::json::array({"Alice", "Bob"}));
  EXPECT_EQ(robot().server.Label25.caption, "1");
}

// A serving tick long at work (a delivery waited for at its limit) lets two or more notice
// ticks by; the countdown waits at "0" for it instead of running past the values the list
// section acts on, and the list goes out once the tick is over.
TEST_F(RoomNoticesTest, CountdownWaitsAtZeroWhileAServingTickIsLongAtWork) {
  Start(TwoMailsInBothBoxes());
  Click("Server.Picture16");  // Get Mail
  RunFor(10);
  ASSERT_GT(robot().server.List2.ListCount(), 0);
  ClickStartStop();
  ASSERT_EQ(robot().server.Label19.caption, "Stop");
  Say("Alice", "!ZorvBot send list");
  {
    const BusyScope::Hold busy(engine().serving_tick, "a long serving tick");
    RunFor(160);  // three notice ticks
    EXPECT_EQ(robot().server.Label25.caption, "0");
    EXPECT_TRUE(Mails().empty());
  }
  RunFor(20);
  ASSERT_EQ(Mails().size(), 1u);
  EXPECT_EQ(Mails()[0]["to"], nlohmann::json::array({"Alice"}));
  EXPECT_EQ(robot().server.Label25.caption, "1");
}

}  // namespace
}  // namespace zorv
