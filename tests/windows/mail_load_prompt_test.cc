#include <gtest/gtest.h>

#include "robot/robot.h"
#include "robot/robot_fixture.h"
#include "windows/chat_console_input.h"

namespace zorv {
namespace {

using MailLoadPromptTest = RobotTest;

TEST_F(MailLoadPromptTest, ShowsCentredAndTopmost) {
  Start(DefaultScenario());
  ShowMailLoadPrompt(robot().mail_load_prompt);
  const Form& form = robot().form2.form;
  EXPECT_TRUE(form.visible);
  EXPECT_TRUE(form.topmost);
  EXPECT_EQ(form.left, (9600 - 2220) / 2);
  EXPECT_EQ(form.top, (7200 - 1020) / 2);
}

TEST_F(MailLoadPromptTest, ClickOnTheLabelConfirmsWithASound) {
  Start(DefaultScenario());
  robot().flags.MailLoaded = false;
  ShowMailLoadPrompt(robot().mail_load_prompt);
  const std::size_t sounds = front_end_.sounds().size();
  Click("Form2.Label1");
  EXPECT_TRUE(robot().flags.MailLoaded);
  EXPECT_FALSE(robot().form2.form.visible);
  ASSERT_EQ(front_end_.sounds().size(), sounds + 1);
  EXPECT_EQ(front_end_.sounds().back(), "zorv2.wav");
}

TEST_F(MailLoadPromptTest, ClickOnThePanelConfirmsSilently) {
  Start(DefaultScenario());
  robot().flags.MailLoaded = false;
  ShowMailLoadPrompt(robot().mail_load_prompt);
  const std::size_t sounds = front_end_.sounds().size();
  Click("Form2.Panel3D1");
  EXPECT_TRUE(robot().flags.MailLoaded);
  EXPECT_FALSE(robot().form2.form.visible);
  EXPECT_EQ(front_end_.sounds().size(), sounds);
}

}  // namespace
}  // namespace zorv
