#include "server/start_stop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "engine_fixture.h"
#include "server/mail_list_builder.h"

namespace zorv {
namespace {

using Entries = std::vector<std::string>;
using StartStopTest = EngineTest;

std::vector<std::string> ImRecipients(const std::vector<nlohmann::json>& ims) {
  std::vector<std::string> to;
  for (const auto& im : ims) to.push_back(im["to"].get<std::string>());
  return to;
}

// What a start has done before its checks, whether or not it got further.
void ExpectStartPreamble(Robot& robot, const HeadlessFrontEnd& front_end) {
  EXPECT_EQ(front_end.sounds().back(), "zorv2.wav");
  EXPECT_TRUE(robot.menu_form.gdhdfhdfh.enabled);
  EXPECT_TRUE(robot.form3.form.visible);
  EXPECT_TRUE(robot.form3.form.topmost);
}

void ExpectStopped(Robot& robot) {
  ServerWindow& s = robot.server;
  EXPECT_EQ(s.Label19.caption, "Start");
  EXPECT_EQ(s.Label11.caption, "0");
  EXPECT_EQ(s.Label14.caption, "1");
  EXPECT_FALSE(s.ServingEnabled);
  EXPECT_FALSE(s.Timer1.enabled());
  EXPECT_FALSE(s.Timer2.enabled());
}

TEST_F(StartStopTest, StartWithoutMailListAsksForMail) {
  Start(DefaultScenario());
  ClickStartStop();
  ExpectStartPreamble(robot(), front_end_);
  ASSERT_EQ(front_end_.message_boxes().size(), 1u);
  EXPECT_EQ(front_end_.message_boxes()[0].title, " Get Mail");
  EXPECT_EQ(front_end_.message_boxes()[0].text, " You need To get Mail before Starting...!!!");
  EXPECT_EQ(front_end_.message_boxes()[0].icon, MessageBoxIcon::kInformation);
  ExpectStopped(robot());
  EXPECT_TRUE(robot().menu_form.itemFlashMail.enabled);
}

TEST_F(StartStopTest, StartWithoutRoomEndsSilentlyAfterSwitchingImsOff) {
  Start("[client]\nscreen_name = \"ZorvBot\"\nin_room = false\nlatency = 0.05\n");
  FillMailList(3);
  robot().menu_form.Notchat.checked = false;
  robot().menu_form.itemIM.checked = true;
  ClickStartStop();
  RunFor(1);
  ExpectStartPreamble(robot(), front_end_);
  EXPECT_TRUE(front_end_.message_boxes().empty());
  ExpectStopped(robot());
  EXPECT_EQ(ImRecipients(Ims()), (Entries{"$im_off"}));
}

TEST_F(StartStopTest, StartWhileSignedOffEndsSilentlyEvenWithoutMailList) {
  Start("[client]\nscreen_name = \"\"\nlatency = 0.05\n");
  ClickStartStop();
  ExpectStartPreamble(robot(), front_end_);
  EXPECT_TRUE(front_end_.message_boxes().empty());
  ExpectStopped(robot());
}

TEST_F(StartStopTest, StartWithoutClientEndsSilently) {
  Start("[run]\nseed = 1\n");
  FillMailList(1);
  ClickStartStop();
  ExpectStartPreamble(robot(), front_end_);
  EXPECT_TRUE(front_end_.message_boxes().empty());
  ExpectStopped(robot());
}

// A start that stops at its checks changes no queue, log or list-recipients record: the
// queues of the run before wait for the start that goes on.
TEST_F(StartStopTest, StartThatFailsItsChecksChangesNoQueue) {
  struct Case {
    const char* why;
    std::string scenario;
    int mails;
  };
  const Case cases[] = {
      {"no mail list", DefaultScenario(), 0},
      {"no room", "[client]\nscreen_name = \"ZorvBot\"\nin_room = false\nlatency = 0.05\n", 3},
      {"signed off", "[client]\nscreen_name = \"\"\nlatency = 0.05\n", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Start(c.scenario);
    FillMailList(c.mails);
    ServerWindow& s = robot().server;
    for (ListBox* list : {&s.List1, &s.List3, &s.List4, &s.List5, &s.List8}) list->AddItem("Alice");
    const std::uint64_t run = engine().run;
    ClickStartStop();
    RunFor(1);
    ExpectStopped(robot());
    for (ListBox* list : {&s.List1, &s.List3, &s.List4, &s.List5, &s.List8}) {
      EXPECT_EQ(list->items(), (Entries{"Alice"})) << list->name();
    }
    EXPECT_EQ(engine().run, run);
    TearDown();
  }
}

TEST_F(StartStopTest, StartSetsTheRunningStateAndClearsTheQueues) {
  Start(DefaultScenario());
  FillMailList(5);
  ServerWindow& s = robot().server;
  for (ListBox* list : {&s.List1, &s.List3, &s.List4, &s.List5, &s.List13}) list->AddItem("old");
  std::ofstream(robot().DataFile("zorv.log")) << "old log";

  ClickStartStop();

  EXPECT_EQ(s.Label19.caption, "Stop");
  EXPECT_EQ(s.Label11.caption, "1");
  EXPECT_EQ(s.Label14.caption, "0");
  EXPECT_TRUE(s.ServingEnabled);
  EXPECT_TRUE(s.Timer1.enabled());
  EXPECT_TRUE(s.Timer2.enabled());
  EXPECT_FALSE(robot().menu_form.itemFlashMail.enabled);
  EXPECT_FALSE(robot().menu_form.itemNewMail.enabled);
  for (ListBox* list : {&s.List1, &s.List3, &s.List4, &s.List5}) {
    EXPECT_EQ(list->ListCount(), 0) << list->name();
  }
  EXPECT_EQ(s.List13.items(), (Entries{"old"}));  // the logs are kept
  EXPECT_EQ(s.Label9.caption, "0 Commands Waiting");
  EXPECT_EQ(s.Label10.caption, "0 Commands Completed");
  EXPECT_FALSE(std::filesystem::exists(robot().DataFile("zorv.log")));
  ExpectStartPreamble(robot(), front_end_);
  EXPECT_TRUE(front_end_.message_boxes().empty());
}

TEST_F(StartStopTest, StopSetsTheStoppedStateAndSaysSo) {
  StartServing();
  const std::size_t mark = Mark();
  ClickStartStop();
  RunFor(0.5);

  ExpectStopped(robot());
  EXPECT_FALSE(robot().form3.form.visible);
  EXPECT_FALSE(robot().menu_form.gdhdfhdfh.enabled);
  EXPECT_TRUE(robot().menu_form.itemFlashMail.enabled);
  EXPECT_TRUE(robot().menu_form.itemNewMail.enabled);
  EXPECT_EQ(RobotLinesSince(mark).size(), 1u);
  EXPECT_TRUE(Ims().empty());
}

TEST_F(StartStopTest, IntakeTakesRequestsOnlyWhileStarted) {
  StartServing();
  Say("Alice", "!zorvbot send 1");
  EXPECT_EQ(robot().server.List3.items(), (Entries{"Alice - SEND 1"}));
  ClickStartStop();
  robot().server.List3.Clear();
  Say("Alice", "!zorvbot send 2");
  EXPECT_EQ(robot().server.List3.ListCount(), 0);
}

TEST_F(StartStopTest, RestartClearsTheQueuesAgainAndAnnouncesAgain) {
  Start(DefaultScenario());
  FillMailList(5);
  const std::size_t before_first = Mark();
  ClickStartStop();
  RunFor(0.5);
  const Entries first_start = RobotLinesSince(before_first);
  ASSERT_EQ(first_start.size(), 4u);
  ClickStartStop();
  ServerWindow& s = robot().server;
  for (ListBox* list : {&s.List1, &s.List3, &s.List4, &s.List5}) list->AddItem("left over");
  RunFor(0.5);
  const std::size_t before_second = Mark();

  ClickStartStop();
  RunFor(0.5);

  for (ListBox* list : {&s.List1, &s.List3, &s.List4, &s.List5}) {
    EXPECT_EQ(list->ListCount(), 0) << list->name();
  }
  EXPECT_TRUE(s.Timer1.enabled());
  EXPECT_EQ(RobotLinesSince(before_second), first_start);
}

// A member served with the list stays marked for good; one whose list was never sent
// (Start clears the queue) gets the mark back and may ask again.
TEST_F(StartStopTest, ListOnceRuleOutlivesStopAndStartOnlyForMembersServed) {
  StartServing();
  Say("Alice", "!zorvbot send list");
  Say("Bob", "!zorvbot send list");
  ListBox& queue = robot().server.List4;
  queue.RemoveItem(0);  // as if Alice's list had gone out
  ClickStartStop();
  ClickStartStop();
  EXPECT_EQ(robot().server.List8.items(), (Entries{"Alice"}));
  Say("ALICE", "!ZorvBot send list");
  Say("BOB", "!ZorvBot send list");
  EXPECT_EQ(queue.items(), (Entries{"BOB"}));
  EXPECT_EQ(robot().server.List8.items(), (Entries{"Alice", "BOB"}));
}

// A pause picked while Start announces itself holds: the timers stay off until Unpause.
TEST_F(StartStopTest, PauseGivenWhileStartAnnouncesItselfHolds) {
  Start(DefaultScenario());
  FillMailList(5);
  loop_.PostTask(Seconds(0.01), [&] { Menu("ipause"); });
  ClickStartStop();
  ServerWindow& s = robot().server;
  EXPECT_EQ(s.Label19.caption, "Stop");
  EXPECT_EQ(s.Label20.caption, "  Un");
  EXPECT_TRUE(s.ServingEnabled);
  EXPECT_FALSE(s.Timer1.enabled());
  EXPECT_FALSE(s.Timer2.enabled());
  Menu("ipause");
  EXPECT_TRUE(s.Timer1.enabled());
  EXPECT_TRUE(s.Timer2.enabled());
}

TEST_F(StartStopTest, ChatHookIsAttachedOnlyOnce) {
  StartServing();
  ClickStartStop();
  ClickStartStop();
  ASSERT_EQ(robot().server.Label19.caption, "Stop");
  robot().flags.ChatWindowOpen = true;
  robot().chat.Text1.text.clear();
  Say("Bob", "hi");
  EXPECT_EQ(robot().chat.Text1.text, "\r\nBob:\thi");
}

TEST_F(StartStopTest, PauseThenStopThenStart) {
  StartServing();
  ServerWindow& s = robot().server;
  robot().server.Label20.caption = "Pause";  // as after a resume from the menu
  Click("Server.Picture27");
  EXPECT_EQ(s.Label20.caption, "  Un");
  EXPECT_FALSE(s.Timer1.enabled());
  EXPECT_FALSE(s.Timer2.enabled());
  EXPECT_TRUE(s.ServingEnabled);

  Say("Alice", "!zorvbot send 2");  // still taken in while paused
  ClickStartStop();
  ExpectStopped(robot());
  EXPECT_EQ(s.Label20.caption, "Pause");
  EXPECT_EQ(s.List3.items(), (Entries{"Alice - SEND 2"}));  // kept until the next start

  ClickStartStop();
  EXPECT_TRUE(s.Timer1.enabled());
  EXPECT_TRUE(s.Timer2.enabled());
  EXPECT_EQ(s.List3.ListCount(), 0);
}

TEST_F(StartStopTest, UnpauseRestartsTheTimers) {
  StartServing();
  ServerWindow& s = robot().server;
  s.Label20.caption = "Pause";
  Click("Server.Picture27");
  Click("Server.Picture27");
  EXPECT_EQ(s.Label20.caption, "Pause");
  EXPECT_TRUE(s.Timer1.enabled());
  EXPECT_TRUE(s.Timer2.enabled());
}

TEST_F(StartStopTest, PauseBeforeAnyMenuPauseDoesNothing) {
  StartServing();
  RunFor(0.5);
  const std::size_t mark = Mark();
  Click("Server.Picture27");
  RunFor(0.5);
  EXPECT_EQ(robot().server.Label20.caption, "Label20");
  EXPECT_TRUE(robot().server.Timer1.enabled());
  EXPECT_TRUE(RobotLinesSince(mark).empty());
}

TEST_F(StartStopTest, PauseWhileStoppedSaysStartFirst) {
  Start(DefaultScenario());
  robot().server.Label20.caption = "Pause";
  Click("Server.Picture27");
  ASSERT_EQ(front_end_.message_boxes().size(), 1u);
  EXPECT_EQ(front_end_.message_boxes()[0].title, "Start the server");
  EXPECT_EQ(front_end_.message_boxes()[0].text,
            " How the fuck you gonna Pause the server when you didnt start it?");
  EXPECT_EQ(robot().server.Label20.caption, "Pause");
  EXPECT_FALSE(robot().server.Timer1.enabled());
}

TEST_F(StartStopTest, InstantMessageModeSwitchesImsOffAtStartAndOnAtStop) {
  Start(DefaultScenario());
  FillMailList(5);
  robot().menu_form.Notchat.checked = false;
  robot().menu_form.itemIM.checked = true;
  ClickStartStop();
  ASSERT_EQ(robot().server.Label19.caption, "Stop");
  ClickStartStop();
  RunFor(1);
  EXPECT_EQ(ImRecipients(Ims()), (Entries{"$im_off", "$im_on"}));
  EXPECT_TRUE(world().service().operator_ims_on());
}

// A Stop clicked while a member's "N was sent" message is under way, at several moments of
// it: both go out, the message first, and the robot's own instant messages end up on.
class StopDuringAnInstantMessageTest : public EngineTest,
                                       public ::testing::WithParamInterface<double> {
 protected:
  std::function<void()> watch_;
};

TEST_P(StopDuringAnInstantMessageTest, SendsBothOneAfterTheOther) {
  std::string scenario = DefaultScenario();
  scenario.replace(scenario.find("latency = 0.05"), 14, "latency = 0.1");
  Start(scenario);
  BuildMailList(engine());
  robot().menu_form.Notchat.checked = false;
  robot().menu_form.itemIM.checked = true;
  ClickStartStop();
  RunFor(3);
  watch_ = [this] {
    if (!desk().instant_message_step.held()) {
      loop_.PostTask(Seconds(0.01), watch_);
      return;
    }
    loop_.PostTask(Seconds(GetParam()), [this] { ClickStartStop(); });
  };
  loop_.PostTask(Duration::zero(), watch_);
  Say("Alice", "!zorvbot send 0");
  RunFor(60);

  EXPECT_EQ(ImRecipients(Ims()), (Entries{"$im_off", "Alice", "$im_on"}));
  EXPECT_TRUE(world().service().operator_ims_on());
  EXPECT_TRUE(front_end_.notes().empty()) << front_end_.notes()[0];
  ExpectStopped(robot());
}

INSTANTIATE_TEST_SUITE_P(Moments, StopDuringAnInstantMessageTest,
                         ::testing::Values(0.05, 0.15, 0.25, 0.5));

TEST_F(StartStopTest, ServeChatMinimisesTheMainWindowAndOpensTheConsole) {
  Start(DefaultScenario());
  FillMailList(5);
  robot().menu_form.itemMChat.checked = true;
  ClickStartStop();
  EXPECT_EQ(robot().server.form.window_state, WindowState::kMinimized);
  EXPECT_TRUE(robot().chat.form.visible);
  EXPECT_TRUE(robot().flags.ChatWindowOpen);
  EXPECT_EQ(robot().server.Label19.caption, "Stop");
}

TEST_F(StartStopTest, StopDuringTheStartAnnouncementLeavesTheServerStopped) {
  Start(DefaultScenario());
  FillMailList(5);
  // The operator's second click lands while the start is still being announced.
  loop_.PostTask(Seconds(0.01), [this] { ClickStartStop(); });
  ClickStartStop();
  RunFor(1);
  ExpectStopped(robot());
}

// A start that waits long for the client (its Send Instant Message window never opens)
// while the operator starts, takes a request and stops again is void: it neither
// announces the server nor serves after that stop. The request stays queued.
TEST_F(StartStopTest, AStartThatWaitedIsVoidAfterALaterStop) {
  std::string scenario = DefaultScenario();
  scenario.insert(scenario.find("[[member]]"), "never_opens = [\"im\"]\n");
  Start(scenario);
  BuildMailList(engine());
  MenuForm& menu = robot().menu_form;
  ServerWindow& s = robot().server;
  menu.Notchat.checked = true;
  menu.itemIM.checked = true;
  loop_.PostTask(Seconds(1), [&] {
    menu.itemIM.checked = false;
    ClickStartStop();  // a start of its own, without the instant-message switch
    Say("Alice", "!zorvbot send 1");
    ClickStartStop();  // and a stop
  });
  ClickStartStop();  // waits for the Send Instant Message window
  RunFor(60);
  ExpectStopped(robot());
  // One start announced, then the stop, and nothing after it.
  const std::vector<std::string> lines = RobotLines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) {
                            return line.find("lists go out every") != std::string::npos;
                          }),
            1);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("stopped"), std::string::npos) << lines.back();
  EXPECT_TRUE(Mails().empty());
  EXPECT_EQ(s.List3.items(), (Entries{"Alice - SEND 1"}));
}

// A pause picked while Stop announces itself ends with the stop: the next start serves.
TEST_F(StartStopTest, PauseGivenWhileStopAnnouncesItselfEndsWithTheStop) {
  Start(DefaultScenario());
  BuildMailList(engine());
  ClickStartStop();
  ServerWindow& s = robot().server;
  ASSERT_EQ(s.Label19.caption, "Stop");
  loop_.PostTask(Seconds(0.01), [&] { Menu("ipause"); });
  ClickStartStop();
  RunFor(1);
  ExpectStopped(robot());
  EXPECT_EQ(s.Label20.caption, "Pause");

  ClickStartStop();
  EXPECT_EQ(s.Label19.caption, "Stop");
  EXPECT_TRUE(s.Timer1.enabled());
  EXPECT_TRUE(s.Timer2.enabled());
  Say("Alice", "!zorvbot send 1");
  RunFor(60);
  ASSERT_EQ(Mails().size(), 1u);
  EXPECT_EQ(Mails()[0]["to"][0], "Alice");
}

// A member's place in line, held while a slow client keeps the serving tick at work, is
// not told once a Stop and a Start have emptied the queues it counted.
TEST_F(StartStopTest, AnswersOfARunThatEndedAreDropped) {
  std::string scenario = DefaultScenario();
  scenario.replace(scenario.find("latency = 0.05"), 14, "latency = 0.5");
  Start(scenario);
  BuildMailList(engine());
  robot().menu_form.Notchat.checked = false;
  robot().menu_form.itemIM.checked = true;
  robot().engine.extras.position_feedback = true;
  ClickStartStop();
  ASSERT_EQ(robot().server.Label19.caption, "Stop");
  bool restarted = false;
  std::function<void()> watch = [&] {
    if (!robot().engine.serving_tick.held()) {
      loop_.PostTask(Seconds(0.01), watch);
      return;
    }
    Say("Bob", "!zorvbot send 1");
    ClickStartStop();
    ClickStartStop();
    restarted = robot().server.Label19.caption == "Stop";
  };
  Say("Alice", "!zorvbot send 0");
  loop_.PostTask(Duration::zero(), watch);
  RunFor(120);

  ASSERT_TRUE(restarted);
  for (const nlohmann::json& im : Ims()) EXPECT_NE(im["to"], "Bob") << im["text"];
}

}  // namespace
}  // namespace zorv
