#include "sim/controls/text_window.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sim/controls/controls_fixture.h"
#include "support/message_recorder.h"

namespace zorv::sim {
namespace {

using ::testing::ElementsAre;
using SimControlsTextWindowTest = SimControlsTest;

TEST_F(SimControlsTextWindowTest, OwnerHearsEachSetTextAfterTheHooks) {
  auto view = TextWindow::Create(windows_, Describe("_AOL_View"));
  std::vector<std::string> heard;
  view->on_text_set = [&](const std::string& text) {
    heard.push_back(text + (view->text() == text ? " (stored)" : " (not stored)"));
  };
  std::vector<std::string> hooked;
  robot().SetMessageHook(view->hwnd(), {kWmSetText}, [&](Hwnd, Msg, WParam, LParam l) {
    hooked.push_back(agGetStringFromLPSTR(l));
    EXPECT_TRUE(heard.size() < hooked.size()) << "the owner heard it before the hook";
  });

  robot().SendMessage(view->hwnd(), kWmSetText, 0, Text("\r\nAlice:\thi"));
  robot().SendMessage(view->hwnd(), kWmSetText, 0, Text("\r\nBob:\tyo"));
  EXPECT_THAT(hooked, ElementsAre("\r\nAlice:\thi", "\r\nBob:\tyo"));
  EXPECT_THAT(heard, ElementsAre("\r\nAlice:\thi (stored)", "\r\nBob:\tyo (stored)"));
}

TEST_F(SimControlsTextWindowTest, PlainTextWindowOnDefWindowProc) {
  auto edit = TextWindow::Create(windows_, Describe("_AOL_Edit", "draft"));
  char buffer[4];
  EXPECT_EQ(robot().GetWindowText(edit->hwnd(), buffer, sizeof buffer), 3);
  EXPECT_STREQ(buffer, "dra");
  robot().SendMessage(edit->hwnd(), kWmSetText, 0, Text(""));
  EXPECT_EQ(edit->text(), "");
  robot().SendMessage(edit->hwnd(), kWmClose, 0, 0);
  EXPECT_FALSE(robot().IsWindow(edit->hwnd()));
  EXPECT_EQ(edit->text(), "");
}

TEST_F(SimControlsTextWindowTest, SetTextHandlerMayCloseTheWindow) {
  auto view = TextWindow::Create(windows_, Describe("_AOL_View"));
  view->on_text_set = [&](const std::string&) { windows_.DestroyWindow(parent_); };
  EXPECT_EQ(robot().SendMessage(view->hwnd(), kWmSetText, 0, Text("bye")), 1);
  EXPECT_FALSE(robot().IsWindow(view->hwnd()));
}

}  // namespace
}  // namespace zorv::sim
