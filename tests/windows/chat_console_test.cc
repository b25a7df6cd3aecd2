#include <gtest/gtest.h>

#include <string>

#include "robot/robot.h"
#include "robot/robot_fixture.h"
#include "windows/chat_console_input.h"

namespace zorv {
namespace {

using ChatConsoleTest = RobotTest;

TEST_F(ChatConsoleTest, LoadingOpensAFreshLogAndSetsTheFlag) {
  Start(DefaultScenario());
  LoadChatConsole(robot().chat_console);
  const ChatConsole& chat = robot().chat;
  EXPECT_TRUE(robot().flags.ChatWindowOpen);
  EXPECT_TRUE(chat.form.visible);
  EXPECT_TRUE(chat.form.topmost);
  EXPECT_EQ(chat.form.left, (9600 - 6255) / 2);
  EXPECT_EQ(chat.form.top, (7200 - 3270) / 2);
  EXPECT_EQ(chat.Text1.text, "\r\n");
}

TEST_F(ChatConsoleTest, EnterSendsExactlyTheLineAndClearsTheInput) {
  Start(DefaultScenario());
  LoadChatConsole(robot().chat_console);
  RunFor(1);  // the load step's own lines come back first
  struct Case {
    const char* typed;
    const char* said;
  };
  for (const Case& c : {Case{"hello room", "hello room"}, Case{"\r\nhi there\r\n", "hi there"},
                        Case{"\n\nlf only\n\n", "lf only"}, Case{"  blanks stay ", "  blanks stay "}}) {
    const std::size_t before = RobotLines().size();
    Operate(sim::ScenarioEvent::Kind::kType, "Chat.Text2", std::nullopt, c.typed, /*enter=*/true);
    EXPECT_EQ(robot().chat.Text2.text, "") << c.said;
    RunFor(1);
    const auto lines = RobotLines();
    ASSERT_EQ(lines.size(), before + 1) << c.said;
    EXPECT_EQ(lines.back(), c.said);
  }
  ASSERT_FALSE(front_end_.focus_requests().empty());
  EXPECT_EQ(front_end_.focus_requests().back(), "Chat");
}

TEST_F(ChatConsoleTest, OtherKeysAreLeftToTheBox) {
  Start(DefaultScenario());
  LoadChatConsole(robot().chat_console);
  RunFor(1);
  const std::size_t before = RobotLines().size();
  robot().chat.Text2.text = "typing";
  int key = 'g';
  robot().chat.Text2.on_key_press(key);
  EXPECT_EQ(key, 'g');
  EXPECT_EQ(robot().chat.Text2.text, "typing");
  RunFor(1);
  EXPECT_EQ(RobotLines().size(), before);
}

TEST_F(ChatConsoleTest, ExitRestoresTheMainWindowAndClearsTheFlag) {
  Start(DefaultScenario());
  robot().server.form.window_state = WindowState::kMinimized;  // as Start leaves it
  LoadChatConsole(robot().chat_console);
  robot().chat.Text1.text += "\r\nAlice:\thi";
  Click("Chat.Panel3D3");
  EXPECT_EQ(robot().server.form.window_state, WindowState::kNormal);
  EXPECT_FALSE(robot().flags.ChatWindowOpen);
  EXPECT_FALSE(robot().chat.form.visible);
  LoadChatConsole(robot().chat_console);  // the log of the last opening is gone
  EXPECT_EQ(robot().chat.Text1.text, "\r\n");
}

}  // namespace
}  // namespace zorv
