#include "client/mail_windows.h"

#include <gtest/gtest.h>

#include <string>

#include "client/error_window.h"
#include "client/mail_preferences.h"
#include "client/mailbox.h"
#include "client/window_actions.h"
#include "platform/text.h"
#include "sim_client_fixture.h"

namespace zorv {
namespace {

// Drives the client's mail windows through the map alone, as the engine does, in both
// client generations (their bodies are found differently).
class MailWindowsTest : public SimClientTest, public ::testing::WithParamInterface<int> {
 protected:
  // A client with one FlashMail whose subject is the send button's label, and Carol, whose
  // mailbox is full.
  void LoadClient() {
    Load(DefaultScenario(GetParam()) +
         "[[member]]\nname = \"Carol\"\nmailbox = \"full\"\n"
         "[[mail]]\nsubject = \"Send\"\nbox = \"flashmail\"\n");
    ASSERT_TRUE(SetMailPreferences(desk()));
  }
  template <typename Found>
  bool Await(Found found) {
    return loop_.Wait(found, Seconds(10)) == WaitResult::kFound;
  }
  // Fills in a mail being written and clicks its send button.
  void FillAndSend(Hwnd mail, Hwnd body, const std::string& to, const std::string& subject,
                   const std::string& text) {
    SetWindowText(desk(), FindRecipientBox(desk(), mail), to);
    SetWindowText(desk(), FindSubjectBox(desk(), mail), subject);
    SetWindowText(desk(), body, text);
    ClickButton(desk(), FindSendButton(desk(), mail));
    loop_.RunFor(Seconds(2));
  }
};

TEST_P(MailWindowsTest, AComposedMailGoesOutWithItsFields) {
  LoadClient();
  ASSERT_TRUE(RequestComposeWindow(desk()));
  ASSERT_TRUE(Await([&] { return FindComposeWindow(desk()) != kNoWindow; }));
  const Hwnd compose = FindComposeWindow(desk());
  EXPECT_EQ(FindMailsBeingWritten(desk()), std::vector<Hwnd>{compose});
  FillAndSend(compose, FindComposeBody(desk(), compose), "Alice", "hello", "the body");

  const auto mails = world().recorder().OfType("mail");
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0]["to"], nlohmann::json::array({"Alice"}));
  EXPECT_EQ(mails[0]["subject"], "hello");
  EXPECT_EQ(mails[0]["body"], "the body");
  EXPECT_EQ(mails[0]["via"], "compose");
  EXPECT_EQ(FindComposeWindow(desk()), kNoWindow);
}

TEST_P(MailWindowsTest, AMailIsOpenedFromTheMailboxAndForwarded) {
  LoadClient();
  OpenMailbox(desk(), MailSource::kFlashMail);
  ASSERT_TRUE(Await([&] { return FindMailbox(desk(), MailSource::kFlashMail) != kNoWindow; }));
  const Hwnd mailbox = FindMailbox(desk(), MailSource::kFlashMail);
  const Hwnd list = FindMailList(desk(), mailbox);
  ASSERT_EQ(MailCount(desk(), list), 1);
  EXPECT_NE(ReadMailLine(desk(), list, 0).find("Send"), std::string::npos);
  SelectMail(desk(), list, 0);
  ClickButton(desk(), FindOpenMailButton(desk(), mailbox, MailSource::kFlashMail));

  // The mail captioned "Send" is found by its caption, not taken for a label.
  ASSERT_TRUE(Await([&] { return FindOpenMail(desk(), "Send").window != kNoWindow; }));
  const OpenMail mail = FindOpenMail(desk(), "Send");
  EXPECT_EQ(FindAnyOpenMail(desk()), mail.window);
  EXPECT_EQ(FindOpenMail(desk(), "Sen").window, kNoWindow);
  ClickButton(desk(), mail.forward_button);
  ASSERT_TRUE(Await([&] { return FindAnyMailBeingWritten(desk()) != kNoWindow; }));
  const Hwnd forward = FindAnyMailBeingWritten(desk());
  EXPECT_TRUE(IsForwardOf(desk(), forward, "Send"));
  FillAndSend(forward, FindForwardBody(desk(), forward), "Bob", "Send", "banner");

  const auto mails = world().recorder().OfType("mail");
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0]["to"], nlohmann::json::array({"Bob"}));
  EXPECT_EQ(mails[0]["via"], "forward");
  EXPECT_EQ(mails[0]["forwarded"], "Send");
  EXPECT_NE(mails[0]["body"].get<std::string>().find("banner"), std::string::npos);
  CloseOpenMails(desk());
  loop_.RunFor(Seconds(1));
  EXPECT_EQ(FindAnyOpenMail(desk()), kNoWindow);
}

TEST_P(MailWindowsTest, TheErrorWindowNamesTheFullMailboxAndItsOkClosesIt) {
  LoadClient();
  ASSERT_TRUE(RequestComposeWindow(desk()));
  ASSERT_TRUE(Await([&] { return FindComposeWindow(desk()) != kNoWindow; }));
  const Hwnd compose = FindComposeWindow(desk());
  FillAndSend(compose, FindComposeBody(desk(), compose), "Carol", "hello", "the body");

  ASSERT_TRUE(Await([&] { return FindErrorWindow(desk()) != kNoWindow; }));
  EXPECT_EQ(BlockedNameFromError(TrimTrailingBlanks(ReadErrorText(desk()))), "Carol");
  EXPECT_EQ(ReadErrorText(desk()), ReadErrorText(desk(), FindErrorWindow(desk())));
  ClickButton(desk(), FindErrorOkButton(desk(), FindErrorWindow(desk())));
  EXPECT_TRUE(Await([&] { return FindErrorWindow(desk()) == kNoWindow; }));
  EXPECT_EQ(ReadErrorText(desk()), "");
  EXPECT_TRUE(world().recorder().OfType("mail").empty());
}

INSTANTIATE_TEST_SUITE_P(Generations, MailWindowsTest, ::testing::Values(3, 25));

}  // namespace
}  // namespace zorv
