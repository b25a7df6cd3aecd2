#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client_world.h"
#include "mail_steps.h"

namespace zorv::sim::testing {
namespace {

bool Has(const std::vector<std::string>& items, const std::string& item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

struct Layout {
  int generation;
  bool rich_text;             // rich-text controls where the layout has them
  const char* incoming_item;  // the FlashMail item of "&Mail"
  const char* absent_item;    // the other generation's FlashMail item
  const char* preferences_item;
  const char* version;  // in the About box
};

class SimClientLayoutTest : public ::testing::TestWithParam<Layout> {
 protected:
  ClientDriver& d() { return w_.driver; }
  ClientWorld w_{ClientTestScenario(GetParam().generation)};
};

TEST_P(SimClientLayoutTest, FrameAndWelcomeWindow) {
  const Hwnd frame = d().TopLevel("aol frame25", std::nullopt);
  ASSERT_NE(frame, kNoWindow);
  EXPECT_EQ(d().Text(frame), "America Online");
  EXPECT_EQ(d().ClassOf(d().ChildByClass(frame, "MDIClient")), "MDIClient");
  const Hwnd welcome = d().ChildByTitle(frame, "Welcome,");
  EXPECT_EQ(d().Text(welcome), "Welcome, ZorvBot!");
  EXPECT_EQ(d().Parent(welcome), d().ChildByClass(frame, "MDIClient"));
  EXPECT_EQ(d().ChildByClass(welcome, "RICHCNTL") != kNoWindow, GetParam().rich_text);
}

TEST_P(SimClientLayoutTest, MenusCarryTheCaptionsTheRobotRuns) {
  const Layout& l = GetParam();
  const auto mail = d().MenuItems("&Mail");
  EXPECT_TRUE(Has(mail, "Read &New Mail\tCtrl+R"));
  EXPECT_TRUE(Has(mail, "&Compose Mail\tCtrl+M"));
  EXPECT_TRUE(Has(mail, l.incoming_item));
  EXPECT_FALSE(Has(mail, l.absent_item));
  EXPECT_TRUE(Has(d().MenuItems("&File"), "Stop Incoming Text"));
  const auto members = d().MenuItems("Mem&bers");
  EXPECT_TRUE(Has(members, l.preferences_item));
  EXPECT_TRUE(std::any_of(members.begin(), members.end(), [](const std::string& s) {
    return s.starts_with("Send an Instant Message");
  }));
  EXPECT_TRUE(std::any_of(members.begin(), members.end(), [](const std::string& s) {
    return s.starts_with("Get a Member's Profile");
  }));
  const auto go_to = d().MenuItems("&Go To");
  EXPECT_TRUE(Has(go_to, "Keyword...\tCtrl+K"));
  EXPECT_TRUE(Has(go_to, "Edit Go To Menu"));
  EXPECT_TRUE(Has(go_to, "New Services\tCtrl+1"));
  EXPECT_TRUE(Has(go_to, ""));  // separators
  const auto help = d().MenuItems("&Help");
  EXPECT_TRUE(std::any_of(help.begin(), help.end(), [](const std::string& s) {
    return s.starts_with("&About America Online");
  }));
}

TEST_P(SimClientLayoutTest, InstantMessageWindow) {
  d().RunMenu("Mem&bers", "Send an Instant Message");
  const Hwnd im = d().WaitForChild("Send Instant Message");
  const Hwnd recipient = d().Next(d().ChildByTitle(im, "To:"));
  EXPECT_EQ(d().ClassOf(recipient), "_AOL_Edit");
  const Hwnd rich = d().ChildByClass(im, "RICHCNTL");
  EXPECT_EQ(rich != kNoWindow, GetParam().rich_text);
  const Hwnd message = GetParam().rich_text ? rich : d().Next(recipient);
  EXPECT_EQ(d().Next(recipient), message);
  EXPECT_EQ(d().ClassOf(message), GetParam().rich_text ? "RICHCNTL" : "_AOL_Edit");
}

TEST_P(SimClientLayoutTest, ForwardAndComposeBodies) {
  const Hwnd box = OpenMailbox(d(), MailBox::kFlashMail, GetParam().generation);
  const Hwnd forward = PressForward(d(), OpenMail(d(), box, MailBox::kFlashMail, 0));
  const Hwnd subject = d().Next(d().ChildByTitle(forward, "Subject:"));
  EXPECT_EQ(d().ClassOf(d().Next(subject)), GetParam().rich_text ? "RICHCNTL" : "_AOL_Edit");
  EXPECT_EQ(d().ChildByClass(forward, "RICHCNTL") != kNoWindow, GetParam().rich_text);
  EXPECT_EQ(d().ClassOf(d().Next(d().ChildByTitle(forward, "Send"))), "_AOL_Icon");

  d().RunMenu("&Mail", "&Compose Mail");
  const Hwnd compose = d().WaitForChild("Compose Mail");
  const Hwnd compose_subject = d().Next(d().ChildByTitle(compose, "Subject:"));
  const Hwnd third = d().Next(d().Next(d().Next(compose_subject)));
  EXPECT_EQ(d().ClassOf(third), GetParam().rich_text ? "RICHCNTL" : "_AOL_Edit");
  EXPECT_EQ(d().ClassOf(d().Next(compose_subject)), "_AOL_Icon");  // not the body
}

TEST_P(SimClientLayoutTest, PreferencesItemAndAboutBox) {
  ASSERT_TRUE(d().RunMenu("Mem&bers", GetParam().preferences_item));
  EXPECT_NE(d().WaitForChild("Preferences"), kNoWindow);
  ASSERT_TRUE(d().RunMenu("&Help", "&About America Online"));
  const Hwnd about = d().WaitForTopLevel("_aol_modal", "About America Online");
  ASSERT_NE(about, kNoWindow);
  EXPECT_NE(d().Text(d().ChildByClass(about, "STATIC")).find(GetParam().version),
            std::string::npos);
  d().Close(about);
  EXPECT_EQ(d().TopLevel("_AOL_MODAL", std::nullopt), kNoWindow);
}

INSTANTIATE_TEST_SUITE_P(SimClient, SimClientLayoutTest,
                         ::testing::Values(Layout{3, true, "Read &Incoming FlashMail",
                                                  "Read &Incoming Mail", "Preferences", "3.0"},
                                           Layout{25, false, "Read &Incoming Mail",
                                                  "Read &Incoming FlashMail",
                                                  "Set Preferences\tCtrl+=", "2.5"}));

TEST(SimClientLayoutQuirksTest, Generation25PreferencesItemIsNotFoundByItsShortName) {
  ClientWorld w{ClientTestScenario(25)};
  // "Set Preferences..." does not begin with "Preferences".
  EXPECT_FALSE(w.driver.RunMenu("Mem&bers", "Preferences"));
}

TEST(SimClientLayoutQuirksTest, StaleHandlesNameNothingAfterTheirWindowsClose) {
  ClientWorld w{ClientTestScenario()};
  ClientDriver& d = w.driver;
  const Hwnd box = OpenMailbox(d, MailBox::kFlashMail, 3);
  const Hwnd mail = OpenMail(d, box, MailBox::kFlashMail, 0);
  const Hwnd forward_button = d.Next(d.ChildByTitle(mail, "Forward"));
  d.Close(mail);
  EXPECT_FALSE(w.windows().IsWindow(mail));
  EXPECT_FALSE(w.windows().IsWindow(forward_button));
  d.Click(forward_button);
  EXPECT_EQ(d.Text(mail), "");
  EXPECT_EQ(w.windows().GetParent(forward_button), kNoWindow);
  d.Settle();
  EXPECT_EQ(d.ChildByTitle(d.Frame(), "Subject:"), kNoWindow);

  // A new window never takes over a handle a caller may still hold.
  const Hwnd again = OpenMail(d, box, MailBox::kFlashMail, 0);
  EXPECT_NE(again, mail);
}

}  // namespace
}  // namespace zorv::sim::testing
