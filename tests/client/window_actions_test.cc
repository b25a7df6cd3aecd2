#include "client/window_actions.h"

#include <gtest/gtest.h>

#include <vector>

#include "window_tree_fixture.h"

namespace zorv {
namespace {

class WindowActionsTest : public WindowTreeTest {};

TEST_F(WindowActionsTest, ClickButtonPausesAroundADownAndUp) {
  std::vector<std::pair<Msg, TimePoint>> seen;
  const Hwnd button = windows_.CreateWindow(
      {"_AOL_Button", "Send", kNoWindow,
       [&](Hwnd h, Msg m, WParam w, LParam l) -> LResult {
         if (m == kWmLButtonDown || m == kWmLButtonUp) seen.emplace_back(m, loop_.Now());
         return windows_.DefWindowProc(h, m, w, l);
       },
       true});
  ClickButton(p_, button);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::make_pair(kWmLButtonDown, TimePoint(Seconds(0.1))));
  EXPECT_EQ(seen[1], std::make_pair(kWmLButtonUp, TimePoint(Seconds(0.1))));
  EXPECT_EQ(loop_.Now(), Seconds(0.2));
}

TEST_F(WindowActionsTest, ClickOnNoWindowStillTakesItsPauses) {
  ClickButton(p_, kNoWindow);
  EXPECT_EQ(loop_.Now(), Seconds(0.2));
}

TEST_F(WindowActionsTest, PauseLetsOtherEventsRun) {
  int ran = 0;
  loop_.PostTask(Seconds(0.05), [&] { ++ran; });
  loop_.PostTask(Seconds(0.5), [&] { ++ran; });
  Pause(p_, 0.1);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(loop_.Now(), Seconds(0.1));
}

TEST_F(WindowActionsTest, SendWindowCloseClosesAndIgnoresNoWindow) {
  const Hwnd w = Make("#32770", "America Online");
  SendWindowClose(p_, w);
  EXPECT_FALSE(windows_.IsWindow(w));
  SendWindowClose(p_, kNoWindow);
}

TEST_F(WindowActionsTest, SoundsAndTopmostGoToTheFrontEnd) {
  Form form("Server");
  PlaySoundFile(p_, "zorv.wav");
  PlaySoundFile(p_, "no-such-file.wav");
  KeepOnTop(p_, form);
  EXPECT_EQ(front_end_.sounds(), (std::vector<std::string>{"zorv.wav", "no-such-file.wav"}));
  EXPECT_TRUE(form.visible);
  EXPECT_TRUE(form.topmost);
  EXPECT_EQ(loop_.Now(), TimePoint::zero());  // neither waits
}

struct CenterCase {
  int width, height, left, top;
};

class CenterWindowTest : public WindowTreeTest, public ::testing::WithParamInterface<CenterCase> {};

TEST_P(CenterWindowTest, MovesToTheMiddleKeepingTheSize) {
  Form form("Bust");
  form.width = GetParam().width;
  form.height = GetParam().height;
  CenterWindow(p_, form);  // the screen is 9600 x 7200 twips
  EXPECT_EQ(form.left, GetParam().left);
  EXPECT_EQ(form.top, GetParam().top);
  EXPECT_EQ(form.width, GetParam().width);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CenterWindowTest,
                         ::testing::Values(CenterCase{1740, 1230, 3930, 2985},
                                           CenterCase{9600, 7200, 0, 0},
                                           CenterCase{9601, 7203, 0, -2},      // halves to even
                                           CenterCase{12000, 8000, -1200, -400}));  // larger

}  // namespace
}  // namespace zorv
