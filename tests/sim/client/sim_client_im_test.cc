#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "client_world.h"
#include "mail_steps.h"

namespace zorv::sim::testing {
namespace {

// Opens the IM window, fills it for `generation` and clicks send.
Hwnd SendIm(ClientDriver& d, int generation, const std::string& to, const std::string& text) {
  d.RunMenu("Mem&bers", "Send an Instant Message");
  const Hwnd im = d.WaitForChild("Send Instant Message");
  const Hwnd recipient = d.Next(d.ChildByTitle(im, "To:"));
  const Hwnd message = generation == 25 ? d.Next(recipient) : d.ChildByClass(im, "RICHCNTL");
  d.SetText(recipient, to);
  d.SetText(message, "");
  d.SetText(message, text);
  d.Click(d.Next(message));
  return im;
}

struct ImCase {
  int generation;
  std::string to;
  std::optional<std::string> reply;  // nullopt: delivered, no box
  bool delivered;
};

class SimClientImTest : public ::testing::TestWithParam<ImCase> {};

TEST_P(SimClientImTest, OutcomeAndReply) {
  const ImCase& c = GetParam();
  ClientWorld w{ClientTestScenario(c.generation)};
  const Hwnd im = SendIm(w.driver, c.generation, c.to, "7 was sent");
  w.driver.Settle();
  ASSERT_EQ(w.service().instant_messages().size(), 1u);
  const SentInstantMessage& sent = w.service().instant_messages()[0];
  EXPECT_EQ(sent.to, c.to);
  EXPECT_EQ(sent.text, "7 was sent");
  EXPECT_EQ(sent.delivered, c.delivered);
  const auto recorded = w.recorder().OfType("im");
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0]["delivered"], c.delivered);
  if (c.reply) {
    EXPECT_EQ(MessageBoxText(w.driver), *c.reply);
    EXPECT_TRUE(w.windows().IsWindow(im));
  } else {
    EXPECT_EQ(w.driver.TopLevel("#32770", "America Online"), kNoWindow);
    EXPECT_FALSE(w.windows().IsWindow(im));
  }
}

INSTANTIATE_TEST_SUITE_P(
    SimClient, SimClientImTest,
    ::testing::Values(ImCase{3, "Alice", std::nullopt, true},
                      ImCase{25, "Alice", std::nullopt, true},
                      ImCase{3, "Bob", "Bob cannot currently receive Instant Messages.", false},
                      ImCase{25, "Bob", "Bob cannot currently receive Instant Messages.", false},
                      ImCase{3, "Carol", "Carol is not currently signed on.", false},
                      ImCase{3, "Zed", "Zed is not currently signed on.", false}));

TEST(SimClientImSwitchTest, SwitchesOffAndOnWithAnAcknowledgement) {
  for (int generation : {3, 25}) {
    ClientWorld w{ClientTestScenario(generation)};
    // As the robot does it: the window is closed right after the click.
    w.driver.Close(SendIm(w.driver, generation, "$im_off", " Zorv Server"));
    ASSERT_NE(w.driver.WaitForTopLevel("#32770", "america Online"), kNoWindow);
    EXPECT_FALSE(w.service().operator_ims_on());
    EXPECT_EQ(MessageBoxText(w.driver), "You are now ignoring Instant Messages.");
    w.driver.Close(w.driver.TopLevel("#32770", "America Online"));

    w.driver.Close(SendIm(w.driver, generation, "$im_on", " Zorv Server"));
    ASSERT_NE(w.driver.WaitForTopLevel("#32770", "America Online"), kNoWindow);
    EXPECT_TRUE(w.service().operator_ims_on());
    EXPECT_EQ(MessageBoxText(w.driver), "You are now accepting Instant Messages.");
    const auto recorded = w.recorder().OfType("im");
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0]["to"], "$im_off");
    EXPECT_EQ(recorded[0]["text"], " Zorv Server");
    EXPECT_EQ(recorded[1]["to"], "$im_on");
  }
}

TEST(SimClientImSwitchTest, AnOpenImWindowIsReusedByTheMenuCommand) {
  ClientWorld w{ClientTestScenario()};
  w.driver.RunMenu("Mem&bers", "Send an Instant Message");
  const Hwnd im = w.driver.WaitForChild("Send Instant Message");
  w.driver.RunMenu("Mem&bers", "Send an Instant Message");
  w.driver.Settle();
  const Hwnd mdi = w.driver.Parent(im);
  int count = 0;
  for (Hwnd c = w.windows().GetWindow(mdi, kGwChild); c; c = w.driver.Next(c)) {
    if (w.driver.Text(c) == "Send Instant Message") ++count;
  }
  EXPECT_EQ(count, 1);
}

}  // namespace
}  // namespace zorv::sim::testing
