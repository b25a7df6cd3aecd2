#include <gtest/gtest.h>

#include <string>

#include "robot/robot.h"
#include "robot/robot_fixture.h"

namespace zorv {
namespace {

using CustomizeTest = RobotTest;

std::string Disclaimer(const std::string& screen_name) {
  return " This Server is Brough to you By " + screen_name +
         " I am not in contol of what you ask for...You ask for it..its on you...You cant fwd "
         "this to Aol becase you Asked for it..!!!!";
}

TEST_F(CustomizeTest, CustomOpensTheWindowOverAMinimisedMainWindow) {
  Start(DefaultScenario());
  Menu("Custom");
  const CustomizeWindow& heeh = robot().heeh;
  EXPECT_EQ(robot().server.form.window_state, WindowState::kMinimized);
  EXPECT_TRUE(heeh.form.visible);
  EXPECT_TRUE(heeh.form.topmost);
  EXPECT_EQ(heeh.form.left, (9600 - 3000) / 2);
  EXPECT_EQ(heeh.form.top, (7200 - 2400) / 2);
  EXPECT_EQ(heeh.Text1.text, Disclaimer("ZorvBot"));
}

TEST_F(CustomizeTest, ClosingAtOnceAppliesTheWindowsOwnDefaults) {
  Start(DefaultScenario());
  ServerWindow& server = robot().server;
  server.Text2.text = "sent Check your box";
  server.Text3.text = "##";
  Menu("fgsdfgsfhsd");
  Click("Heeh.Label11");
  EXPECT_EQ(server.Text2.text, "Has been Sent");
  EXPECT_EQ(server.Text3.text, "\x95\xA7\x95");
  EXPECT_EQ(server.Text1.text, Disclaimer("ZorvBot"));
  EXPECT_EQ(server.form.window_state, WindowState::kNormal);
  EXPECT_FALSE(robot().heeh.form.visible);
  ASSERT_FALSE(front_end_.sounds().empty());
  EXPECT_EQ(front_end_.sounds().back(), "zorv2.wav");
}

TEST_F(CustomizeTest, DecorationChoicesDropTheCaptionsBlanks) {
  Start(DefaultScenario());
  const std::pair<const char*, const char*> cases[] = {
      {"Heeh.Label4", "\x8B\x9B"}, {"Heeh.Label5", "\x8B\x8B"}, {"Heeh.Label6", "\x95"},
      {"Heeh.Label7", "\xA7"},     {"Heeh.Label8", "\xAE"},     {"Heeh.Label9", "\xD7"},
  };
  for (const auto& [label, decoration] : cases) {
    Menu("fgsdfgsfhsd");
    Click(label);
    EXPECT_EQ(robot().heeh.Text3.text, decoration) << label;
    Click("Heeh.Label11");
    EXPECT_EQ(robot().server.Text3.text, decoration) << label;
  }
}

TEST_F(CustomizeTest, TypedTextsAreAppliedAsTheyAre) {
  Start(DefaultScenario());
  Menu("fgsdfgsfhsd");
  Operate(sim::ScenarioEvent::Kind::kType, "Heeh.Text1", std::nullopt, "Mine, all mine");
  Operate(sim::ScenarioEvent::Kind::kType, "Heeh.Text2", std::nullopt, "is in your box");
  Operate(sim::ScenarioEvent::Kind::kType, "Heeh.Text3", std::nullopt, "");
  Click("Heeh.Label11");
  EXPECT_EQ(robot().server.Text1.text, "Mine, all mine");
  EXPECT_EQ(robot().server.Text2.text, "is in your box");
  EXPECT_EQ(robot().server.Text3.text, "");
}

TEST_F(CustomizeTest, ReopeningStartsFromDefaultsAgain) {
  Start(DefaultScenario());
  Menu("fgsdfgsfhsd");
  Click("Heeh.Label8");
  Operate(sim::ScenarioEvent::Kind::kType, "Heeh.Text2", std::nullopt, "gone");
  Click("Heeh.Label11");
  Menu("fgsdfgsfhsd");
  EXPECT_EQ(robot().heeh.Text2.text, "Has been Sent");
  EXPECT_EQ(robot().heeh.Text3.text, "\x95\xA7\x95");
}

TEST_F(CustomizeTest, DisclaimerKeepsTheNameSignedOnWhenOpened) {
  Start(DefaultScenario());
  Menu("fgsdfgsfhsd");
  world().RunClientEvent("sign-off");
  RunFor(1);
  Click("Heeh.Label11");
  EXPECT_EQ(robot().server.Text1.text, Disclaimer("ZorvBot"));
  Menu("fgsdfgsfhsd");  // opened again while signed off
  EXPECT_EQ(robot().heeh.Text1.text, Disclaimer("Not Online"));
}

TEST_F(CustomizeTest, TitleAndBackgroundDragWithTheLeftButtonOnly) {
  Start(DefaultScenario());
  Menu("fgsdfgsfhsd");
  CustomizeWindow& heeh = robot().heeh;
  const int left = static_cast<int>(MouseButton::kLeft);
  heeh.Label1.on_mouse_down(MouseButton::kRight, 0, 0);
  heeh.Image2.on_mouse_move(0, 10, 10);
  heeh.Image2.on_mouse_move(static_cast<int>(MouseButton::kRight), 10, 10);
  EXPECT_TRUE(front_end_.drags().empty());
  heeh.Label1.on_mouse_down(MouseButton::kLeft, 0, 0);
  heeh.Image2.on_mouse_down(MouseButton::kLeft, 0, 0);
  heeh.Label1.on_mouse_move(left, 10, 10);
  heeh.Image2.on_mouse_move(left, 10, 10);
  EXPECT_EQ(front_end_.drags(), (std::vector<std::string>(4, "Heeh")));
}

}  // namespace
}  // namespace zorv
