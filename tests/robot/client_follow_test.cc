// The robot and its client through the client's restarts and beside a second client: the
// whole robot against the simulated client, driven as the operator and the room do.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/window_locator.h"
#include "robot/robot_fixture.h"

namespace zorv {
namespace {

constexpr const char* kGone = "The chat client has gone; the robot waits for it to run again.";
constexpr const char* kBack = "The chat client runs again; the robot serves it.";
constexpr const char* kOther =
    "Another chat client has started; the robot stays with the one it serves.";

class ClientFollowTest : public RobotTest {
 protected:
  // The client quits at `quit`, starts again 5 s later, signs on and enters the room.
  static std::string Restart(double quit) {
    return Event(quit, "client = \"quit\"") + Event(quit + 5, "client = \"start\"") +
           Event(quit + 6, "client = \"sign-on\"") + Event(quit + 7, "client = \"open-room\"");
  }
  static std::string Event(double at, const std::string& action) {
    return "[[event]]\nat = " + std::to_string(at) + "\n" + action + "\n";
  }
  static std::string Says(double at, const std::string& who, const std::string& text) {
    return Event(at, "who = \"" + who + "\"\nsay = \"" + text + "\"");
  }

  void GetMailAndStart() {
    Click("Server.Picture16");
    RunFor(10);
    ASSERT_GT(robot().server.List2.ListCount(), 0);
    Click("Server.Picture13");
    RunFor(5);
    ASSERT_EQ(robot().server.Label11.caption, "1");
  }

  // The subjects forwarded to `member`, in order.
  std::vector<std::string> ForwardsTo(const std::string& member) const {
    std::vector<std::string> subjects;
    for (const auto& mail : Mails()) {
      const auto& to = mail["to"];
      if (std::find(to.begin(), to.end(), member) != to.end() && mail.contains("forwarded")) {
        subjects.push_back(mail["forwarded"].get<std::string>());
      }
    }
    return subjects;
  }
  int NotesSaying(const std::string& text) const {
    const auto& notes = front_end_.notes();
    return static_cast<int>(std::count(notes.begin(), notes.end(), text));
  }
};

TEST_F(ClientFollowTest, RequestsAfterARestartAreServedWithoutTheOperator) {
  // Alice's request is at work and Bob's queued when the client quits; Bob asks again after
  // the restart. The operator does nothing after the first Start.
  Start(DefaultScenario() + Says(40, "Alice", "!ZorvBot send 3") +
        Says(40, "Bob", "!ZorvBot send 4") + Restart(40.5) + Says(70, "Bob", "!ZorvBot send 2"));
  GetMailAndStart();
  RunFor(100);

  EXPECT_EQ(ForwardsTo("Bob"), (std::vector<std::string>{"Prince - 1999", "Doors - LA Woman"}));
  EXPECT_EQ(NotesSaying(kGone), 1);
  EXPECT_EQ(NotesSaying(kBack), 1);
  EXPECT_EQ(robot().server.List3.ListCount(), 0);
  // The robot is heard in the new client's room: it says the served mail there.
  const std::vector<std::string> lines = RobotLines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("bob") != std::string::npos; }));
}

TEST_F(ClientFollowTest, StartAloneServesAClientThatCameBackWhileStopped) {
  // The mail list was built from the client before it quit; after its restart the operator
  // presses only Start.
  Start(DefaultScenario() + Restart(20) + Says(45, "Alice", "!ZorvBot send 1"));
  Click("Server.Picture16");
  RunFor(10);
  ASSERT_GT(robot().server.List2.ListCount(), 0);
  RunFor(25);  // t = 35: the client has come back
  Click("Server.Picture13");
  RunFor(60);

  EXPECT_EQ(ForwardsTo("Alice"), (std::vector<std::string>{"Queen - Wembley"}));
  EXPECT_EQ(NotesSaying(kGone), 1);
  EXPECT_EQ(NotesSaying(kBack), 1);
}

TEST_F(ClientFollowTest, RequestsHeardWhileTheClientIsGoneWaitInTheQueue) {
  // A request queued while the client is gone is not tried (and dropped) meanwhile.
  Start(DefaultScenario() + Event(30, "client = \"quit\""));
  GetMailAndStart();
  RunFor(20);  // t = 35
  robot().server.List3.AddItem("Alice - SEND 1");
  RunFor(60);
  EXPECT_EQ(robot().server.List3.ListCount(), 1);
  EXPECT_TRUE(ForwardsTo("Alice").empty());
  EXPECT_EQ(NotesSaying(kGone), 1);

  world().RunClientEvent("start");
  world().RunClientEvent("sign-on");
  world().RunClientEvent("open-room");
  RunFor(30);
  EXPECT_EQ(ForwardsTo("Alice"), (std::vector<std::string>{"Queen - Wembley"}));
}

TEST_F(ClientFollowTest, ASecondClientIsNotedOnceAndNeverTakenOver) {
  Start(DefaultScenario() + Event(20, "second_client = \"Otherbot\"") +
        Says(30, "Alice", "!ZorvBot send 1") + Says(31, "Bob", "!ZorvBot send 0"));
  GetMailAndStart();
  RunFor(120);  // the room notices go out twice meanwhile

  ASSERT_NE(world().second_client(), nullptr);
  EXPECT_NE(FindNewestClientFrame(desk()).frame, FindClientFrame(desk()));
  EXPECT_EQ(NotesSaying(kOther), 1);
  EXPECT_EQ(GetScreenName(desk()), "ZorvBot");
  EXPECT_EQ(ForwardsTo("Alice"), (std::vector<std::string>{"Queen - Wembley"}));
  EXPECT_EQ(ForwardsTo("Bob"), (std::vector<std::string>{"Elvis - live 1977"}));
  // Nothing is said in the second client's room: every room line is the first room's.
  for (const auto& line : world().recorder().OfType("room")) {
    EXPECT_NE(line["who"], "Otherbot") << line.dump();
  }
}

}  // namespace
}  // namespace zorv
