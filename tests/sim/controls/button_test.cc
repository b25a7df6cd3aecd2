#include "sim/controls/button.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "sim/controls/check_box.h"
#include "sim/controls/controls_fixture.h"

namespace zorv::sim {
namespace {

using SimControlsButtonTest = SimControlsTest;
using SimControlsCheckBoxTest = SimControlsTest;

struct PressCase {
  const char* name;
  std::vector<Msg> messages;
  int clicks;
};

const PressCase kPressCases[] = {
    {"down then up", {kWmLButtonDown, kWmLButtonUp}, 1},
    {"up alone", {kWmLButtonUp}, 0},
    {"down alone", {kWmLButtonDown}, 0},
    {"up before down", {kWmLButtonUp, kWmLButtonDown}, 0},
    {"two downs, one up", {kWmLButtonDown, kWmLButtonDown, kWmLButtonUp}, 1},
    {"one down, two ups", {kWmLButtonDown, kWmLButtonUp, kWmLButtonUp}, 1},
    {"two presses", {kWmLButtonDown, kWmLButtonUp, kWmLButtonDown, kWmLButtonUp}, 2},
    {"other messages between",
     {kWmLButtonDown, kWmGetTextLength, kWmSetFocus, kWmLButtonUp}, 1},
};

TEST_F(SimControlsButtonTest, ClickIsDownFollowedByUp) {
  for (const PressCase& c : kPressCases) {
    SCOPED_TRACE(c.name);
    auto button = Button::Create(windows_, Describe("_AOL_Button", "Send"));
    int clicks = 0;
    button->on_click = [&clicks] { ++clicks; };
    for (Msg m : c.messages) robot().SendMessage(button->hwnd(), m, 0, 0);
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST_F(SimControlsButtonTest, IsAWindowOfTheGivenClassWithText) {
  auto button = Button::Create(windows_, Describe("_AOL_Button", "Send"));
  EXPECT_EQ(robot().GetClassName(button->hwnd()), "_AOL_Button");
  EXPECT_EQ(robot().GetParent(button->hwnd()), parent_);
  char buffer[16];
  EXPECT_EQ(robot().GetWindowText(button->hwnd(), buffer, sizeof buffer), 4);
  EXPECT_STREQ(buffer, "Send");
  // A click without a handler is harmless.
  robot().SendMessage(button->hwnd(), kWmLButtonDown, 0, 0);
  EXPECT_TRUE(button->pressed());
  robot().SendMessage(button->hwnd(), kWmLButtonUp, 0, 0);
  EXPECT_FALSE(button->pressed());
}

TEST_F(SimControlsButtonTest, ClickHandlerMayCloseTheWindowAndDropTheButton) {
  auto button = Button::Create(windows_, Describe("_AOL_Button", "OK"));
  const Hwnd hwnd = button->hwnd();
  button->on_click = [&] {
    windows_.DestroyWindow(parent_);
    button.reset();  // the owner lets go while its handler runs
  };
  robot().SendMessage(hwnd, kWmLButtonDown, 0, 0);
  robot().SendMessage(hwnd, kWmLButtonUp, 0, 0);
  EXPECT_FALSE(robot().IsWindow(hwnd));
  EXPECT_EQ(button, nullptr);
}

TEST_F(SimControlsButtonTest, ButtonLetGoInItsHandlerServesItsWindowUntilTheHandlerReturns) {
  int clicks = 0;
  auto button = Button::Create(windows_, Describe("_AOL_Button", "Send"));
  const Hwnd hwnd = button->hwnd();
  const auto click = [&] {
    robot().SendMessage(hwnd, kWmLButtonDown, 0, 0);
    robot().SendMessage(hwnd, kWmLButtonUp, 0, 0);
  };
  button->on_click = [&] {
    if (++clicks > 1) return;
    button.reset();
    click();  // the button still runs: this click reaches it
  };
  click();
  EXPECT_EQ(clicks, 2);
  click();  // it is gone now: the window is a plain one
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(robot().IsWindow(hwnd));
}

TEST_F(SimControlsButtonTest, WindowOutlivingItsButtonIsAPlainWindow) {
  int clicks = 0;
  auto button = Button::Create(windows_, Describe("_AOL_Button", "Send"));
  button->on_click = [&clicks] { ++clicks; };
  const Hwnd hwnd = button->hwnd();
  button.reset();
  robot().SendMessage(hwnd, kWmLButtonDown, 0, 0);
  robot().SendMessage(hwnd, kWmLButtonUp, 0, 0);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(robot().SendMessage(hwnd, kWmGetTextLength, 0, 0), 4);
}

TEST_F(SimControlsButtonTest, NoButtonUnderAMissingParent) {
  windows_.DestroyWindow(parent_);
  auto button = Button::Create(windows_, Describe("_AOL_Button", "Send"));
  EXPECT_EQ(button->hwnd(), kNoWindow);
}

TEST_F(SimControlsCheckBoxTest, SetCheckAndGetCheck) {
  struct Case {
    WParam set;
    LResult got;
  };
  const Case cases[] = {{1, 1}, {0, 0}, {2, 1}, {1, 1}, {0, 0}, {0, 0}};
  auto box = CheckBox::Create(windows_, Describe("_AOL_Checkbox", "Close mail after it has been sent"));
  std::vector<bool> changes;
  box->on_change = [&changes](bool checked) { changes.push_back(checked); };
  EXPECT_EQ(robot().SendMessage(box->hwnd(), kBmGetCheck, 0, 0), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    robot().SendMessage(box->hwnd(), kBmSetCheck, c.set, 0);
    EXPECT_EQ(robot().SendMessage(box->hwnd(), kBmGetCheck, 0, 0), c.got);
    EXPECT_EQ(box->checked(), c.got == 1);
  }
  // Only real changes are reported.
  EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false}));
}

TEST_F(SimControlsCheckBoxTest, ClickToggles) {
  auto box = CheckBox::Create(windows_, Describe("_AOL_Checkbox", "Confirm"), /*checked=*/true);
  const Hwnd h = box->hwnd();
  robot().SendMessage(h, kWmLButtonDown, 0, 0);
  robot().SendMessage(h, kWmLButtonUp, 0, 0);
  EXPECT_FALSE(box->checked());
  robot().SendMessage(h, kWmLButtonUp, 0, 0);  // no down: nothing
  EXPECT_FALSE(box->checked());
  robot().SendMessage(h, kWmLButtonDown, 0, 0);
  EXPECT_FALSE(box->checked()) << "a down alone does not toggle";
  robot().SendMessage(h, kWmLButtonUp, 0, 0);
  EXPECT_TRUE(box->checked());
}

}  // namespace
}  // namespace zorv::sim
