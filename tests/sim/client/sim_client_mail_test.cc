#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_world.h"
#include "mail_steps.h"
#include "sim/client/mail_editor_window.h"
#include "sim/client/mail_window.h"

namespace zorv::sim::testing {
namespace {

// Forward and compose in both layouts, with the mail options set as the robot sets them
// (no confirmation box, the window closes after sending).
class SimClientMailTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { SetMailPreferences(d(), gen(), /*confirm=*/false, /*close=*/true); }
  int gen() const { return GetParam(); }
  ClientDriver& d() { return w_.driver; }

  ClientWorld w_{ClientTestScenario(GetParam())};
};

TEST_P(SimClientMailTest, MailboxListsItsMailsAsTabSeparatedLines) {
  const Hwnd box = OpenMailbox(d(), MailBox::kFlashMail, gen());
  const Hwnd tree = d().ChildByClass(box, "_AOL_TREE");
  ASSERT_EQ(w_.windows().SendMessage(tree, kLbGetCount, 0, 0), 3);
  std::vector<std::string> subjects;
  for (int i = 0; i < 3; ++i) {
    char line[255] = {};
    w_.windows().SendMessage(tree, kLbGetText, static_cast<WParam>(i),
                             reinterpret_cast<LParam>(line));
    std::string s = line;
    s = s.substr(s.find('\t') + 1);
    subjects.push_back(s.substr(s.find('\t') + 1));
  }
  EXPECT_EQ(subjects, (std::vector<std::string>{"Elvis - live 1977", "Gone for good", "Stones"}));
  EXPECT_NE(d().ChildByTitle(box, "Keep As New"), kNoWindow);

  const Hwnd new_mail = OpenMailbox(d(), MailBox::kNew, gen());
  EXPECT_EQ(w_.windows().SendMessage(d().ChildByClass(new_mail, "_AOL_TREE"), kLbGetCount, 0, 0),
            2);
  EXPECT_NE(d().ChildByTitle(new_mail, "Read"), kNoWindow);
}

TEST_P(SimClientMailTest, ForwardIsAcceptedWithTheSubjectAsOverwritten) {
  const Hwnd box = OpenMailbox(d(), MailBox::kFlashMail, gen());
  const Hwnd mail = OpenMail(d(), box, MailBox::kFlashMail, 0);
  EXPECT_EQ(d().Text(mail), "Elvis - live 1977");
  const Hwnd forward = PressForward(d(), mail);
  const Hwnd subject_box = d().Next(d().ChildByTitle(forward, "Subject:"));
  EXPECT_EQ(d().Text(subject_box), "Fwd: Elvis - live 1977");  // the client's own text

  FillAndSend(d(), forward, gen(), false, "Alice", d().Text(mail), "the banner");
  d().Close(forward);  // busy sending: ignored
  EXPECT_TRUE(w_.windows().IsWindow(forward));
  ASSERT_TRUE(d().WaitFor([&] { return !w_.windows().IsWindow(forward); }));

  const auto received = w_.service().MailsReceivedBy("alice");
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].from, "ZorvBot");
  EXPECT_EQ(received[0].subject, "Elvis - live 1977");
  EXPECT_EQ(received[0].body, "the banner");
  EXPECT_EQ(received[0].via, MailVia::kForward);
  EXPECT_EQ(received[0].forwarded, "Elvis - live 1977");
  const auto recorded = w_.recorder().OfType("mail");
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0]["via"], "forward");
  EXPECT_EQ(recorded[0]["to"], nlohmann::json::array({"Alice"}));
  EXPECT_EQ(d().TopLevel("#32770", "America Online"), kNoWindow);
}

TEST_P(SimClientMailTest, DeadMailOpensButItsForwardIsRefused) {
  const Hwnd forward = ForwardMail(d(), MailBox::kFlashMail, 1, "Alice", gen());
  ASSERT_NE(d().WaitForTopLevel("#32770", "america online"), kNoWindow);
  EXPECT_EQ(MessageBoxText(d()), "That message is no longer available.");
  EXPECT_TRUE(w_.windows().IsWindow(forward));  // the window stays
  EXPECT_TRUE(w_.service().MailsReceivedBy("Alice").empty());
  const auto refused = w_.recorder().OfType("mail_refused");
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0]["reason"], "no longer available");

  // No longer busy: it can be closed now.
  d().Close(forward);
  EXPECT_FALSE(w_.windows().IsWindow(forward));
  const Hwnd box = d().TopLevel("#32770", "America Online");
  d().Click(d().ChildByTitle(box, "OK"));
  EXPECT_TRUE(d().WaitFor([&] { return !w_.windows().IsWindow(box); }));
}

TEST_P(SimClientMailTest, FullMailboxDeliversToNobodyAndNamesEveryFullRecipient) {
  const Hwnd forward = ForwardMail(d(), MailBox::kFlashMail, 0, "Alice, Bob,Dave", gen());
  const Hwnd error = d().WaitForChild("Error");
  ASSERT_NE(error, kNoWindow);
  const std::string text = d().Text(d().ChildByClass(error, "_AOL_VIEW"));
  ASSERT_EQ(text.size(), 66u + 5u + 6u);
  EXPECT_EQ(text.substr(0, 66), kMailboxFullPreamble);
  EXPECT_EQ(text.substr(66), "Bob -Dave -");
  // As the robot reads the blocked name: from position 67 to before the blank and "-".
  EXPECT_EQ(text.substr(66, text.find('-', 66) - 1 - 66), "Bob");
  EXPECT_TRUE(w_.windows().IsWindow(forward));
  EXPECT_TRUE(w_.service().MailsReceivedBy("Alice").empty());
  const auto refused = w_.recorder().OfType("mail_refused");
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0]["reason"], "mailbox full");
  EXPECT_EQ(refused[0]["to"], nlohmann::json::array({"Bob", "Dave"}));

  d().Click(d().ChildByTitle(error, "OK"));
  EXPECT_TRUE(d().WaitFor([&] { return d().ChildByTitle(d().Frame(), "Error") == kNoWindow; }));
}

TEST_P(SimClientMailTest, ComposeGoesToEveryRecipient) {
  d().RunMenu("&Mail", "&Compose Mail");
  const Hwnd compose = d().WaitForChild("Compose Mail");
  ASSERT_NE(compose, kNoWindow);
  const Hwnd body = BodyOf(d(), compose, gen(), /*compose=*/true);
  EXPECT_EQ(d().ClassOf(body), gen() == 3 ? "RICHCNTL" : "_AOL_Edit");
  FillAndSend(d(), compose, gen(), true, "Alice, Carol", "the list", "( 0) Elvis\r\n");
  ASSERT_TRUE(d().WaitFor([&] { return d().ChildByTitle(d().Frame(), "Subject:") == kNoWindow; }));
  ASSERT_EQ(w_.service().accepted_mails().size(), 1u);
  const SentMail& sent = w_.service().accepted_mails()[0];
  EXPECT_EQ(sent.to, (std::vector<std::string>{"Alice", "Carol"}));
  EXPECT_EQ(sent.body, "( 0) Elvis\r\n");
  EXPECT_EQ(sent.via, MailVia::kCompose);
  EXPECT_EQ(sent.forwarded, std::nullopt);
  EXPECT_EQ(w_.service().MailsReceivedBy("carol").size(), 1u);
  EXPECT_FALSE(w_.recorder().OfType("mail")[0].contains("forwarded"));
}

TEST_P(SimClientMailTest, RepeatedClicksWhileOpeningOpenOneWindow) {
  const Hwnd box = OpenMailbox(d(), MailBox::kFlashMail, gen());
  w_.windows().SendMessage(d().ChildByClass(box, "_AOL_TREE"), kLbSetCurSel, 0, 0);
  const Hwnd open = d().ChildByTitle(box, "Open");
  for (int i = 0; i < 5; ++i) d().Click(open);
  const Hwnd mail = d().Parent(d().WaitForChild("Forward"));
  const Hwnd forward_button = d().Next(d().ChildByTitle(mail, "Forward"));
  for (int i = 0; i < 5; ++i) d().Click(forward_button);
  d().Settle();
  EXPECT_EQ(w_.client().registry().All<MailWindow>().size(), 1u);
  EXPECT_EQ(w_.client().registry().All<MailEditorWindow>().size(), 1u);
}

// The serving sequence with the robot's own timings and extra commands: the mail is
// forwarded once, and every window the sequence opened is gone at the end.
TEST_P(SimClientMailTest, ServingSequenceWithTheRobotsTimings) {
  ClientDriver& dr = d();
  const auto click = [&](Hwnd h) {
    w_.loop.Pause(Seconds(0.1));
    dr.Click(h);
    w_.loop.Pause(Seconds(0.1));
  };
  const Hwnd frame = dr.Frame();
  const Hwnd box = OpenMailbox(dr, MailBox::kNew, gen());
  w_.windows().ShowWindow(box, kSwShowMinimized);
  w_.windows().SetFocus(box);
  w_.windows().SendMessage(dr.ChildByClass(box, "_AOL_TREE"), kLbSetCurSel, 1, 0);
  click(dr.ChildByTitle(box, "Read"));
  dr.RunMenu("Mem&bers", "Get a Member's Profile");
  ASSERT_TRUE(dr.WaitFor([&] {
    dr.RunMenu("&File", "Stop Incoming Text");
    return dr.ChildByTitle(frame, "Forward") != kNoWindow;
  }));
  const Hwnd forward_button = dr.Next(dr.ChildByTitle(frame, "Forward"));
  const Hwnd mail = dr.Parent(forward_button);
  while (dr.ChildByTitle(frame, "Subject:") == kNoWindow) {
    click(forward_button);
    dr.WaitFor([&] { return dr.ChildByTitle(frame, "Subject:") != kNoWindow; }, 1.5);
  }
  const Hwnd forward = dr.Parent(dr.ChildByTitle(frame, "Subject:"));
  dr.SetText(dr.Next(dr.ChildByTitle(forward, "To:")), "Alice");
  dr.SetText(dr.Next(dr.ChildByTitle(forward, "Subject:")), dr.Text(mail));
  dr.SetText(BodyOf(dr, forward, gen(), false), "banner");
  click(dr.Next(dr.ChildByTitle(forward, "Send")));
  w_.loop.Pause(Seconds(0.2));
  dr.Close(forward);
  dr.Close(mail);
  dr.RunMenu("Mem&bers", "Get a Member's Profile");
  w_.loop.Pause(Seconds(0.00000001));
  click(dr.ChildByTitle(box, "Keep As New"));
  ASSERT_TRUE(dr.WaitFor([&] { return dr.ChildByTitle(frame, "Subject:") == kNoWindow; }));
  dr.Close(dr.ChildByTitle(dr.ChildByClass(frame, "MDIClient"), "Get a Member's Profile"));

  ASSERT_EQ(w_.service().accepted_mails().size(), 1u);
  EXPECT_EQ(w_.service().accepted_mails()[0].subject, "Stones");
  EXPECT_EQ(w_.service().accepted_mails()[0].forwarded, "Stones");
  EXPECT_FALSE(w_.windows().IsWindow(mail));
  EXPECT_EQ(dr.ChildByTitle(frame, "Get a Member's Profile"), kNoWindow);
  EXPECT_EQ(dr.TopLevel("#32770", std::nullopt), kNoWindow);
}

INSTANTIATE_TEST_SUITE_P(SimClient, SimClientMailTest, ::testing::Values(3, 25));

TEST(SimClientMailOptionsTest, DefaultOptionsConfirmAndKeepTheWindow) {
  ClientWorld w{ClientTestScenario()};
  const Hwnd forward = ForwardMail(w.driver, MailBox::kFlashMail, 0, "Alice", 3);
  ASSERT_NE(w.driver.WaitForTopLevel("#32770", "America Online"), kNoWindow);
  EXPECT_EQ(MessageBoxText(w.driver), "Your mail has been sent.");
  EXPECT_TRUE(w.windows().IsWindow(forward));
  EXPECT_EQ(w.service().MailsReceivedBy("Alice").size(), 1u);
}

TEST(SimClientMailOptionsTest, NothingIsSentWhenSignedOffBeforeTheOutcome) {
  ClientWorld w{ClientTestScenario()};
  ForwardMail(w.driver, MailBox::kFlashMail, 0, "Alice", 3);
  w.client().SignOff();
  w.driver.Settle();
  EXPECT_TRUE(w.service().accepted_mails().empty());
  EXPECT_EQ(w.driver.ChildByTitle(w.driver.Frame(), "Subject:"), kNoWindow);
}

}  // namespace
}  // namespace zorv::sim::testing
