#include "client/mail_preferences.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/timer.h"

#include "client/window_locator.h"
#include "client/window_search.h"
#include "sim_client_fixture.h"
#include "support/message_recorder.h"

namespace zorv {
namespace {

using MailPreferencesTest = SimClientTest;

class MailPreferencesGenerationTest : public SimClientTest,
                                      public ::testing::WithParamInterface<int> {};

TEST_P(MailPreferencesGenerationTest, EndsWithConfirmClearedAndCloseSet) {
  Load(DefaultScenario(GetParam()));
  // The client starts with the opposite of what the robot needs.
  ASSERT_TRUE(world().client().mail_preferences().confirm_after_send);
  ASSERT_FALSE(world().client().mail_preferences().close_after_send);
  EXPECT_TRUE(SetMailPreferences(desk()));
  EXPECT_FALSE(world().client().mail_preferences().confirm_after_send);
  EXPECT_TRUE(world().client().mail_preferences().close_after_send);
  const Hwnd frame = FindClientFrame(desk());
  EXPECT_EQ(findchildbytitle(windows(), frame, "Preferences"), kNoWindow);
  EXPECT_EQ(windows().FindWindow("_AOL_MODAL", "Mail Preferences"), kNoWindow);
  EXPECT_TRUE(front_end_.notes().empty());
}

INSTANTIATE_TEST_SUITE_P(Generations, MailPreferencesGenerationTest, ::testing::Values(3, 25));

TEST_F(MailPreferencesTest, RunningTwiceKeepsTheOptions) {
  Load(DefaultScenario());
  EXPECT_TRUE(SetMailPreferences(desk()));
  EXPECT_TRUE(SetMailPreferences(desk()));
  EXPECT_FALSE(world().client().mail_preferences().confirm_after_send);
  EXPECT_TRUE(world().client().mail_preferences().close_after_send);
}

// Counts the clicks that land on a window which appears only while the robot works: looks
// for it on every platform tick and hooks each new one.
class ClickCounter {
 public:
  ClickCounter(EventLoop& loop, WindowSystem& windows, std::function<Hwnd()> find)
      : windows_(windows), find_(std::move(find)), timer_(loop, [this] { Look(); }) {
    timer_.set_interval(1);
    timer_.set_enabled(true);
  }
  int clicks() const { return clicks_; }

 private:
  void Look() {
    const Hwnd window = find_();
    if (window == kNoWindow || window == hooked_) return;
    hooked_ = window;
    windows_.SetMessageHook(window, {kWmLButtonUp}, [this](Hwnd, Msg, WParam, LParam) { ++clicks_; });
  }
  WindowSystem& windows_;
  std::function<Hwnd()> find_;
  Timer timer_;
  Hwnd hooked_ = kNoWindow;
  int clicks_ = 0;
};

TEST_F(MailPreferencesTest, ButtonsAreClickedUntilTheClientAnswers) {
  // A slow client: a click takes 0.2 s, the client 0.5 s to react to it.
  Load("[client]\nscreen_name = \"ZorvBot\"\nlatency = 0.5\n");
  settings_.platform_tick = Seconds(0.001);
  const Hwnd frame = FindClientFrame(desk());
  ClickCounter mail_button(loop_, windows(), [&] {
    const Hwnd prefs = findchildbytitle(windows(), frame, "Preferences");
    return windows().GetWindow(findchildbytitle(windows(), prefs, "Mail"), kGwHwndNext);
  });
  ClickCounter ok_button(loop_, windows(), [&] {
    return findchildbytitle(windows(), windows().FindWindow("_AOL_MODAL", "Mail Preferences"),
                            "OK");
  });
  EXPECT_TRUE(SetMailPreferences(desk()));
  EXPECT_GE(mail_button.clicks(), 2);
  EXPECT_GE(ok_button.clicks(), 2);
  EXPECT_TRUE(world().client().mail_preferences().close_after_send);
  EXPECT_FALSE(world().client().mail_preferences().confirm_after_send);
}

TEST_F(MailPreferencesTest, GenerationPicksThePreferencesItem) {
  for (const int generation : {3, 25}) {
    SCOPED_TRACE(generation);
    world_.reset();
    Load(DefaultScenario(generation));
    const Hwnd frame = FindClientFrame(desk());
    test::MessageRecorder recorder(windows());
    recorder.Watch(frame, "frame", {kWmCommand});
    SetMailPreferences(desk());
    ASSERT_FALSE(recorder.OfMessage(kWmCommand).empty());
    const WParam id = recorder.OfMessage(kWmCommand).front().wparam;
    char caption[64] = {};
    windows().GetMenuString(windows().GetMenu(frame), static_cast<unsigned>(id), caption,
                            sizeof caption, kMfByCommand);
    EXPECT_STREQ(caption, generation == 25 ? "Set Preferences\tCtrl+=" : "Preferences");
  }
}

TEST_F(MailPreferencesTest, NoClientGivesUpAtTheLimitAndTellsTheOperator) {
  Load("[run]\nduration = 60\n");
  const TimePoint start = loop_.Now();
  EXPECT_FALSE(SetMailPreferences(desk()));
  EXPECT_EQ(loop_.Now() - start, settings_.window_wait_limit);
  ASSERT_EQ(front_end_.notes().size(), 1u);
  EXPECT_NE(front_end_.notes()[0].find("Preferences"), std::string::npos);
}

}  // namespace
}  // namespace zorv
