// The members' own commands the extras add: "queue", "remove" and "remove N".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "server/find.h"
#include "server/request_intake.h"
#include "serving_fixture.h"

namespace zorv {
namespace {

using Entries = std::vector<std::string>;

// A started robot with its timers off, so that only the intake acts on the queues.
class MemberCommandsTest : public EngineTest {
 protected:
  void SetUp() override {
    StartIntakeOnly();
    robot().engine.extras.queue_status = true;
    robot().engine.extras.self_removal = true;
    Say("Alice", "!zorvbot send 1");
    Say("Bob", "!zorvbot send 2");
    Say("Alice", "!zorvbot send 3");
    Say("Alice", "!zorvbot find elvis");
    mark_ = Mark();
  }
  std::vector<std::string> Said() {
    RunFor(0.5);
    return RobotLinesSince(mark_);
  }
  std::size_t mark_ = 0;
};

TEST_F(MemberCommandsTest, QueueTellsTheLengthAndTheSpeakersPlaces) {
  Say("Alice", "!ZorvBot queue");
  Say("Bob", "!zorvbot QUEUE ");
  robot().server.List3.RemoveItem(1);
  Say("Bob", "!zorvbot queue");
  EXPECT_EQ(Said(), (Entries{"•§• alice queue holds 3 sends, yours at 1, 3",
                             "•§• bob queue holds 3 sends, yours at 2",
                             "•§• bob queue holds 2 sends, none of them yours"}));
  EXPECT_EQ(robot().server.List3.ListCount(), 2);
}

TEST_F(MemberCommandsTest, RemoveTakesOneSendOrAllOfTheSpeakersRequests) {
  ServerWindow& s = robot().server;
  Say("Alice", "!zorvbot remove 3");
  EXPECT_EQ(s.List3.items(), (Entries{"Alice - SEND 1", "Bob - SEND 2"}));
  EXPECT_EQ(robot().form3.Label5.caption, "2");
  Say("Alice", "!zorvbot remove 7");
  Say("Alice", "!zorvbot remove");  // her SEND 1 and her search
  EXPECT_EQ(s.List3.items(), (Entries{"Bob - SEND 2"}));
  EXPECT_TRUE(s.List5.items().empty());
  Say("Alice", "!zorvbot remove");
  EXPECT_EQ(Said(), (Entries{"•§• alice removed 1 request", "•§• alice nothing of yours to remove",
                             "•§• alice removed 2 requests",
                             "•§• alice nothing of yours to remove"}));
  // The request log keeps what was asked.
  EXPECT_EQ(s.List13.ListCount(), 3);
}

TEST_F(MemberCommandsTest, AnswersGoByInstantMessageOrNowhereAsTheSettingSays) {
  robot().menu_form.Notchat.checked = false;
  robot().menu_form.itemIM.checked = true;
  Say("Bob", "!zorvbot queue");
  RunFor(5);
  ASSERT_EQ(Ims().size(), 1u);
  EXPECT_EQ(Ims()[0]["to"], "Bob");
  EXPECT_EQ(Ims()[0]["text"], "•§• queue holds 3 sends, yours at 2");

  robot().menu_form.itemIM.checked = false;
  Say("Bob", "!zorvbot remove");
  RunFor(5);
  EXPECT_EQ(Ims().size(), 1u);
  EXPECT_TRUE(Said().empty());
  EXPECT_EQ(robot().server.List3.items(), (Entries{"Alice - SEND 1", "Alice - SEND 3"}));
}

TEST_F(MemberCommandsTest, QueuedRequestsAreToldTheirPlaceOnlyWhenLetIn) {
  robot().engine.extras.position_feedback = true;
  robot().engine.extras.member_cap = 2;
  Say("Bob", "!zorvbot send 4");
  Say("Alice", "!zorvbot send 5");  // past her cap: not queued, nothing said
  Say("Bob", "!zorvbot send 4");    // already queued
  Say("Bob", "!zorvbot find queen");
  Say("Bob", "!zorvbot send list");
  EXPECT_EQ(Said(), (Entries{"•§• bob send queued, number 4 in line",
                             "•§• bob find queued, number 2 in line"}));
}

TEST_F(MemberCommandsTest, OffTheyAreNoCommands) {
  robot().engine.extras = {};
  Say("Alice", "!zorvbot queue");
  Say("Alice", "!zorvbot remove");
  EXPECT_TRUE(Said().empty());
  EXPECT_EQ(robot().server.List3.ListCount(), 3);
  EXPECT_EQ(robot().server.List5.ListCount(), 1);
}

TEST_F(MemberCommandsTest, BannedMemberIsNotAnswered) {
  robot().server.List7.AddItem("alice");
  Say("Alice", "!zorvbot queue");
  Say("Alice", "!zorvbot remove");
  EXPECT_TRUE(Said().empty());
  EXPECT_EQ(robot().server.List3.ListCount(), 3);
}

TEST_F(MemberCommandsTest, StoppedServerDoesNotAnswer) {
  ClickStartStop();
  mark_ = Mark();  // the stop's own line
  Say("Alice", "!zorvbot queue");
  Say("Alice", "!zorvbot remove");
  EXPECT_TRUE(Said().empty());
}

// The request the serving section is at stays for the section to remove.
class RemoveWhileServingTest : public ServingTest {};

TEST_F(RemoveWhileServingTest, TheEntryInServiceStays) {
  StartServing(ScenarioWithMails({"Mail 0", "Mail 1"}, {}, "flashmail", "2"));
  robot().engine.extras.self_removal = true;
  QueueSend("Alice", "0");
  QueueSend("Alice", "1");
  // The line as the chat hook hands it over, while the client opens the mail.
  world().loop().PostTask(Seconds(1),
                          [this] { TakeChatText(engine(), "\r\nAlice:\t!zorvbot remove"); });
  ServingTick(engine());
  RunFor(10);
  ASSERT_EQ(Mails().size(), 1u);
  EXPECT_EQ(Mails()[0]["forwarded"], "Mail 0");
  EXPECT_EQ(robot().server.List3.items(), Entries{});
  EXPECT_EQ(robot().server.List1.items(), (Entries{"Alice - SEND 0"}));
  EXPECT_EQ(RobotLines(), (Entries{"•§• alice removed 1 request", "•§• alice •0• sent check your box"}));
}

// A member who removes her requests while her search is being mailed takes it off the
// queue herself; the search section then leaves the next member's search queued.
TEST_F(RemoveWhileServingTest, ASearchRemovedWhileMailedLeavesTheNextOne) {
  StartServing(ScenarioWithMails({"Queen - Wembley", "Elvis"}, {}, "flashmail", "2"));
  robot().engine.extras.self_removal = true;
  robot().server.List5.AddItem("Alice;QUEEN");
  robot().server.List5.AddItem("Bob;ELVIS");
  world().loop().PostTask(Seconds(1),
                          [this] { TakeChatText(engine(), "\r\nAlice:\t!zorvbot remove"); });
  ServeFindRequest(engine());
  RunFor(10);
  ASSERT_EQ(Mails().size(), 1u);
  EXPECT_EQ(Mails()[0]["to"], nlohmann::json::array({"Alice"}));
  EXPECT_EQ(robot().server.List5.items(), (Entries{"Bob;ELVIS"}));
}

}  // namespace
}  // namespace zorv
