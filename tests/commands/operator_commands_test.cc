#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "client/client_menus.h"
#include "client/window_locator.h"
#include "client/window_search.h"
#include "server/menu_form.h"
#include "robot/robot.h"
#include "robot/robot_fixture.h"

namespace zorv {
namespace {

using OperatorCommandsTest = RobotTest;

constexpr const char* kTimingItems[] = {"jhgdgff", "min1", "min2", "min3", "min4", "min5"};

std::vector<bool> TimingChecks(Robot& robot) {
  std::vector<bool> checks;
  for (MenuItem* item : robot.menu_form.timing_items) checks.push_back(item->checked);
  return checks;
}

// The captions are what the engine and the commands compare, blank for blank.
TEST(MenuFormTest, MenuTreeInOrder) {
  struct Entry {
    int depth;
    const char* name;
    const char* caption;
  };
  const Entry expected[] = {
      {0, "menuMail", "Blah"},
      {1, "gdhdfhdfh", "Rest Server"},
      {1, "gjkljk", "-"},
      {1, "hhhhhhh", "&Lists"},
      {2, "jhgdgff", "Send List as Asked"},
      {2, "ghdfhf", "-"},
      {2, "min1", "Go out in 1min.."},
      {2, "min2", "Go out in 2min.."},
      {2, "min3", "Go out in 3min.."},
      {2, "min4", "Go out in 4min.."},
      {2, "min5", "Go out in 5min.."},
      {1, "fgsfg", "&Mail"},
      {2, "itemFlashMail", "FlashMail"},
      {2, "itemNewMail", "New Mail"},
      {1, "hdjghjdghjdghm", "-"},
      {1, "fgsdfgsfhsd", "Custom"},
      {1, "dhjhjdghjjg", "-"},
      {1, "fdsgsfhdfgh", "&Chat"},
      {2, "itemMChat", "Serve Chat "},
      {2, "Notchat", "Notify Chat"},
      {2, "itemIM", "IM"},
      {1, "mnuExtras", "Extras"},
      {2, "itemFairQueue", "Fair Queue"},
      {2, "itemMemberCap", "Member Cap of 3"},
      {2, "itemQueueStatus", "Queue Status"},
      {2, "itemSelfRemoval", "Self Removal"},
      {2, "itemPosition", "Tell the Place in Line"},
      {2, "itemFlood", "Flood Ignore (6 in 10 s for 300 s)"},
      {1, "fdgbsfdg", "-"},
      {1, "Ignor", "Ignorer"},
      {1, "sdfhfg", "&Online"},
      {2, "wwwww", "Kill wait"},
      {2, "gjsdhfs", "ims-on"},
      {2, "gsdfgsdfg", "ims-off"},
      {2, "shsfghsfgh", "Roombuster"},
      {1, "iAdvertise", "Advertise"},
      {1, "sdfhdf", "Help"},
      {1, "fdgdsfgsdfgsdfg", "-"},
      {1, "fdgsdfgdsfg", "Minimize"},
      {1, "gddfhdfhdfg", "Exit"},
      {0, "mnupause", "&Blahblah"},
      {1, "ipause", "Pause"},
  };
  MenuForm menu;
  std::vector<std::string> seen;
  const std::function<void(const MenuItem&, int)> walk = [&](const MenuItem& item, int depth) {
    seen.push_back(std::to_string(depth) + " " + item.name() + " \"" + item.caption + "\"");
    for (const auto& child : item.items()) walk(*child, depth + 1);
  };
  for (const auto& top : menu.form.menus()) walk(*top, 0);
  std::vector<std::string> wanted;
  for (const Entry& e : expected) {
    wanted.push_back(std::to_string(e.depth) + " " + e.name + " \"" + e.caption + "\"");
  }
  EXPECT_EQ(seen, wanted);
  EXPECT_EQ(menu.form.caption, "Zorv Server");
  EXPECT_FALSE(menu.form.visible);
  EXPECT_EQ(menu.form.height, 0);
  EXPECT_FALSE(menu.Ignor.enabled);
}

TEST_F(OperatorCommandsTest, EachTimingItemSetsTheCountdownAndIsTheOnlyOneChecked) {
  Start(DefaultScenario());
  // From every other item to every item, so no stale check mark survives.
  for (int from = 0; from < 6; ++from) {
    for (int to = 0; to < 6; ++to) {
      Menu(kTimingItems[from]);
      Menu(kTimingItems[to]);
      std::vector<bool> expected(6, false);
      expected[to] = true;
      EXPECT_EQ(TimingChecks(robot()), expected) << kTimingItems[from] << " -> " << kTimingItems[to];
      EXPECT_EQ(robot().server.Label25.caption, std::to_string(to)) << kTimingItems[to];
    }
  }
}

TEST_F(OperatorCommandsTest, ExtrasItemsSwitchTheirExtraAndItsCheckMark) {
  Start(DefaultScenario());
  const RobotExtras& x = robot().engine.extras;
  MenuForm& m = robot().menu_form;
  EXPECT_FALSE(x.any());
  Menu("Fair Queue");
  Menu("Member Cap of 3");
  Menu("Queue Status");
  Menu("Self Removal");
  Menu("Tell the Place in Line");
  Menu("Flood Ignore (6 in 10 s for 300 s)");
  EXPECT_TRUE(x.fair_queue && x.queue_status && x.self_removal && x.position_feedback);
  EXPECT_EQ(x.member_cap, 3);
  EXPECT_EQ(x.flood_lines, 6);
  EXPECT_EQ(x.flood_seconds, 10);
  EXPECT_EQ(x.flood_cooldown, 300);
  for (MenuItem* item : {&m.itemFairQueue, &m.itemMemberCap, &m.itemQueueStatus, &m.itemSelfRemoval,
                         &m.itemPosition, &m.itemFlood}) {
    EXPECT_TRUE(item->checked) << item->name();
  }
  Menu("Member Cap of 3");
  Menu("Fair Queue");
  EXPECT_FALSE(x.fair_queue);
  EXPECT_EQ(x.member_cap, 0);
  EXPECT_FALSE(m.itemFairQueue.checked || m.itemMemberCap.checked);
  EXPECT_TRUE(m.itemQueueStatus.checked);
  Menu("Flood Ignore (6 in 10 s for 300 s)");
  EXPECT_FALSE(x.flood_ignore_on() || m.itemFlood.checked);
}

TEST_F(OperatorCommandsTest, ThreeMinutesThenAsAsked) {
  Start(DefaultScenario());
  Menu("Go out in 3min..");
  EXPECT_EQ(robot().server.Label25.caption, "3");
  EXPECT_EQ(TimingChecks(robot()), (std::vector<bool>{false, false, false, true, false, false}));
  Menu("Send List as Asked");
  EXPECT_EQ(robot().server.Label25.caption, "0");
  EXPECT_EQ(TimingChecks(robot()), (std::vector<bool>{true, false, false, false, false, false}));
}

TEST_F(OperatorCommandsTest, MailSourceItemsAreExclusive) {
  Start(DefaultScenario());
  MenuForm& m = robot().menu_form;
  Menu("itemNewMail");
  EXPECT_TRUE(m.itemNewMail.checked);
  EXPECT_FALSE(m.itemFlashMail.checked);
  Menu("itemNewMail");
  EXPECT_TRUE(m.itemNewMail.checked);
  Menu("itemFlashMail");
  EXPECT_TRUE(m.itemFlashMail.checked);
  EXPECT_FALSE(m.itemNewMail.checked);
}

TEST_F(OperatorCommandsTest, NotificationModes) {
  Start(DefaultScenario());
  MenuForm& m = robot().menu_form;
  Menu("itemIM");
  Menu("itemIM");  // a second click leaves it checked
  EXPECT_TRUE(m.itemIM.checked);
  EXPECT_FALSE(m.Notchat.checked);
  Menu("Notchat");
  EXPECT_TRUE(m.Notchat.checked);
  EXPECT_FALSE(m.itemIM.checked);
  Menu("Notchat");  // silent: neither
  EXPECT_FALSE(m.Notchat.checked);
  EXPECT_FALSE(m.itemIM.checked);
  Menu("itemIM");
  Menu("Notchat");  // from IM, Notify Chat takes over
  EXPECT_TRUE(m.Notchat.checked);
  EXPECT_FALSE(m.itemIM.checked);
}

TEST_F(OperatorCommandsTest, ServeChatCaptionAndCheckMarkMoveTogether) {
  Start(DefaultScenario());
  MenuItem& item = robot().menu_form.itemMChat;
  ASSERT_EQ(item.caption, "Serve Chat ");
  for (int click = 1; click <= 4; ++click) {
    Menu("itemMChat");
    const bool on = click % 2 == 1;
    EXPECT_EQ(item.caption, on ? "Serve Chat    " : "Serve Chat ") << click;
    EXPECT_EQ(item.checked, on) << click;
  }
  item.caption = "Serve Chat";  // neither caption: the command leaves it be
  Menu("itemMChat");
  EXPECT_EQ(item.caption, "Serve Chat");
  EXPECT_FALSE(item.checked);
}

TEST_F(OperatorCommandsTest, RestServerDropsOnlyTheHeadOfTheSendQueue) {
  Start(DefaultScenario());
  ListBox& queue = robot().server.List3;
  robot().menu_form.gdhdfhdfh.enabled = true;  // as Start leaves it
  queue.AddItem("alice - SEND 1");
  queue.AddItem("bob - SEND 2");
  Menu("gdhdfhdfh");
  EXPECT_EQ(queue.items(), std::vector<std::string>{"bob - SEND 2"});
  Menu("gdhdfhdfh");
  Menu("gdhdfhdfh");  // empty: nothing
  EXPECT_EQ(queue.ListCount(), 0);
}

TEST_F(OperatorCommandsTest, MinimizeMinimisesTheMainWindow) {
  Start(DefaultScenario());
  Menu("fdgsdfgdsfg");
  EXPECT_EQ(robot().server.form.window_state, WindowState::kMinimized);
}

TEST_F(OperatorCommandsTest, AdvertiseSaysThreeLinesWithTheRequestCount) {
  Start(DefaultScenario());
  RunFor(1);  // the load step's own lines come back first
  for (int served : {0, 2}) {
    robot().server.List13.Clear();
    for (int i = 0; i < served; ++i) robot().server.List13.AddItem("member " + std::to_string(i));
    const std::size_t before = RobotLines().size();
    Menu("iAdvertise");
    RunFor(1);
    const std::vector<std::string> lines = RobotLines();
    ASSERT_EQ(lines.size(), before + 3);
    EXPECT_EQ(lines[before], "\u00A0\u00A0     •§• òrmvàlè fìnàl sèrvèr •§•");
    EXPECT_EQ(lines[before + 1], "\u00A0\u00A0   •§• còdèd by dòvrìn -n- jàlò  •§•");
    EXPECT_EQ(lines[before + 2], "\u00A0\u00A0\u00A0\u00A0\u00A0\u00A0\u00A0•§• has server •" +
                                     std::to_string(served) + "• people •§• ");
  }
}

TEST_F(OperatorCommandsTest, HelpShowsItsTextInAnInformationBox) {
  Start(DefaultScenario());
  Menu("sdfhdf");
  ASSERT_EQ(front_end_.message_boxes().size(), 1u);
  const auto& box = front_end_.message_boxes().back();
  EXPECT_EQ(box.title, "Zorv Server");
  EXPECT_EQ(box.icon, MessageBoxIcon::kInformation);
  EXPECT_EQ(box.text.size(), 418u);
  EXPECT_EQ(box.text.rfind("Ok This is Whats Up...If the Server Just happens To Stop", 0), 0u);
  EXPECT_NE(box.text.find("both im and Chat are unChecked.!!Mail List Get Sent out every 1 min.!"),
            std::string::npos);
  EXPECT_TRUE(box.text.ends_with("By Jalo" + std::string(20, ' ') + "-Jalo-"));
}

TEST_F(OperatorCommandsTest, ImsOffAndOnSwitchTheRobotsInstantMessages) {
  Start(DefaultScenario());
  Menu("ims-off");
  Menu("ims-on");
  RunFor(1);
  const auto ims = Ims();
  ASSERT_EQ(ims.size(), 2u);
  EXPECT_EQ(ims[0]["to"], "$im_off");
  EXPECT_EQ(ims[1]["to"], "$im_on");
  for (const auto& im : ims) EXPECT_EQ(im["text"], " Zorv Server");
  EXPECT_EQ(desk().windows.FindWindow("#32770", "America Online"), kNoWindow);
}

TEST_F(OperatorCommandsTest, KillWaitOpensTheAboutBoxAndClosesIt) {
  Start(DefaultScenario());
  Menu("Kill wait");
  EXPECT_TRUE(front_end_.notes().empty());  // the About box came and was found
  EXPECT_EQ(desk().windows.FindWindow("_AOL_Modal", std::nullopt), kNoWindow);
  EXPECT_TRUE(front_end_.message_boxes().empty());
}

TEST_F(OperatorCommandsTest, KillWaitWithoutAClientShowsTheStopBox) {
  Start("", /*load=*/false);
  Menu("wwwww");
  ASSERT_EQ(front_end_.message_boxes().size(), 1u);
  const auto& box = front_end_.message_boxes().back();
  EXPECT_EQ(box.title, "zorv-server");
  EXPECT_EQ(box.text, "please be on aol and signed on first..");
  EXPECT_EQ(box.icon, MessageBoxIcon::kStop);
  EXPECT_TRUE(front_end_.notes().empty());
}

TEST_F(OperatorCommandsTest, PauseWhileStoppedOnlyShowsTheBox) {
  Start(DefaultScenario());
  ServerWindow& server = robot().server;
  const std::string indicator = server.Label20.caption;
  RunFor(1);
  const std::size_t lines = RobotLines().size();
  Menu("ipause");
  ASSERT_EQ(front_end_.message_boxes().size(), 1u);
  EXPECT_EQ(front_end_.message_boxes()[0].title, "Start the server");
  EXPECT_EQ(front_end_.message_boxes()[0].text,
            " How the fuck you gonna Pause the server when you didnt start it?");
  EXPECT_EQ(front_end_.message_boxes()[0].icon, MessageBoxIcon::kInformation);
  EXPECT_EQ(robot().menu_form.ipause.caption, "Pause");
  EXPECT_EQ(server.Label20.caption, indicator);
  EXPECT_FALSE(server.Timer1.enabled());
  EXPECT_FALSE(server.Timer2.enabled());
  RunFor(1);
  EXPECT_EQ(RobotLines().size(), lines);
}

// The run state as a successful Start leaves it.
void MarkRunning(ServerWindow& server) {
  server.Label19.caption = "Stop";
  server.Label11.caption = "1";
  server.Label14.caption = "0";
  server.Timer1.set_enabled(true);
  server.Timer2.set_enabled(true);
  server.ServingEnabled = true;
}

TEST_F(OperatorCommandsTest, PauseAndUnpauseWhileRunningUseTheCurrentDecoration) {
  Start(DefaultScenario());
  ServerWindow& server = robot().server;
  MarkRunning(server);
  server.Text3.text = "~";
  RunFor(1);
  const std::size_t before = RobotLines().size();

  Menu("Pause");
  EXPECT_EQ(robot().menu_form.ipause.caption, "Unpause");
  EXPECT_EQ(server.Label20.caption, "  Un");
  EXPECT_FALSE(server.Timer1.enabled());
  EXPECT_FALSE(server.Timer2.enabled());
  RunFor(1);
  std::vector<std::string> lines = RobotLines();
  ASSERT_EQ(lines.size(), before + 2);
  EXPECT_EQ(lines[before], "\u00A0\u00A0    ~ òrmvàlè fìnàl sèrvèr •paused• ~");
  EXPECT_EQ(lines[before + 1], "\u00A0\u00A0\u00A0\u00A0       ~ still taking in request's ~");

  Menu("Unpause");
  EXPECT_EQ(robot().menu_form.ipause.caption, "Pause");
  EXPECT_EQ(server.Label20.caption, "Pause");
  EXPECT_TRUE(server.Timer1.enabled());
  EXPECT_TRUE(server.Timer2.enabled());
  RunFor(1);
  lines = RobotLines();
  ASSERT_EQ(lines.size(), before + 3);
  EXPECT_EQ(lines[before + 2], "\u00A0\u00A0  ~ òrmvàlè fìnàl sèrvèr •unpaused• ~");
}

TEST_F(OperatorCommandsTest, UnpauseAfterAStopGivesAStoppedServerNoTimers) {
  Start(DefaultScenario());
  ServerWindow& server = robot().server;
  MarkRunning(server);
  Menu("ipause");
  // Stop: the timers go off and the indicator back; the menu caption stays.
  Click("Server.Picture13");
  ASSERT_EQ(server.Label19.caption, "Start");
  ASSERT_EQ(robot().menu_form.ipause.caption, "Unpause");
  Menu("ipause");
  EXPECT_EQ(robot().menu_form.ipause.caption, "Pause");
  EXPECT_EQ(server.Label20.caption, "Pause");
  EXPECT_FALSE(server.Timer1.enabled());
  EXPECT_FALSE(server.Timer2.enabled());
}

using OperatorCommandsExitTest = RobotTest;

void Touch(const std::filesystem::path& file) { std::ofstream(file) << "x\r\n"; }

TEST_F(OperatorCommandsExitTest, RefusedWhileTheServerRuns) {
  Start(DefaultScenario());
  MarkRunning(robot().server);
  Touch(data_dir_ / "zorv.tmp");
  Menu("gddfhdfhdfg");
  EXPECT_FALSE(robot().ended());
  EXPECT_FALSE(loop_.quitting());
  EXPECT_TRUE(std::filesystem::exists(data_dir_ / "zorv.tmp"));
  EXPECT_TRUE(front_end_.message_boxes().empty());
  for (const std::string& sound : front_end_.sounds()) EXPECT_NE(sound, "zorv3.wav");
}

TEST_F(OperatorCommandsExitTest, DeletesOnlyTheWorkingFilesAndEnds) {
  Start(DefaultScenario());
  for (const char* name : {"zorv.tmp", "zorv1.tmp", "ZORV2.TMP", "zorv.log", "zorv.tmp.bak",
                           "other.tmp", "myzorv.tmp", "zorv.txt"}) {
    Touch(data_dir_ / name);
  }
  std::filesystem::create_directory(data_dir_ / "zorvdir.tmp");
  Menu("Exit");
  EXPECT_TRUE(robot().ended());
  EXPECT_TRUE(loop_.quitting());
  for (const char* gone : {"zorv.tmp", "zorv1.tmp", "ZORV2.TMP"}) {
    EXPECT_FALSE(std::filesystem::exists(data_dir_ / gone)) << gone;
  }
  for (const char* kept :
       {"zorv.log", "zorv.tmp.bak", "other.tmp", "myzorv.tmp", "zorv.txt", "zorvdir.tmp"}) {
    EXPECT_TRUE(std::filesystem::exists(data_dir_ / kept)) << kept;
  }
  ASSERT_FALSE(front_end_.sounds().empty());
  EXPECT_EQ(front_end_.sounds().back(), "zorv3.wav");
  for (Form* form : robot().Forms()) EXPECT_FALSE(form->visible) << form->name();
}

// Exit with `source_item` checked, both mailbox windows open.
void ExpectExitClosesOnly(Robot& robot, Desktop& desk, const char* source_item, const char* closed,
                          const char* kept) {
  RunMenuCommand(desk, "Read &New Mail", "&Mail");
  RunMenuCommand(desk, "Read &Incoming FlashMail", "&Mail");
  desk.loop.RunFor(Seconds(1));
  const auto mailbox = [&](const char* caption) {
    return findchildbytitle(desk.windows, FindClientFrame(desk), caption);
  };
  ASSERT_NE(mailbox(closed), kNoWindow);
  ASSERT_NE(mailbox(kept), kNoWindow);
  robot.menu_form.form.FindMenuItem(source_item)->Click();
  robot.menu_form.gddfhdfhdfg.Click();
  EXPECT_TRUE(robot.ended());
  EXPECT_EQ(mailbox(closed), kNoWindow);
  EXPECT_NE(mailbox(kept), kNoWindow);
}

TEST_F(OperatorCommandsExitTest, WithNewMailClosesOnlyNewMail) {
  Start(DefaultScenario());
  ExpectExitClosesOnly(robot(), desk(), "itemNewMail", "New Mail", "Incoming FlashMail");
}

TEST_F(OperatorCommandsExitTest, WithFlashMailClosesOnlyIncomingFlashMail) {
  Start(DefaultScenario());
  ExpectExitClosesOnly(robot(), desk(), "itemFlashMail", "Incoming FlashMail", "New Mail");
}

TEST_F(OperatorCommandsExitTest, WithoutAClientStillEnds) {
  Start("", /*load=*/false);
  Touch(data_dir_ / "zorv.tmp");
  Menu("gddfhdfhdfg");
  EXPECT_TRUE(robot().ended());
  EXPECT_FALSE(std::filesystem::exists(data_dir_ / "zorv.tmp"));
}

}  // namespace
}  // namespace zorv
