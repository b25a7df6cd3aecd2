#include <gtest/gtest.h>

#include "client_world.h"
#include "mail_steps.h"
#include "sim/client/preferences_window.h"

namespace zorv::sim::testing {
namespace {

class SimClientPreferencesTest : public ::testing::Test {
 protected:
  // Opens "Preferences" and, through its Mail button, "Mail Preferences".
  Hwnd OpenDialog() {
    d().RunMenu("Mem&bers", "Preferences");
    prefs_ = d().WaitForChild("Preferences");
    d().Click(d().Next(d().ChildByTitle(prefs_, "Mail")));
    return d().WaitForTopLevel("_AOL_MODAL", "Mail Preferences");
  }
  LResult CheckOf(Hwnd dialog, const char* title) {
    return w_.windows().SendMessage(d().ChildByTitle(dialog, title), kBmGetCheck, 0, 0);
  }
  ClientDriver& d() { return w_.driver; }

  ClientWorld w_{ClientTestScenario(3)};
  Hwnd prefs_ = kNoWindow;
};

TEST_F(SimClientPreferencesTest, DialogShowsTheOptionsAndOkTakesTheBoxes) {
  const Hwnd dialog = OpenDialog();
  ASSERT_NE(dialog, kNoWindow);
  EXPECT_EQ(d().Parent(prefs_), d().ChildByClass(d().Frame(), "MDIClient"));
  EXPECT_EQ(CheckOf(dialog, "Confirm mail after it has been sent"), 1);
  EXPECT_EQ(CheckOf(dialog, "Close mail after it has been sent"), 0);

  w_.windows().SendMessage(d().ChildByTitle(dialog, "Confirm mail after it has been sent"),
                           kBmSetCheck, 0, 0);
  w_.windows().SendMessage(d().ChildByTitle(dialog, "Close mail after it has been sent"),
                           kBmSetCheck, static_cast<WParam>(-1), 0);
  // Unchanged until OK is taken.
  EXPECT_TRUE(w_.client().mail_preferences().confirm_after_send);
  const Hwnd ok = d().ChildByTitle(dialog, "OK");
  for (int i = 0; i < 4; ++i) d().Click(ok);
  ASSERT_TRUE(d().WaitFor([&] { return !w_.windows().IsWindow(dialog); }));
  EXPECT_FALSE(w_.client().mail_preferences().confirm_after_send);
  EXPECT_TRUE(w_.client().mail_preferences().close_after_send);

  // Opened again, the dialog shows the new state.
  const Hwnd again = OpenDialog();
  EXPECT_EQ(CheckOf(again, "Confirm mail after it has been sent"), 0);
  EXPECT_EQ(CheckOf(again, "Close mail after it has been sent"), 1);
}

TEST_F(SimClientPreferencesTest, ClosingTheDialogKeepsTheOldOptions) {
  const Hwnd dialog = OpenDialog();
  w_.windows().SendMessage(d().ChildByTitle(dialog, "Close mail after it has been sent"),
                           kBmSetCheck, 1, 0);
  d().Close(dialog);
  EXPECT_FALSE(w_.windows().IsWindow(dialog));
  EXPECT_FALSE(w_.client().mail_preferences().close_after_send);
}

TEST_F(SimClientPreferencesTest, RepeatedMailClicksOpenOneDialog) {
  d().RunMenu("Mem&bers", "Preferences");
  prefs_ = d().WaitForChild("Preferences");
  const Hwnd mail_button = d().Next(d().ChildByTitle(prefs_, "Mail"));
  for (int i = 0; i < 3; ++i) {
    d().Click(mail_button);
    w_.loop.Pause(Seconds(0.2));
  }
  d().Settle();
  EXPECT_EQ(w_.client().registry().All<MailPreferencesDialog>().size(), 1u);
  d().Click(mail_button);  // while it is open
  d().Settle();
  EXPECT_EQ(w_.client().registry().All<MailPreferencesDialog>().size(), 1u);
}

TEST_F(SimClientPreferencesTest, PreferencesWorkWhileSignedOff) {
  w_.client().SignOff();
  EXPECT_NE(OpenDialog(), kNoWindow);
}

}  // namespace
}  // namespace zorv::sim::testing
