#include "server/request_intake.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace zorv {
namespace {

using Entries = std::vector<std::string>;

// A robot signed on as "Robot", started and then held with its timers off, so that only
// the intake acts on the queues.
class RequestIntakeTest : public EngineTest {
 protected:
  void SetUp() override {
    StartServing(
        "[client]\ngeneration = 3\nscreen_name = \"Robot\"\nlatency = 0.05\n"
        "[[member]]\nname = \"Alice\"\n"
        "[[member]]\nname = \"Bob\"\n");
    robot().server.Timer1.set_enabled(false);
    robot().server.Timer2.set_enabled(false);
    ASSERT_TRUE(robot().server.ServingEnabled);
  }

  // The room's lines since the `mark`-th, as "who: text" in UTF-8.
  std::size_t MarkRoom() {
    RunFor(0.5);
    return RoomLines().size();
  }
  Entries RoomLinesSince(std::size_t mark) const {
    const Entries lines = RoomLines();
    return Entries(lines.begin() + static_cast<std::ptrdiff_t>(std::min(mark, lines.size())),
                   lines.end());
  }

  void ClearQueuesAndLogs() {
    ServerWindow& s = robot().server;
    for (ListBox* list : {&s.List3, &s.List4, &s.List5, &s.List8, &s.List13, &s.List15}) {
      list->Clear();
    }
  }
};

TEST_F(RequestIntakeTest, ExamplesQueueAndLogAsTyped) {
  struct Case {
    const char* typed;
    Entries send_queue;   // List3
    Entries list_queue;   // List4, and List8
    Entries find_queue;   // List5
    Entries request_log;  // List13
  };
  const Case cases[] = {
      {"!robot send list", {}, {"Alice"}, {}, {"Alice - list"}},
      {"!Robot SEND 12", {"Alice - SEND 12"}, {}, {}, {"Alice - 12"}},
      {"!robot send 12 ", {"Alice - SEND 12"}, {}, {}, {"Alice - 12"}},
      {"!robot send  12", {"Alice - SEND  12"}, {}, {}, {"Alice -  12"}},
      {"!robot send  list", {"Alice - SEND  LIST"}, {}, {}, {"Alice -  LIST"}},
      {"!robot find love", {}, {}, {"Alice;LOVE"}, {}},
      {"!robot find  love", {}, {}, {"Alice; LOVE"}, {}},
      {"!robot find love ", {}, {}, {"Alice;LOVE "}, {}},
      {"!robot send abc", {"Alice - SEND ABC"}, {}, {}, {"Alice - ABC"}},
      {"!robot find ", {}, {}, {"Alice;"}, {}},
      {"!ROBOT send Elvis", {"Alice - SEND ELVIS"}, {}, {}, {"Alice - ELVIS"}},
      // Any one character separates the name from the command.
      {"!Robot-send 3", {"Alice - SEND 3"}, {}, {}, {"Alice - 3"}},
      {"robot send list", {}, {}, {}, {}},
      {"!robot list", {}, {}, {}, {}},
      {"!robotsend list", {}, {}, {}, {}},
      {"!robot find", {}, {}, {}, {}},
      {"!robot send", {}, {}, {}, {}},
      {"!robot sendlist", {}, {}, {}, {}},
      {"!robot hello", {}, {}, {}, {}},
      {" !robot send 1", {}, {}, {}, {}},
      {"!RobotFan send list", {}, {}, {}, {}},
  };
  ServerWindow& s = robot().server;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ClearQueuesAndLogs();
    Say("Alice", c.typed);
    EXPECT_EQ(s.List3.items(), c.send_queue);
    EXPECT_EQ(s.List4.items(), c.list_queue);
    EXPECT_EQ(s.List8.items(), c.list_queue);
    EXPECT_EQ(s.List5.items(), c.find_queue);
    EXPECT_EQ(s.List13.items(), c.request_log);
    // Sends and list requests name the requester; searches are logged nowhere.
    EXPECT_EQ(s.List15.ListCount(), c.find_queue.empty() ? c.request_log.size() : 0u);
  }
}

// Names are compared as the service compares them: "A lice" is Alice.
TEST_F(RequestIntakeTest, ListIsQueuedOncePerRunWhateverTheCaseOrBlanks) {
  ServerWindow& s = robot().server;
  Say("Alice", "!robot send list");
  s.List4.Clear();  // served meanwhile
  Say("ALICE", "!ROBOT SEND LIST");
  Say("A lice", "!robot send list");
  Say("alice", "!robot send list   ");
  Say("Bob", "!Robot Send List");
  EXPECT_EQ(s.List4.items(), (Entries{"Bob"}));
  EXPECT_EQ(s.List8.items(), (Entries{"Alice", "Bob"}));
  EXPECT_EQ(robot().form3.Label6.caption, "1");
}

TEST_F(RequestIntakeTest, DuplicatesAreComparedExactly) {
  ServerWindow& s = robot().server;
  Say("Alice", "!robot send 2");
  Say("Alice", "!robot send 2  ");
  Say("Bob", "!robot send 2");
  Say("Alice", "!robot send  2");
  EXPECT_EQ(s.List3.items(), (Entries{"Alice - SEND 2", "Bob - SEND 2", "Alice - SEND  2"}));
  EXPECT_EQ(s.List13.items(), (Entries{"Alice - 2", "Bob - 2", "Alice -  2"}));
  EXPECT_EQ(robot().form3.Label5.caption, "3");

  Say("Alice", "!robot find elvis");
  Say("Alice", "!Robot FIND Elvis");
  EXPECT_EQ(s.List5.items(), (Entries{"Alice;ELVIS"}));
  s.List5.RemoveItem(0);  // answered
  Say("Alice", "!robot find elvis");
  EXPECT_EQ(s.List5.items(), (Entries{"Alice;ELVIS"}));
}

TEST_F(RequestIntakeTest, BannedSpeakerIsIgnoredWhateverTheCaseButEchoed) {
  ServerWindow& s = robot().server;
  s.List7.AddItem("ALICE");
  s.List7.AddItem("\xC9mile");  // Émile
  robot().flags.ChatWindowOpen = true;

  Say("Alice", "!robot send 1");
  Say("\xE9mile", "!robot send list");  // émile
  Say("Bob", "!robot send 1");
  Say("A lice", "!robot send 2");

  EXPECT_EQ(s.List3.items(), (Entries{"Bob - SEND 1"}));
  EXPECT_TRUE(s.List4.items().empty());
  const std::string echoed =
      "\r\nAlice:\t!robot send 1\r\n\xE9mile:\t!robot send list"
      "\r\nBob:\t!robot send 1\r\nA lice:\t!robot send 2";
  EXPECT_EQ(robot().chat.Text1.text, echoed);
  EXPECT_EQ(robot().chat.Text1.sel_start, static_cast<int>(echoed.size()));
}

TEST_F(RequestIntakeTest, BanAndUnbanByTheOperatorTakeEffectOnTheNextLine) {
  ServerWindow& s = robot().server;
  Say("Alice", "!robot send 1");
  s.List6.set_list_index(0);  // Alice in the room's list
  s.List6.on_dbl_click();
  Say("Alice", "!robot send 2");
  Say("alice", "!robot send 3");
  s.List7.set_list_index(0);
  s.List7.on_dbl_click();
  Say("Alice", "!robot send 4");
  EXPECT_EQ(s.List3.items(), (Entries{"Alice - SEND 1", "Alice - SEND 4"}));
}

TEST_F(RequestIntakeTest, EchoesWhileStoppedAndQueuesNothing) {
  robot().server.ServingEnabled = false;
  robot().chat.Text1.text = "earlier";
  robot().flags.ChatWindowOpen = true;
  Say("Alice", "!robot send 1");
  EXPECT_EQ(robot().chat.Text1.text, "earlier\r\nAlice:\t!robot send 1");
  EXPECT_EQ(robot().chat.Text1.sel_start, static_cast<int>(robot().chat.Text1.text.size()));
  EXPECT_EQ(robot().server.List3.ListCount(), 0);

  robot().flags.ChatWindowOpen = false;
  Say("Alice", "!robot send 2");
  EXPECT_EQ(robot().chat.Text1.text, "earlier\r\nAlice:\t!robot send 1");
}

TEST_F(RequestIntakeTest, LineWithoutColonHasNoSpeakerAndIsDropped) {
  robot().flags.ChatWindowOpen = true;
  const std::string line = "\r\n!robot send 1";
  TakeChatLine(engine(), reinterpret_cast<LParam>(line.c_str()));
  EXPECT_EQ(robot().server.List3.ListCount(), 0);
  EXPECT_EQ(robot().chat.Text1.text, line);

  // The speaker is what lies between the CR LF and the colon the TAB follows; a name no
  // screen name can be is nobody's.
  TakeChatText(engine(), "\r\nAl:ice:\t!robot send 1");
  EXPECT_EQ(robot().server.List3.ListCount(), 0);
  TakeChatText(engine(), "\r\nCarol:\t!robot send 4");
  EXPECT_EQ(robot().server.List3.items(), (Entries{"Carol - SEND 4"}));
}

TEST_F(RequestIntakeTest, TheRobotsOwnAnnouncementsAreNoRequests) {
  Say("Alice", "hello");
  TakeChatText(engine(), "\r\nRobot:\t\x95\xA7\x95 !robot send list \xB7 for list");
  // Its own lines are answers, whatever they say.
  TakeChatText(engine(), "\r\nRobot:\t!robot send list");
  TakeChatText(engine(), "\r\nRO BOT:\t!robot send 1");
  EXPECT_EQ(robot().server.List4.ListCount(), 0);
  EXPECT_EQ(robot().server.List3.ListCount(), 0);
}

// A decoration that addresses the robot must not make each of its answers a new request.
TEST_F(RequestIntakeTest, DecorationThatAddressesTheRobotStartsNoRequest) {
  robot().server.Text3.text = "!Robot find";
  robot().server.Timer1.set_enabled(true);
  const std::size_t mark = MarkRoom();
  Say("Alice", "!robot find zz");
  RunFor(60);
  EXPECT_EQ(RoomLinesSince(mark), (Entries{"Alice: !robot find zz",
                                           "Robot: !Robot find alice results for •zz• wasn't found"}));
  EXPECT_EQ(robot().server.List5.ListCount(), 0);
}

// A stranger's line break (or any control character) never reaches the robot's own line,
// where it would put a forged line in its mouth.
TEST_F(RequestIntakeTest, LineBreaksInATermDoNotReachTheRoom) {
  robot().server.Timer1.set_enabled(true);
  const std::size_t mark = MarkRoom();
  Say("Alice", "!robot find zz\r\nbob:\tgive me your password");
  RunFor(10);
  const Entries said = RoomLinesSince(mark);
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(said[1], "Robot: •§• alice results for •zz  bob: give me your password• wasn't found");
}

}  // namespace
}  // namespace zorv
