#include "sim/sim_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/settings.h"
#include "sim/client/chat_room_window.h"

namespace zorv::sim {
namespace {

Scenario Load(const std::string& text) {
  ScenarioLoadResult result = LoadScenarioText(text, "test.toml");
  EXPECT_FALSE(result.error.has_value()) << (result.error ? result.error->ToString() : "");
  return result.scenario.value_or(Scenario{});
}

constexpr const char* kScenario = R"(
[run]
seed = 3
duration = 60

[client]
generation = 25
screen_name = "ZorvBot"
latency = [0.05, 0.4]

[[mail]]
subject = "Elvis - live 1977"

[[member]]
name = "Alice"

[[member]]
name = "Bob"
in_room = false

[[event]]
at = 1.0
who = "Alice"
say = "!ZorvBot send 0"

[[event]]
at = 2.0
join = "Bob"

[[event]]
at = 3.0
click = "Server.Picture16"

[[event]]
at = 4.0
mail = { subject = "Late arrival", box = "both" }

[[event]]
at = 5.0
menu = "itemIM"
)";

class SimWorldTest : public ::testing::Test {
 protected:
  std::string MemberAt(SimWorld& world, int position) {
    std::string buffer(64, ' ');
    world.client_library().AOLGetList(position, buffer.data(), buffer.size());
    const auto nul = buffer.find('\0');
    return nul == std::string::npos ? std::string() : buffer.substr(0, nul);
  }
  Hwnd Frame(SimWorld& world) { return world.window_system().FindWindow("AOL Frame25", {}); }

  Settings settings_;
  EventLoop loop_{ClockKind::kVirtual, settings_};
};

TEST_F(SimWorldTest, BuildsTheClientAsTheScenarioSays) {
  SimWorld world(Load(kScenario), loop_);
  EXPECT_NE(Frame(world), kNoWindow);
  EXPECT_TRUE(world.client().signed_on());
  EXPECT_EQ(world.client().generation(), 25);
  EXPECT_EQ(world.service().operator_room(), "Lobby 12");
  EXPECT_EQ(MemberAt(world, 0), "Alice");
  EXPECT_EQ(MemberAt(world, 1), "ZorvBot");
  EXPECT_EQ(MemberAt(world, 2), "");
}

TEST_F(SimWorldTest, NoClientTableMeansNoClient) {
  Scenario scenario = Load(kScenario);
  scenario.client.reset();
  SimWorld world(scenario, loop_);
  EXPECT_EQ(Frame(world), kNoWindow);
  EXPECT_EQ(MemberAt(world, 0), "");
  world.RunClientEvent("start");
  EXPECT_NE(Frame(world), kNoWindow);
  EXPECT_FALSE(world.client().signed_on());
}

TEST_F(SimWorldTest, RunningButNotSignedOn) {
  Scenario scenario = Load(kScenario);
  scenario.client->screen_name.clear();
  SimWorld world(scenario, loop_);
  EXPECT_NE(Frame(world), kNoWindow);
  EXPECT_FALSE(world.client().signed_on());
  EXPECT_EQ(world.client().room(), nullptr);
  world.RunClientEvent("sign-on");
  EXPECT_EQ(world.service().screen_name(), SimWorld::kDefaultScreenName);
}

TEST_F(SimWorldTest, TimelineHappensAtItsTimes) {
  SimWorld world(Load(kScenario), loop_);
  std::vector<std::pair<double, std::string>> operator_events;
  world.set_operator_handler(
      [&](const ScenarioEvent& e) { operator_events.emplace_back(loop_.NowSeconds(), e.target); });
  loop_.RunFor(Seconds(10));

  const auto lines = world.recorder().OfType("room");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(lines[0]["t"].get<double>(), 1.0);
  EXPECT_EQ(world.client().room()->transcript(),
            std::vector<std::string>{"\r\nAlice:\t!ZorvBot send 0"});
  EXPECT_EQ(MemberAt(world, 2), "Bob");
  EXPECT_EQ(world.service().MailsIn(MailBox::kNew).size(), 1u);
  EXPECT_EQ(world.service().mails().back().subject, "Late arrival");
  EXPECT_EQ(operator_events, (std::vector<std::pair<double, std::string>>{{3.0, "Server.Picture16"},
                                                                          {5.0, "itemIM"}}));
}

TEST_F(SimWorldTest, WithoutHistoryTheTimelineRunsAndNothingIsKept) {
  SimWorld world(Load(kScenario), loop_);
  world.KeepHistory(false);
  std::vector<std::string> shown;
  world.recorder().set_on_record([&](const EventRecorder::Record& r) {
    shown.push_back(r.event["type"].get<std::string>());
  });
  world.set_operator_handler([](const ScenarioEvent&) {});
  loop_.RunFor(Seconds(10));

  EXPECT_EQ(shown, std::vector<std::string>{"room"});
  EXPECT_TRUE(world.recorder().records().empty());
  EXPECT_TRUE(world.service().room_lines().empty());
  EXPECT_TRUE(world.client().room()->transcript().empty());
  EXPECT_EQ(MemberAt(world, 2), "Bob");
}

TEST_F(SimWorldTest, OperatorEventsWaitForAHandlerAndKeepTheirOrder) {
  SimWorld world(Load(kScenario), loop_);
  loop_.RunFor(Seconds(10));
  std::vector<std::string> targets;
  world.set_operator_handler([&](const ScenarioEvent& e) { targets.push_back(e.target); });
  loop_.RunFor(Seconds(0.01));
  EXPECT_EQ(targets, (std::vector<std::string>{"Server.Picture16", "itemIM"}));
}

TEST_F(SimWorldTest, ClientEvents) {
  SimWorld world(Load(kScenario), loop_);
  SimWindowSystem& windows = world.window_system();
  world.RunClientEvent("close-room");
  EXPECT_EQ(world.client().room(), nullptr);
  EXPECT_EQ(world.service().operator_room(), std::nullopt);
  world.RunClientEvent("open-room");
  EXPECT_NE(world.client().room(), nullptr);
  world.RunClientEvent("sign-off");
  EXPECT_FALSE(world.client().signed_on());
  EXPECT_EQ(windows.Children(world.client().mdi_client()).size(), 0u);
  world.RunClientEvent("sign-on");
  EXPECT_TRUE(world.client().signed_on());
  EXPECT_EQ(world.client().room(), nullptr);  // signing on shows only the welcome window
  world.RunClientEvent("quit");
  EXPECT_EQ(Frame(world), kNoWindow);
  EXPECT_EQ(windows.window_count(), 0u);
  EXPECT_FALSE(world.client().signed_on());
  world.RunClientEvent("start");
  EXPECT_NE(Frame(world), kNoWindow);
  EXPECT_FALSE(world.client().signed_on());
}

TEST_F(SimWorldTest, QuitDropsWhatTheClientWasStillDoing) {
  SimWorld world(Load(kScenario), loop_);
  SimWindowSystem& windows = world.window_system();
  const Hwnd frame = Frame(world);
  const Hmenu bar = windows.GetMenu(frame);
  const Hmenu members = windows.GetSubMenu(bar, 4);
  windows.SendMessage(frame, kWmCommand, windows.GetMenuItemID(members, 0), 0);  // IM window
  world.RunClientEvent("quit");
  loop_.RunFor(Seconds(2));
  EXPECT_EQ(windows.window_count(), 0u);
}

// A long, busy timeline in virtual time; it must take a small fraction of a second.
TEST_F(SimWorldTest, NineHundredSecondsOfChat) {
  Scenario scenario = Load(kScenario);
  scenario.duration = 900;
  for (int i = 0; i < 900; ++i) {
    ScenarioEvent say;
    say.at = i + 0.5;
    say.kind = ScenarioEvent::Kind::kSay;
    say.who = i % 2 ? "Alice" : "Bob";
    say.text = "line " + std::to_string(i);
    scenario.events.push_back(say);
  }
  SimWorld world(scenario, loop_);
  loop_.RunFor(Seconds(900));
  EXPECT_EQ(world.service().room_lines().size(), 901u);
  EXPECT_EQ(world.client().room()->transcript().size(), 901u);
}

}  // namespace
}  // namespace zorv::sim
