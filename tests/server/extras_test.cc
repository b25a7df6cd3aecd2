// The opt-in extras of the SEND queue: the fair queue and the per-member cap.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "serving_fixture.h"

namespace zorv {
namespace {

using Entries = std::vector<std::string>;

std::vector<std::string> Subjects() {
  std::vector<std::string> subjects;
  for (int i = 0; i < 6; ++i) subjects.push_back("Mail number " + std::to_string(i));
  return subjects;
}

class FairQueueTest : public ServingTest {
 protected:
  // The members the mails went to, in the order they were sent.
  Entries Recipients() {
    Entries to;
    for (const nlohmann::json& mail : Mails()) to.push_back(mail["to"][0]);
    return to;
  }
  void ServeAll() {
    for (int i = 0; i < 10 && robot().server.List3.ListCount() > 0; ++i) Tick();
  }
};

TEST_F(FairQueueTest, OffServesInArrivalOrder) {
  StartServing(ScenarioWithMails(Subjects()));
  for (const char* entry : {"Alice - SEND 0", "Alice - SEND 1", "Alice - SEND 2", "Bob - SEND 3"}) {
    robot().server.List3.AddItem(entry);
  }
  ServeAll();
  EXPECT_EQ(Recipients(), (Entries{"Alice", "Alice", "Alice", "Bob"}));
}

TEST_F(FairQueueTest, OnServesRoundRobinAndRemovesExactlyTheEntryServed) {
  StartServing(ScenarioWithMails(Subjects()));
  robot().engine.extras.fair_queue = true;
  for (const char* entry : {"Alice - SEND 0", "Alice - SEND 1", "Alice - SEND 2", "Bob - SEND 3"}) {
    robot().server.List3.AddItem(entry);
  }
  Tick();
  EXPECT_EQ(robot().server.List3.items(), (Entries{"Alice - SEND 1", "Alice - SEND 2", "Bob - SEND 3"}));
  Tick();
  // Bob's turn: his entry leaves from the middle of the list, Alice's stay in order.
  EXPECT_EQ(robot().server.List3.items(), (Entries{"Alice - SEND 1", "Alice - SEND 2"}));
  EXPECT_EQ(robot().server.List1.items(), (Entries{"Alice - SEND 0", "Bob - SEND 3"}));
  // A newcomer goes before Alice, who was served last but one... and Alice before Bob.
  robot().server.List3.AddItem("Bob - SEND 4");
  ServeAll();
  EXPECT_EQ(Recipients(), (Entries{"Alice", "Bob", "Alice", "Bob", "Alice"}));
  EXPECT_TRUE(robot().server.List3.items().empty());
  EXPECT_EQ(robot().form3.Label5.caption, "0");
}

TEST_F(FairQueueTest, DroppedAndBadEntriesLeaveExactlyThemselves) {
  StartServing(ScenarioWithMails({"Elvis - Hawaii"}));
  robot().engine.extras.fair_queue = true;
  robot().engine.fair_turns.Served("Alice");
  for (const char* entry : {"Alice - SEND 0", "Bob - SEND 99", "Bob - SEND X"}) {
    robot().server.List3.AddItem(entry);
  }
  Tick();  // Bob's number is past the mail list: dropped, not Alice's head
  EXPECT_EQ(robot().server.List3.items(), (Entries{"Alice - SEND 0", "Bob - SEND X"}));
  Tick();  // Alice's turn (served before Bob's last)
  Tick();  // Bob's word is no number: he is told nothing, his entry goes
  EXPECT_TRUE(robot().server.List3.items().empty());
  EXPECT_EQ(Recipients(), (Entries{"Alice"}));
}

TEST_F(FairQueueTest, StopWhileServingKeepsThePickedEntry) {
  StartServing(ScenarioWithMails(Subjects(), {}, "flashmail", "3"));
  robot().engine.extras.fair_queue = true;
  robot().engine.fair_turns.Served("Alice");
  robot().server.List3.AddItem("Alice - SEND 0");
  robot().server.List3.AddItem("Bob - SEND 1");
  // The client takes 3 s to open the mail: the server stops meanwhile.
  world().loop().PostTask(Seconds(1), [this] { robot().server.ServingEnabled = false; });
  ServingTick(engine());
  EXPECT_EQ(robot().server.List3.items(), (Entries{"Alice - SEND 0", "Bob - SEND 1"}));
  EXPECT_TRUE(Mails().empty());
}

class MemberCapTest : public EngineTest {
 protected:
  void SetUp() override {
    StartServing(
        "[client]\ngeneration = 3\nscreen_name = \"Robot\"\nlatency = 0.05\n"
        "[[member]]\nname = \"Alice\"\n[[member]]\nname = \"Bob\"\n");
    robot().server.Timer1.set_enabled(false);
    robot().server.Timer2.set_enabled(false);
  }
};

TEST_F(MemberCapTest, RequestsPastTheCapAreNotQueuedOrLogged) {
  robot().engine.extras.member_cap = 2;
  ServerWindow& s = robot().server;
  Say("Alice", "!robot send 1");
  Say("Alice", "!robot send 2");
  Say("ALICE", "!robot send 3");  // the same member whatever the case
  Say("Bob", "!robot send 1");
  Say("Alice", "!robot send list");  // the list is no SEND of the queue
  EXPECT_EQ(s.List3.items(), (Entries{"Alice - SEND 1", "Alice - SEND 2", "Bob - SEND 1"}));
  EXPECT_EQ(s.List13.items(),
            (Entries{"Alice - 1", "Alice - 2", "Bob - 1", "Alice - list"}));
  EXPECT_EQ(s.List4.items(), (Entries{"Alice"}));
  EXPECT_EQ(robot().form3.Label5.caption, "3");
  // Once one is served, there is room again.
  s.List3.RemoveItem(0);
  Say("Alice", "!robot send 3");
  EXPECT_EQ(s.List3.items(), (Entries{"Alice - SEND 2", "Bob - SEND 1", "Alice - SEND 3"}));
}

TEST_F(MemberCapTest, NoCapQueuesEverything) {
  ServerWindow& s = robot().server;
  for (int i = 0; i < 5; ++i) Say("Alice", "!robot send " + std::to_string(i));
  EXPECT_EQ(s.List3.ListCount(), 5);
}

TEST_F(MemberCapTest, BannedMemberStaysIgnoredUnderTheCap) {
  robot().engine.extras.member_cap = 1;
  robot().server.List7.AddItem("Alice");
  Say("Alice", "!robot send 1");
  Say("Bob", "!robot send 1");
  EXPECT_EQ(robot().server.List3.items(), (Entries{"Bob - SEND 1"}));
}

}  // namespace
}  // namespace zorv
