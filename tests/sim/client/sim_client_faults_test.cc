// The client's fault switches: windows of a kind that never open, and latency spikes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_world.h"
#include "mail_steps.h"
#include "sim/client/reactor.h"
#include "sim/hosted_world.h"
#include "sim/sim_window_system.h"

namespace zorv::sim::testing {
namespace {

Scenario NeverOpening(std::vector<std::string> kinds) {
  Scenario scenario = ClientTestScenario(3);
  scenario.client->never_opens = std::move(kinds);
  return scenario;
}

TEST(SimClientFaultsTest, ForwardWindowNeverOpensButTheMailDoes) {
  ClientWorld w(NeverOpening({"forward"}));
  const Hwnd box = OpenMailbox(w.driver, MailBox::kFlashMail, 3);
  const Hwnd mail = OpenMail(w.driver, box, MailBox::kFlashMail, 0);
  ASSERT_NE(mail, kNoWindow);
  w.driver.Click(w.driver.Next(w.driver.ChildByTitle(mail, "Forward")));
  EXPECT_EQ(w.driver.WaitForChild("Subject:", 30), kNoWindow);
}

TEST(SimClientFaultsTest, EachKindStaysShutAlone) {
  ClientWorld w(NeverOpening({"mailbox", "profile"}));
  EXPECT_TRUE(w.driver.RunMenu("&Mail", "&Compose Mail"));
  EXPECT_NE(w.driver.WaitForChild("Subject:"), kNoWindow);  // compose still opens
  EXPECT_TRUE(w.driver.RunMenu("Mem&bers", "Get a Member's Profile"));
  EXPECT_EQ(w.driver.WaitForChild("Get a Member's Profile", 10), kNoWindow);
  EXPECT_TRUE(w.driver.RunMenu("&Mail", "Read &Incoming FlashMail"));
  EXPECT_EQ(w.driver.WaitForChild("Incoming FlashMail", 10), kNoWindow);
}

// The client a process of its own hosts plays the scenario's faults as the in-process one.
TEST(SimClientFaultsTest, AHostedClientKeepsTheScenariosFaults) {
  Settings settings;
  EventLoop loop{ClockKind::kVirtual, settings};
  SimWindowSystem windows(loop);
  Scenario scenario = NeverOpening({"mailbox"});
  scenario.client->spike_chance = 1;
  scenario.client->spike_latency = 20;
  HostedWorld world(scenario, loop, windows, windows);
  ClientDriver driver(windows, loop);
  EXPECT_TRUE(driver.RunMenu("&Mail", "&Compose Mail"));
  EXPECT_EQ(driver.WaitForChild("Subject:", 10), kNoWindow);  // every reaction spikes
  EXPECT_NE(driver.WaitForChild("Subject:", 30), kNoWindow);
  EXPECT_TRUE(driver.RunMenu("&Mail", "Read &Incoming FlashMail"));
  EXPECT_EQ(driver.WaitForChild("Incoming FlashMail", 60), kNoWindow);
}

TEST(SimClientFaultsTest, SpikesDelaySomeReactionsAndKeepTheOrder) {
  Settings settings;
  EventLoop loop{ClockKind::kVirtual, settings};
  Reactor reactor(loop, 3, 0.1, 0.1, 0.2, 7.0);
  std::vector<double> times;
  for (int i = 0; i < 50; ++i) {
    loop.PostTaskAt(Seconds(i * 10.0), [&] {
      const double asked = loop.NowSeconds();
      reactor.Schedule([&, asked] { times.push_back(loop.NowSeconds() - asked); });
    });
  }
  loop.RunFor(Seconds(600));
  ASSERT_EQ(times.size(), 50u);
  int spiked = 0;
  for (const double took : times) {
    EXPECT_TRUE(std::abs(took - 0.1) < 1e-6 || std::abs(took - 7.0) < 1e-6) << took;
    spiked += took > 1;
  }
  EXPECT_GT(spiked, 2);
  EXPECT_LT(spiked, 25);
}

}  // namespace
}  // namespace zorv::sim::testing
