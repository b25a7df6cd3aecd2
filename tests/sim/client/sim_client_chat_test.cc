#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_world.h"
#include "platform/window_system.h"
#include "sim/client/chat_room_window.h"

namespace zorv::sim::testing {
namespace {

// The room's windows, found as the robot finds them.
struct RoomWindows {
  Hwnd room = kNoWindow;
  Hwnd view = kNoWindow;
  Hwnd input = kNoWindow;
  Hwnd send = kNoWindow;
};

RoomWindows FindRoom(ClientDriver& d) {
  RoomWindows r;
  r.room = d.Parent(d.ChildByClass(d.Frame(), "_AOL_LISTBOX"));
  r.view = d.ChildByClass(r.room, "_AOL_View");
  r.input = d.ChildByClass(r.room, "_AOL_EDIT");
  r.send = d.Next(r.input);
  return r;
}

class SimClientChatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    room_ = FindRoom(w_.driver);
    ASSERT_NE(room_.view, kNoWindow);
    hook_ = w_.windows().SetMessageHook(room_.view, {kWmSetText},
                                        [this](Hwnd, Msg, WParam, LParam lparam) {
                                          hooked_.push_back(agGetStringFromLPSTR(lparam));
                                        });
  }

  // Says a line the way the robot does: a stray button-up, the text, a click.
  void Say(const std::string& text) {
    ClientDriver& d = w_.driver;
    d.windows().SendMessage(room_.send, kWmLButtonUp, 0, 0);
    d.SetText(room_.input, text);
    d.Click(room_.send);
  }

  ClientWorld w_{ClientTestScenario()};
  RoomWindows room_;
  HookId hook_ = 0;
  std::vector<std::string> hooked_;
};

TEST_F(SimClientChatTest, MemberLineReachesTheHookInTheClientFormatAndIsRecorded) {
  w_.service().MemberSays("Alice", "!ZorvBot send 3");
  ASSERT_EQ(hooked_.size(), 1u);
  EXPECT_EQ(hooked_[0], "\r\nAlice:\t!ZorvBot send 3");
  const auto lines = w_.recorder().OfType("room");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["who"], "Alice");
  EXPECT_EQ(lines[0]["text"], "!ZorvBot send 3");
}

TEST_F(SimClientChatTest, OwnLineIsClearedAtOnceAndEchoedAfterTheLatency) {
  Say("hello room");
  EXPECT_EQ(w_.driver.Text(room_.input), "");
  EXPECT_TRUE(hooked_.empty());  // the client has not answered yet
  ASSERT_TRUE(w_.driver.WaitFor([&] { return !hooked_.empty(); }));
  EXPECT_EQ(hooked_[0], "\r\nZorvBot:\thello room");
  ASSERT_EQ(w_.service().room_lines().size(), 1u);
  EXPECT_EQ(w_.service().room_lines()[0].who, "ZorvBot");
  EXPECT_EQ(w_.service().room_lines()[0].text, "hello room");
}

TEST_F(SimClientChatTest, LinesSaidInQuickSuccessionArriveInOrder) {
  for (const char* text : {"one", "two", "three", "four"}) {
    Say(text);
    w_.loop.Pause(Seconds(0.02));
  }
  w_.driver.Settle();
  EXPECT_EQ(hooked_, (std::vector<std::string>{"\r\nZorvBot:\tone", "\r\nZorvBot:\ttwo",
                                               "\r\nZorvBot:\tthree", "\r\nZorvBot:\tfour"}));
}

TEST_F(SimClientChatTest, StrayButtonUpAndEmptyInputSayNothing) {
  w_.windows().SendMessage(room_.send, kWmLButtonUp, 0, 0);
  w_.driver.Click(room_.send);  // the input box is empty
  w_.driver.Settle();
  EXPECT_TRUE(hooked_.empty());
  EXPECT_TRUE(w_.service().room_lines().empty());
}

TEST_F(SimClientChatTest, TranscriptKeepsEveryLine) {
  w_.service().MemberSays("Bob", "hi");
  Say("hey bob");
  w_.driver.Settle();
  const auto room = w_.client().room();
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->transcript(),
            (std::vector<std::string>{"\r\nBob:\thi", "\r\nZorvBot:\they bob"}));
}

TEST_F(SimClientChatTest, LinesAreNeitherShownNorRecordedWhileTheRoomIsClosed) {
  w_.client().CloseRoom();
  EXPECT_EQ(w_.driver.ChildByClass(w_.driver.Frame(), "_AOL_Listbox"), kNoWindow);
  w_.service().MemberSays("Alice", "anyone?");
  EXPECT_TRUE(w_.recorder().OfType("room").empty());
  EXPECT_EQ(w_.service().operator_room(), std::nullopt);
}

TEST_F(SimClientChatTest, LineSaidJustBeforeTheRoomClosesIsLost) {
  Say("bye");
  w_.client().CloseRoom();
  w_.driver.Settle();
  EXPECT_TRUE(w_.service().room_lines().empty());
}

// AOLGetList reads the open room's member list, in the order people came in.
TEST_F(SimClientChatTest, MemberListPositions) {
  EXPECT_EQ(w_.MemberAt(0), "Alice");
  EXPECT_EQ(w_.MemberAt(1), "Bob");
  EXPECT_EQ(w_.MemberAt(2), "Carol");
  EXPECT_EQ(w_.MemberAt(3), "ZorvBot");
  EXPECT_EQ(w_.MemberAt(4), "");
  EXPECT_EQ(w_.MemberAt(-1), "");

  w_.service().MemberJoins("Dave");
  w_.service().MemberLeaves("Bob");
  EXPECT_EQ(w_.MemberAt(1), "Carol");
  EXPECT_EQ(w_.MemberAt(3), "Dave");
  EXPECT_EQ(w_.MemberAt(4), "");
  const Hwnd list = w_.driver.ChildByClass(w_.driver.Frame(), "_AOL_Listbox");
  EXPECT_EQ(w_.windows().SendMessage(list, kLbGetCount, 0, 0), 4);
}

// Each change shows the service's list afresh, with nothing selected, also when the list
// box was changed by messages meanwhile.
TEST_F(SimClientChatTest, MemberListFollowsTheServiceAfterEachJoin) {
  const Hwnd list = w_.driver.ChildByClass(w_.driver.Frame(), "_AOL_Listbox");
  w_.windows().SendMessage(list, kLbSetCurSel, 1, 0);
  w_.service().MemberJoins("Dave");
  EXPECT_EQ(w_.windows().SendMessage(list, kLbGetCurSel, 0, 0), kLbErr);
  EXPECT_EQ(w_.MemberAt(4), "Dave");

  w_.windows().SendMessage(list, kLbDeleteString, 0, 0);
  w_.windows().SendMessage(list, kLbAddString, 0, reinterpret_cast<LParam>("Mallory"));
  w_.service().MemberJoins("Erin");
  w_.service().MemberJoins("dave");  // already there
  std::vector<std::string> shown;
  for (int i = 0; !w_.MemberAt(i).empty(); ++i) shown.push_back(w_.MemberAt(i));
  EXPECT_EQ(shown, (std::vector<std::string>{"Alice", "Bob", "Carol", "ZorvBot", "Dave", "Erin"}));
  EXPECT_EQ(shown, w_.service().RoomMembers());
}

TEST_F(SimClientChatTest, MemberListLeavesTheRestOfTheBufferAlone) {
  std::string buffer(8, ' ');
  EXPECT_EQ(w_.world.client_library().AOLGetList(0, buffer.data(), buffer.size()), 5);
  EXPECT_EQ(buffer, std::string("Alice\0  ", 8));
  std::string small(4, ' ');
  w_.world.client_library().AOLGetList(0, small.data(), small.size());
  EXPECT_EQ(small, std::string("Ali\0", 4));
  std::string untouched(8, ' ');
  EXPECT_EQ(w_.world.client_library().AOLGetList(9, untouched.data(), untouched.size()), 0);
  EXPECT_EQ(untouched, std::string(8, ' '));
}

TEST_F(SimClientChatTest, MemberListIsEmptyWithoutARoom) {
  w_.client().CloseRoom();
  EXPECT_EQ(w_.MemberAt(0), "");
}

TEST_F(SimClientChatTest, StaleRoomHandlesDoNothingAfterTheRoomCloses) {
  w_.client().CloseRoom();
  EXPECT_FALSE(w_.windows().IsWindow(room_.room));
  EXPECT_EQ(w_.driver.Text(room_.view), "");
  w_.driver.SetText(room_.input, "ghost");
  w_.driver.Click(room_.send);
  w_.driver.Settle();
  EXPECT_TRUE(w_.service().room_lines().empty());

  w_.client().OpenRoom();
  const RoomWindows again = FindRoom(w_.driver);
  EXPECT_NE(again.room, room_.room);
  EXPECT_EQ(w_.MemberAt(3), "ZorvBot");  // came back in last
}

}  // namespace
}  // namespace zorv::sim::testing
