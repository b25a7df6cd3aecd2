#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "client/chat_room.h"
#include "client/message_boxes.h"
#include "client/window_locator.h"
#include "platform/timer.h"
#include "robot/robot.h"
#include "robot/robot_fixture.h"
#include "server/mail_list_builder.h"

namespace zorv {
namespace {

constexpr const char* kPrefix = "aol://2719:2-2-";

class RoomBusterTest : public RobotTest {
 protected:
  static std::string BusterScenario(const std::string& latency = "0.05") {
    std::string toml = DefaultScenario();
    toml.replace(toml.find("latency = 0.05"), 14, "latency = " + latency);
    return toml +
           "[[private_room]]\nname = \"vip\"\nfull_for = 3\n"
           "[[private_room]]\nname = \"fortress\"\nfull_for = 1000\n";
  }

  // The "Roombuster" command, then the room name typed into the box.
  void OpenBuster(const std::string& room) {
    Menu("shsfghsfgh");
    Operate(sim::ScenarioEvent::Kind::kType, "Bust.Text1", std::nullopt, room);
  }

  // Samples the attempt counter on every platform tick.
  void WatchAttempts() {
    watch_ = std::make_unique<Timer>(loop_, [this] {
      most_attempts_ = std::max(most_attempts_, std::stoi(robot().bust.Label4.caption));
    });
    watch_->set_interval(1);
    watch_->set_enabled(true);
  }

  // A click that lands `seconds` from now, while the bust runs inside the start click.
  void ClickLater(double seconds, const std::string& target, std::function<void()> before = {}) {
    loop_.PostTask(Seconds(seconds), [this, target, before = std::move(before)] {
      if (before) before();
      Click(target);
    });
  }

  std::optional<std::string> OperatorRoom() { return world().service().operator_room(); }
  const sim::FavoritePlace& FirstFavorite() { return world().client().favorites().at(0); }

  std::unique_ptr<Timer> watch_;
  int most_attempts_ = 0;
};

TEST_F(RoomBusterTest, OpeningMinimisesTheMainWindowAndPlacesTheBuster) {
  Start(BusterScenario());
  Menu("Roombuster");
  const RoomBusterWindow& bust = robot().bust;
  EXPECT_EQ(robot().server.form.window_state, WindowState::kMinimized);
  EXPECT_TRUE(bust.form.visible);
  EXPECT_TRUE(bust.form.topmost);
  EXPECT_EQ(bust.form.left, (9600 - 1740) / 2);
  EXPECT_EQ(bust.form.top, (7200 - 1230) / 2);
  EXPECT_TRUE(bust.Timer1.enabled());
  EXPECT_EQ(bust.Label1.caption, "Start");
  EXPECT_EQ(bust.Label4.caption, "0");
}

TEST_F(RoomBusterTest, EmptyRoomNameShowsTheBoxAndChangesNothing) {
  Start(BusterScenario());
  const auto room_before = OperatorRoom();
  OpenBuster("");
  Click("Bust.Picture1");
  ASSERT_EQ(front_end_.message_boxes().size(), 1u);
  EXPECT_EQ(front_end_.message_boxes()[0].title, "Ormvale Final");
  EXPECT_EQ(front_end_.message_boxes()[0].text, " Yo Dumbass..Put in a room name");
  EXPECT_EQ(front_end_.message_boxes()[0].icon, MessageBoxIcon::kInformation);
  EXPECT_EQ(robot().bust.Label1.caption, "Start");
  EXPECT_EQ(robot().bust.Label4.caption, "0");
  EXPECT_EQ(OperatorRoom(), room_before);
}

TEST_F(RoomBusterTest, FreeRoomIsEnteredOnTheFirstAttempt) {
  Start(BusterScenario());
  OpenBuster("quiet corner");
  WatchAttempts();
  Click("Bust.Picture1");  // returns when the bust is over
  EXPECT_EQ(OperatorRoom(), "quiet corner");
  EXPECT_EQ(most_attempts_, 1);
  EXPECT_EQ(robot().bust.Label4.caption, "0");
  EXPECT_EQ(robot().bust.Label1.caption, "Start");
  EXPECT_EQ(FirstFavorite().name, "Jalo");
  EXPECT_EQ(FirstFavorite().link, std::string(kPrefix) + "quiet corner");
  EXPECT_TRUE(front_end_.notes().empty());
}

TEST_F(RoomBusterTest, FullRoomTakesOneAttemptPerRefusalAndItsBoxesAreClosed) {
  Start(BusterScenario());
  OpenBuster("vip");
  WatchAttempts();
  Click("Bust.Picture1");
  EXPECT_EQ(OperatorRoom(), "vip");
  EXPECT_EQ(world().service().PrivateRoomRefusalsLeft("vip"), 0);
  EXPECT_EQ(most_attempts_, 4);  // three refusals, then in
  EXPECT_EQ(robot().bust.Label4.caption, "0");
  EXPECT_EQ(robot().bust.Label1.caption, "Start");
  EXPECT_EQ(desk().windows.FindWindow("#32770", "America Online"), kNoWindow);
}

TEST_F(RoomBusterTest, RoomNameGoesIntoTheLinkUnchanged) {
  Start(BusterScenario());
  const std::string name = "  The VIP Lounge ";
  OpenBuster(name);
  Click("Bust.Picture1");
  EXPECT_EQ(FirstFavorite().link, std::string(kPrefix) + name);
  EXPECT_EQ(OperatorRoom(), name);
}

TEST_F(RoomBusterTest, SlowClientStillGetsTheEntryPlanted) {
  Start(BusterScenario("0.6"));  // the editor comes well after the 0.11 s pauses
  OpenBuster("vip");
  Click("Bust.Picture1");
  EXPECT_EQ(FirstFavorite().link, std::string(kPrefix) + "vip");
  EXPECT_EQ(OperatorRoom(), "vip");
  EXPECT_EQ(desk().windows.FindWindow("_AOL_Modal", "Favorite Places"), kNoWindow);
}

TEST_F(RoomBusterTest, StopResetsTheCounterAtOnceAndEndsTheAttempts) {
  Start(BusterScenario());
  OpenBuster("fortress");
  int attempts_at_stop = -1;
  ClickLater(3.0, "Bust.Picture1", [&] {
    attempts_at_stop = std::stoi(robot().bust.Label4.caption);
  });
  Click("Bust.Picture1");
  EXPECT_GT(attempts_at_stop, 1);
  EXPECT_EQ(robot().bust.Label4.caption, "0");
  EXPECT_EQ(robot().bust.Label1.caption, "Start");
  WatchAttempts();
  RunFor(5);
  EXPECT_EQ(most_attempts_, 0);
  EXPECT_EQ(world().service().PrivateRoomRefusalsLeft("fortress"), 1000 - attempts_at_stop);
  EXPECT_EQ(OperatorRoom(), std::nullopt);
}

// A Stop that comes in the yield that opens a round, after the last attempt's wait, must
// not be followed by one more attempt that leaves the idle counter at "1".
TEST_F(RoomBusterTest, StopBetweenRoundsMakesNoFurtherAttempt) {
  Start(BusterScenario());
  OpenBuster("fortress");
  // Commands sent to the client: the editor, then one per attempt. After the second
  // attempt's 0.4 s wait, the Stop is queued for the next yield: the round's own.
  int commands = 0;
  const HookId hook = desk().windows.SetMessageHook(
      FindClientFrame(desk()), {kWmCommand}, [&](Hwnd, Msg, WParam, LParam) {
        if (++commands != 3) return;
        loop_.PostTask(Seconds(0.4), [this] {
          loop_.PostTask(Seconds(0), [this] { Click("Bust.Picture1"); });
        });
      });
  Click("Bust.Picture1");
  desk().windows.RemoveMessageHook(hook);
  EXPECT_EQ(commands, 3);
  EXPECT_EQ(robot().bust.Label4.caption, "0");
  EXPECT_EQ(robot().bust.Label1.caption, "Start");
  EXPECT_EQ(world().service().PrivateRoomRefusalsLeft("fortress"), 1000 - 2);
}

TEST_F(RoomBusterTest, ExitEndsTheBustAndRestoresTheMainWindow) {
  Start(BusterScenario());
  OpenBuster("fortress");
  ClickLater(2.0, "Bust.Picture3");
  Click("Bust.Picture1");
  const RoomBusterWindow& bust = robot().bust;
  EXPECT_FALSE(bust.form.visible);
  EXPECT_FALSE(bust.Timer1.enabled());
  EXPECT_EQ(robot().server.form.window_state, WindowState::kNormal);
  const auto refusals = world().service().PrivateRoomRefusalsLeft("fortress");
  RunFor(5);
  EXPECT_EQ(world().service().PrivateRoomRefusalsLeft("fortress"), refusals);

  // Loading it again starts from its initial contents.
  Menu("shsfghsfgh");
  EXPECT_EQ(bust.Text1.text, "");
  EXPECT_EQ(bust.Label1.caption, "Start");
  EXPECT_EQ(bust.Label4.caption, "0");
}

// Attempts still out at Exit are refused after the timer has stopped; their boxes go too.
TEST_F(RoomBusterTest, ExitClosesTheRefusalsOfAttemptsStillOut) {
  Start(BusterScenario("1.0"));  // each refusal comes after more than one round
  OpenBuster("fortress");
  int attempts_at_exit = 0;
  ClickLater(10.0, "Bust.Picture3", [&] { attempts_at_exit = std::stoi(robot().bust.Label4.caption); });
  Click("Bust.Picture1");
  ASSERT_GT(attempts_at_exit, 2);
  RunFor(5);
  EXPECT_EQ(FindClientMessageBox(desk(), "The room you requested is full."), kNoWindow);
}

// With the buster open, the serving tick still reads the client's dead-mail box itself.
TEST_F(RoomBusterTest, DeadMailIsToldWhileTheBusterIsOpen) {
  Start(BusterScenario() + "[[mail]]\nsubject = \"Gone\"\ndead = true\n");
  BuildMailList(robot().engine);
  const int dead = robot().server.List2.ListCount() - 1;
  Click("Server.Picture13");
  ASSERT_EQ(robot().server.Label19.caption, "Stop");
  Menu("shsfghsfgh");
  Say("Alice", "!zorvbot send " + std::to_string(dead));
  RunFor(30);
  EXPECT_TRUE(Mails().empty());
  const std::vector<std::string> lines = RobotLines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.ends_with("\u2022" + std::to_string(dead) + "\u2022 is dead mail!");
  }));
  for (const std::string& line : lines) EXPECT_EQ(line.find("sent check your box"), std::string::npos);
}

TEST_F(RoomBusterTest, ClientBoxesAreClosedWhileTheBusterIsOpenEvenIdle) {
  Start(BusterScenario());
  const auto put_up_box = [&] {
    return world().window_system().CreateWindow({"#32770", "America Online", kNoWindow, {}, true});
  };
  Menu("shsfghsfgh");
  const Hwnd box = put_up_box();
  RunFor(0.2);
  EXPECT_FALSE(desk().windows.IsWindow(box));
  Click("Bust.Picture3");
  const Hwnd later = put_up_box();
  RunFor(0.2);
  EXPECT_TRUE(desk().windows.IsWindow(later));
}

TEST_F(RoomBusterTest, GivesUpWhenTheClientNeverShowsItsEditor) {
  Start("", /*load=*/false);  // no client
  OpenBuster("vip");
  Click("Bust.Picture1");
  ASSERT_EQ(front_end_.notes().size(), 1u);
  EXPECT_NE(front_end_.notes()[0].find("Favorite Places"), std::string::npos);
  EXPECT_EQ(robot().bust.Label1.caption, "Start");
  EXPECT_EQ(robot().bust.Label4.caption, "0");
}

TEST_F(RoomBusterTest, NormalImagesLightUpWithASoundAndGoBack) {
  Start(BusterScenario());
  Menu("shsfghsfgh");
  RoomBusterWindow& bust = robot().bust;
  const std::size_t sounds = front_end_.sounds().size();
  const auto move_over = [](Control& c) { c.on_mouse_move(0, 0, 0); };

  move_over(bust.Picture2);
  move_over(bust.Picture4);
  EXPECT_FALSE(bust.Picture2.visible);
  EXPECT_TRUE(bust.Picture1.visible);
  EXPECT_FALSE(bust.Picture4.visible);
  EXPECT_TRUE(bust.Picture3.visible);
  ASSERT_EQ(front_end_.sounds().size(), sounds + 2);
  EXPECT_EQ(front_end_.sounds().back(), "zorv2.wav");

  move_over(bust.Label3);  // the exit button only
  EXPECT_TRUE(bust.Picture1.visible);
  EXPECT_TRUE(bust.Picture4.visible);
  EXPECT_FALSE(bust.Picture3.visible);

  move_over(bust.Picture4);
  move_over(bust.Image1);  // both
  EXPECT_TRUE(bust.Picture2.visible);
  EXPECT_FALSE(bust.Picture1.visible);
  EXPECT_TRUE(bust.Picture4.visible);
  EXPECT_FALSE(bust.Picture3.visible);
}

}  // namespace
}  // namespace zorv
