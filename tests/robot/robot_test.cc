#include "robot/robot.h"

#include <gtest/gtest.h>

#include "robot/robot_fixture.h"

namespace zorv {
namespace {

using RobotWindowsTest = RobotTest;

TEST_F(RobotWindowsTest, EveryWindowIsFoundByName) {
  Start(DefaultScenario(), /*load=*/false);
  for (const char* name : {"Server", "MenuForm", "Form3", "Form2", "Bust", "Heeh", "Chat"}) {
    ASSERT_NE(robot().FindForm(name), nullptr) << name;
  }
  EXPECT_EQ(robot().FindForm("Nope"), nullptr);
  EXPECT_NE(robot().server.form.FindControl("List13"), nullptr);
  EXPECT_EQ(robot().server.Label20.caption, "Label20");
  EXPECT_EQ(robot().server.Text3.text, "\x95\xA7\x95");
  EXPECT_EQ(robot().menu_form.form.FindMenuItemByCaption("Go out in 3min.."), &robot().menu_form.min3);
  EXPECT_EQ(robot().DataFile("zorv.tmp"), data_dir_ / "zorv.tmp");
}

}  // namespace
}  // namespace zorv
