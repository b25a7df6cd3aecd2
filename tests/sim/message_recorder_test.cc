#include "support/message_recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/event_loop.h"
#include "platform/settings.h"
#include "sim/sim_window_system.h"

namespace zorv::test {
namespace {

using ::testing::HasSubstr;

class SimWindowSystemMessageRecorderTest : public ::testing::Test {
 protected:
  LParam Text(const char* s) { return reinterpret_cast<LParam>(s); }

  Settings settings_;
  EventLoop loop_{ClockKind::kVirtual, settings_};
  sim::SimWindowSystem windows_{loop_};
  Hwnd edit_ = windows_.CreateWindow({"_AOL_Edit", "", kNoWindow, {}, true});
  Hwnd send_ = windows_.CreateWindow({"_AOL_Button", "Send", kNoWindow, {}, true});
  MessageRecorder recorder_{windows_};
};

TEST_F(SimWindowSystemMessageRecorderTest, RecordsWatchedWindowsInOrder) {
  recorder_.Watch(edit_, "edit");
  recorder_.Watch(send_, "send", {kWmLButtonDown, kWmLButtonUp});
  windows_.SendMessage(edit_, kWmSetText, 0, Text("hello"));
  windows_.SendMessage(send_, kWmGetTextLength, 0, 0);  // not selected
  windows_.SendMessage(send_, kWmLButtonDown, 0, 0);
  windows_.SendMessage(send_, kWmLButtonUp, 0, 0);

  EXPECT_TRUE(recorder_.Matches({
      {edit_, kWmSetText, 0, "hello"},
      ExpectedMessage(send_, kWmSetFocus).Optional(),
      {send_, kWmLButtonDown},
      {send_, kWmLButtonUp, 0},
  }));
  EXPECT_EQ(recorder_.OfMessage(kWmSetText).size(), 1u);
}

TEST_F(SimWindowSystemMessageRecorderTest, MismatchPrintsTheWholeLog) {
  recorder_.Watch(edit_, "edit");
  windows_.SendMessage(edit_, kWmSetText, 0, Text("\r\nAlice:\thi \x95"));
  windows_.SendMessage(edit_, kWmClose, 0, 0);

  const ::testing::AssertionResult wrong_text = recorder_.Matches({{edit_, kWmSetText, 0, "hi"}});
  ASSERT_FALSE(wrong_text);
  EXPECT_THAT(wrong_text.message(), HasSubstr("expected #0"));
  EXPECT_THAT(wrong_text.message(), HasSubstr("edit(#1) WM_SETTEXT wParam=0 text=\"\\r\\nAlice:\\thi \xE2\x80\xA2\""));
  EXPECT_THAT(wrong_text.message(), HasSubstr("1: edit(#1) WM_CLOSE"));

  const ::testing::AssertionResult too_short =
      recorder_.Matches(
          {{edit_, kWmSetText}, {edit_, kWmClose}, {edit_, kWmDestroy}, {edit_, kWmCreate}});
  ASSERT_FALSE(too_short);
  EXPECT_THAT(too_short.message(), HasSubstr("the log ended"));

  const ::testing::AssertionResult extra = recorder_.Matches({{edit_, kWmSetText}});
  ASSERT_FALSE(extra);
  EXPECT_THAT(extra.message(), HasSubstr("unexpected log entry 1"));
}

TEST_F(SimWindowSystemMessageRecorderTest, DestroyedWindowsAndClear) {
  recorder_.Watch(edit_);
  windows_.SendMessage(edit_, kWmClose, 0, 0);
  EXPECT_TRUE(recorder_.Matches({{edit_, kWmClose}, {edit_, kWmDestroy}}));
  recorder_.Clear();
  EXPECT_TRUE(recorder_.Matches({}));
  EXPECT_EQ(recorder_.Dump(), "  (no messages)\n");
}

}  // namespace
}  // namespace zorv::test
