#include "client/chat_room.h"

#include <gtest/gtest.h>

#include "client/window_locator.h"
#include "client/window_search.h"
#include "sim_client_fixture.h"
#include "support/message_recorder.h"

namespace zorv {
namespace {

using ChatRoomTest = SimClientTest;

TEST_F(ChatRoomTest, RoomIsFoundOnlyWhileOpen) {
  Load(DefaultScenario());
  const Hwnd room = FindChatRoom(desk());
  ASSERT_NE(room, kNoWindow);
  EXPECT_NE(findchildbyclass(windows(), room, "_AOL_View"), kNoWindow);
  world().RunClientEvent("close-room");
  loop_.RunFor(Seconds(1));
  EXPECT_EQ(FindChatRoom(desk()), kNoWindow);
  EXPECT_FALSE(windows().IsWindow(room));
}

TEST_F(ChatRoomTest, RoomListHoldsTheOthersInTheClientsOrder) {
  Load(DefaultScenario() + "[[member]]\nname = \"zorvbot\"\n");  // other case: someone else
  ListBox list;
  list.AddItem("old entry");
  LoadRoomList(desk(), list);
  EXPECT_EQ(list.items(), (std::vector<std::string>{"Alice", "Bob", "zorvbot"}));
}

TEST_F(ChatRoomTest, RoomListReadsPositionsUpTo25Only) {
  std::string toml = DefaultScenario();
  for (int i = 0; i < 30; ++i) toml += "[[member]]\nname = \"M" + std::to_string(i) + "\"\n";
  Load(toml);
  ListBox list;
  LoadRoomList(desk(), list);
  // 26 positions read, wherever the client lists the robot itself.
  const std::vector<std::string> members = world().service().RoomMembers();
  ASSERT_EQ(members.size(), 33u);
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < 26; ++i) {
    if (members[i] != "ZorvBot") expected.push_back(members[i]);
  }
  EXPECT_EQ(list.items(), expected);
}

TEST_F(ChatRoomTest, RoomListIsKeptWhenNotSignedOn) {
  Load("[client]\nscreen_name = \"\"\nlatency = 0.05\n");
  ListBox list;
  list.AddItem("Alice");
  LoadRoomList(desk(), list);
  EXPECT_EQ(list.items(), (std::vector<std::string>{"Alice"}));
}

TEST_F(ChatRoomTest, RoomListIsEmptiedWithoutARoom) {
  Load("[client]\nscreen_name = \"ZorvBot\"\nin_room = false\nlatency = 0.05\n");
  ListBox list;
  list.AddItem("Alice");
  LoadRoomList(desk(), list);
  EXPECT_EQ(list.ListCount(), 0);
}

TEST_F(ChatRoomTest, LineIsSaidInTheRoomAsTheOperator) {
  Load(DefaultScenario());
  SendChatLine(desk(), "\x95\xA7\x95 hello room");
  loop_.RunFor(Seconds(1));
  ASSERT_FALSE(RoomLines().empty());
  EXPECT_EQ(RoomLines().back(), "ZorvBot: •§• hello room");
}

TEST_F(ChatRoomTest, ReleaseComesFirstThenTextThenOneClick) {
  Load(DefaultScenario());
  const Hwnd room = FindChatRoom(desk());
  const Hwnd edit = findchildbyclass(windows(), room, "_AOL_Edit");
  const Hwnd send = windows().GetWindow(edit, kGwHwndNext);
  test::MessageRecorder recorder(windows());
  recorder.Watch(edit, "edit", {kWmSetText});
  recorder.Watch(send, "send", {kWmLButtonDown, kWmLButtonUp});
  SendChatLine(desk(), "");
  EXPECT_TRUE(recorder.Matches({{send, kWmLButtonUp},
                                {edit, kWmSetText, 0, ""},
                                {send, kWmLButtonDown},
                                {send, kWmLButtonUp},
                                test::ExpectedMessage(edit, kWmSetText, 0, "").Optional()}));
  EXPECT_EQ(loop_.Now(), Seconds(1.02));  // the closing pause
}

TEST_F(ChatRoomTest, EachLineSaidEndsWithTheCallersFollowUp) {
  Load(DefaultScenario());
  std::vector<Duration> follow_ups;
  desk().after_chat_line = [&] { follow_ups.push_back(loop_.Now()); };
  const Duration start = loop_.Now();
  SendChatLine(desk(), "one");
  SendChatLine(desk(), "two");
  // After the line's messages, before its closing pause.
  EXPECT_EQ(follow_ups, (std::vector<Duration>{start, start + Seconds(0.02)}));
}

TEST_F(ChatRoomTest, LineWithoutARoomIsLostQuietly) {
  Load("[client]\nscreen_name = \"ZorvBot\"\nin_room = false\nlatency = 0.05\n");
  SendChatLine(desk(), "nobody hears this");
  loop_.RunFor(Seconds(1));
  EXPECT_TRUE(RoomLines().empty());
}

}  // namespace
}  // namespace zorv
