// The robot's client sequences, step for step, against the simulated client in both
// layouts and both mail sources, at a small fixed latency and across the demo's range:
// the mail list, the SEND section with its dead-mail, full-mailbox and notice paths, the
// list mail-out and find, and the operator's client commands.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "client/chat_room.h"
#include "client/client_menus.h"
#include "robot/sequence_fixture.h"
#include "server/find.h"
#include "server/list_mailing.h"
#include "server/mail_list_builder.h"
#include "sim/client/profile_window.h"

namespace zorv::sequences {
namespace {

using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// --- Mail list building -------------------------------------------------------------

class SequenceMailList : public SequenceTest, public ::testing::WithParamInterface<Config> {};

TEST_P(SequenceMailList, ReadsEveryLineOfTheMailboxAndMinimisesIt) {
  ASSERT_NO_FATAL_FAILURE(StartRobot(GetParam()));
  ASSERT_NO_FATAL_FAILURE(GetMail());
  const std::vector<std::string> subjects = Subjects(GetParam().source);
  std::vector<std::string> entries;
  std::string file;
  for (std::size_t i = 0; i < subjects.size(); ++i) {
    entries.push_back("( " + std::to_string(i) + ") " + subjects[i]);
    file += "\n\t\x8B " + std::to_string(i) + "\x9B " + subjects[i] + "\r\n";
  }
  EXPECT_EQ(robot().server.List2.items(), entries);
  EXPECT_EQ(ReadFile("zorv.tmp"), file);
  EXPECT_EQ(prompts_shown_, GetParam().source == MailSource::kNewMail ? 1 : 0);
  EXPECT_FALSE(robot().form2.form.visible);
  const Hwnd mailbox = findchildbytitle(desk().windows, Frame(), MailboxCaption());
  EXPECT_EQ(windows().GetShowState(mailbox), sim::ShowState::kMinimized);
  EXPECT_TRUE(front_end_.notes().empty());
  ExpectOnlyMailboxLeft();
}

INSTANTIATE_TEST_SUITE_P(, SequenceMailList, ::testing::ValuesIn(Configs()), ConfigName);

// A client that is running but not signed on, and no client at all: the build stops
// before any menu command, with the old list emptied.
class SequenceMailListStops : public SequenceTest,
                              public ::testing::WithParamInterface<const char*> {};

TEST_P(SequenceMailListStops, BeforeAnyMenuCommand) {
  Start(GetParam(), /*load=*/false);
  robot().menu_form.itemFlashMail.checked = true;
  robot().server.List2.AddItem("( 0) old");
  BuildMailList(engine());
  RunFor(2);
  EXPECT_THAT(robot().server.List2.items(), IsEmpty());
  if (Frame() != kNoWindow) {
    EXPECT_THAT(Documents(), IsEmpty());
  }
  EXPECT_THAT(TopLevels(), IsEmpty());
  EXPECT_FALSE(engine().mail_list_build.held());
}

INSTANTIATE_TEST_SUITE_P(, SequenceMailListStops,
                         ::testing::Values("[client]\nscreen_name = \"\"\nlatency = 0.05\n",
                                           "[run]\n"));

// --- The SEND section ---------------------------------------------------------------

class SequenceServe : public SequenceTest, public ::testing::WithParamInterface<Config> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartRobot(GetParam()));
    ASSERT_NO_FATAL_FAILURE(GetMail());
  }
  const std::vector<std::string> subjects_ = Subjects(GetParam().source);
};

TEST_P(SequenceServe, ForwardsEachRequestAndTellsTheRoom) {
  QueueSend("Alice", "0");
  QueueSend("Carol", "3");
  QueueSend("Alice", "2");
  EXPECT_THAT(ServeQueue(), ElementsAre("go on", "go on", "go on"));

  const auto& sent = service().accepted_mails();
  ASSERT_EQ(sent.size(), 3u);
  const struct {
    const char* to;
    std::size_t index;
    std::size_t pending;
  } expected[] = {{"Alice", 0, 3}, {"Carol", 3, 2}, {"Alice", 2, 1}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(sent[i].from, "ZorvBot");
    EXPECT_THAT(sent[i].to, ElementsAre(expected[i].to));
    EXPECT_EQ(sent[i].subject, subjects_[expected[i].index]);
    EXPECT_EQ(sent[i].forwarded, subjects_[expected[i].index]);
    EXPECT_EQ(sent[i].via, sim::MailVia::kForward);
    EXPECT_EQ(sent[i].body, ForwardBanner(std::to_string(expected[i].index), expected[i].pending));
  }
  EXPECT_THAT(service().refused_mails(), IsEmpty());
  EXPECT_THAT(RoomLines(), ElementsAre("ZorvBot: •§• alice •0• sent check your box",
                                       "ZorvBot: •§• carol •3• sent check your box",
                                       "ZorvBot: •§• alice •2• sent check your box"));
  EXPECT_THAT(robot().server.List1.items(),
              ElementsAre("Alice - SEND 0", "Carol - SEND 3", "Alice - SEND 2"));
  EXPECT_THAT(robot().server.List3.items(), IsEmpty());
  EXPECT_EQ(robot().form3.Label5.caption, "0");
  EXPECT_THAT(world().client().registry().All<sim::ProfileWindow>(), IsEmpty());
  EXPECT_TRUE(front_end_.notes().empty());
  ExpectOnlyMailboxLeft();
}

// The whole way a request goes: said in the room after Start, queued by the chat hook and
// served by the main window's own timer.
TEST_P(SequenceServe, RequestsSaidInTheRoomAreServedByTheTimer) {
  Click("Server.Picture13");
  ASSERT_EQ(robot().server.Label19.caption, "Stop");
  const std::size_t mark = RobotLines().size();
  Say("Carol", "!ZorvBot send 3");
  Say("Alice", "!zorvbot SEND 0");
  RunFor(1);
  ASSERT_TRUE(loop_.Wait([&] { return robot().server.List1.ListCount() == 2; }, Seconds(40)) ==
              WaitResult::kFound);
  RunFor(2);

  const auto& sent = service().accepted_mails();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_THAT(sent[0].to, ElementsAre("Carol"));
  EXPECT_EQ(sent[0].forwarded, subjects_[3]);
  EXPECT_THAT(sent[1].to, ElementsAre("Alice"));
  EXPECT_EQ(sent[1].forwarded, subjects_[0]);
  std::vector<std::string> said = RobotLines();
  said.erase(said.begin(), said.begin() + static_cast<std::ptrdiff_t>(mark));
  EXPECT_THAT(said, ElementsAre("•§• carol •3• sent check your box",
                                "•§• alice •0• sent check your box"));
  EXPECT_THAT(robot().server.List13.items(), ElementsAre("Carol - 3", "Alice - 0"));
  ExpectOnlyMailboxLeft();
}

TEST_P(SequenceServe, FullMailboxBlocksTheRequesterAndTheNextIsServed) {
  QueueSend("Bob", "0");
  QueueSend("Alice", "3");
  EXPECT_THAT(ServeQueue(), ElementsAre("end tick", "go on"));

  ASSERT_EQ(service().refused_mails().size(), 1u);
  const sim::RefusedMail& refused = service().refused_mails()[0];
  EXPECT_THAT(refused.to, ElementsAre("Bob"));
  EXPECT_EQ(refused.subject, subjects_[0]);
  EXPECT_EQ(refused.reason, "mailbox full");
  ASSERT_EQ(service().accepted_mails().size(), 1u);
  EXPECT_THAT(service().accepted_mails()[0].to, ElementsAre("Alice"));
  EXPECT_EQ(service().accepted_mails()[0].forwarded, subjects_[3]);
  EXPECT_THAT(RoomLines(), ElementsAre("ZorvBot: •§• bob  mailbox is full - blocked",
                                       "ZorvBot: •§• alice •3• sent check your box"));
  // The blocked forward had already been counted as served when the client refused it.
  EXPECT_THAT(robot().server.List1.items(), ElementsAre("Bob - SEND 0", "Alice - SEND 3"));
  ExpectOnlyMailboxLeft();
}

INSTANTIATE_TEST_SUITE_P(, SequenceServe, ::testing::ValuesIn(Configs()), ConfigName);

// With FlashMail the dead-mail box is caught by the look 0.2 s after the Send click up to a
// latency of 0.3 s (two blanks in the room line); the range is kept to that here, and the
// races show what the later looks catch.
class SequenceDeadMail : public SequenceTest, public ::testing::WithParamInterface<Config> {
 protected:
  void SetUp() override {
    Config c = GetParam();
    if (c.source == MailSource::kFlashMail) c.latency.max = std::min(c.latency.max, 0.3);
    ASSERT_NO_FATAL_FAILURE(StartRobot(c));
    ASSERT_NO_FATAL_FAILURE(GetMail());
  }
};

TEST_P(SequenceDeadMail, IsDroppedAndTheNextRequestGetsItsOwnMail) {
  QueueSend("Alice", "1");
  QueueSend("Carol", "0");
  EXPECT_THAT(ServeQueue(), ElementsAre("end tick", "go on"));

  ASSERT_EQ(service().refused_mails().size(), 1u);
  const sim::RefusedMail& refused = service().refused_mails()[0];
  EXPECT_THAT(refused.to, ElementsAre("Alice"));
  EXPECT_EQ(refused.subject, "Gone for good");
  EXPECT_EQ(refused.reason, "no longer available");
  ASSERT_EQ(service().accepted_mails().size(), 1u);
  EXPECT_THAT(service().accepted_mails()[0].to, ElementsAre("Carol"));
  EXPECT_EQ(service().accepted_mails()[0].forwarded, Subjects(GetParam().source)[0]);
  // Two blanks when the first look found the box, one when a later look did.
  const std::vector<std::string> lines = RoomLines();
  ASSERT_EQ(lines.size(), 2u);
  if (GetParam().source == MailSource::kFlashMail) {
    EXPECT_EQ(lines[0], "ZorvBot: •§• alice  •1• is dead mail!");
  } else {
    EXPECT_THAT(lines[0], AnyOf("ZorvBot: •§• alice  •1• is dead mail!",
                                "ZorvBot: •§• alice •1• is dead mail!"));
  }
  EXPECT_EQ(lines[1], "ZorvBot: •§• carol •0• sent check your box");
  EXPECT_THAT(robot().server.List3.items(), IsEmpty());
  EXPECT_THAT(robot().server.List1.items(), ElementsAre("Carol - SEND 0"));
  ExpectOnlyMailboxLeft();
}

INSTANTIATE_TEST_SUITE_P(, SequenceDeadMail, ::testing::ValuesIn(Configs()), ConfigName);

// --- Instant-message notices and the switch -----------------------------------------

class SequenceNotice : public SequenceServe {};

TEST_P(SequenceNotice, InstantMessagesTellTheRequestersOrTheRoom) {
  Menu("itemIM");
  ASSERT_FALSE(robot().menu_form.Notchat.checked);
  QueueSend("Alice", "0");
  QueueSend("Dave", "2");
  QueueSend("Eve", "3");
  EXPECT_THAT(ServeQueue(), ElementsAre("go on", "go on", "go on"));

  const auto& ims = service().instant_messages();
  ASSERT_EQ(ims.size(), 3u);
  EXPECT_EQ(ims[0].to, "Alice");
  EXPECT_EQ(ims[0].text, "0 was sent");
  EXPECT_TRUE(ims[0].delivered);
  EXPECT_EQ(ims[1].to, "Dave");
  EXPECT_EQ(ims[1].text, "2 was sent");
  EXPECT_FALSE(ims[1].delivered);
  EXPECT_EQ(ims[2].to, "Eve");
  EXPECT_FALSE(ims[2].delivered);
  EXPECT_EQ(service().accepted_mails().size(), 3u);
  EXPECT_THAT(RoomLines(), ElementsAre("ZorvBot: •§• dave ims-off but 2 was sent",
                                       "ZorvBot: •§• eve ghosting but 3 was sent"));
  ExpectOnlyMailboxLeft();
}

TEST_P(SequenceNotice, SwitchingOffAndOnLeavesNoBoxForTheNextReply) {
  Menu("gsdfgsdfg");  // ims-off
  EXPECT_FALSE(service().operator_ims_on());
  Menu("itemIM");
  QueueSend("Dave", "0");
  EXPECT_THAT(ServeQueue(), ElementsAre("go on"));
  Menu("gjsdhfs");  // ims-on
  RunFor(1);
  EXPECT_TRUE(service().operator_ims_on());

  const auto& ims = service().instant_messages();
  ASSERT_EQ(ims.size(), 3u);
  EXPECT_EQ(ims[0].to, "$im_off");
  EXPECT_EQ(ims[0].text, " Zorv Server");
  EXPECT_EQ(ims[1].to, "Dave");
  EXPECT_EQ(ims[2].to, "$im_on");
  EXPECT_THAT(RoomLines(), ElementsAre("ZorvBot: •§• dave ims-off but 0 was sent"));
  EXPECT_TRUE(front_end_.notes().empty());
  ExpectOnlyMailboxLeft();
}

// With "IM" checked, Start switches the robot's own instant messages off and Stop on again.
TEST_P(SequenceNotice, StartAndStopSwitchTheRobotsInstantMessages) {
  Menu("itemIM");
  Click("Server.Picture13");
  ASSERT_EQ(robot().server.Label19.caption, "Stop");
  EXPECT_FALSE(service().operator_ims_on());
  Click("Server.Picture13");
  ASSERT_EQ(robot().server.Label19.caption, "Start");
  RunFor(1);
  EXPECT_TRUE(service().operator_ims_on());
  const auto& ims = service().instant_messages();
  ASSERT_EQ(ims.size(), 2u);
  EXPECT_EQ(ims[0].to, "$im_off");
  EXPECT_EQ(ims[1].to, "$im_on");
  EXPECT_TRUE(front_end_.notes().empty());
  ExpectOnlyMailboxLeft();
}

INSTANTIATE_TEST_SUITE_P(, SequenceNotice, ::testing::ValuesIn(Configs({MailSource::kFlashMail})),
                         ConfigName);

// --- List mail-out and find ---------------------------------------------------------

class SequenceCompose : public SequenceServe {
 protected:
  static std::string ListSubject(const std::string& part = {}) {
    return Cp("•§• òrmvàlè fìnàl sèrvèr mail list" + part);
  }
  void WaitForList(const std::vector<std::string>& names) {
    for (const std::string& name : names) robot().server.List4.AddItem(name);
    robot().server.Label25.caption = "0";  // the countdown has run out
  }
};

TEST_P(SequenceCompose, ListGoesToEveryoneWaitingInOneMail) {
  WaitForList({"Alice", "Carol"});
  EXPECT_EQ(Flow(ServeListMailing(engine())), "end tick");
  RunFor(2);

  ASSERT_EQ(service().accepted_mails().size(), 1u);
  const sim::SentMail& sent = service().accepted_mails()[0];
  EXPECT_THAT(sent.to, ElementsAre("Alice", "Carol"));
  EXPECT_EQ(sent.subject, ListSubject());
  EXPECT_EQ(sent.body, Banner(0, 0) + "\r\r\r" + ReadFile("zorv.tmp"));
  EXPECT_EQ(sent.via, sim::MailVia::kCompose);
  EXPECT_EQ(sent.forwarded, std::nullopt);
  EXPECT_THAT(RoomLines(), ElementsAre("ZorvBot: •§• alice, carol list • 1• sent check your box"));
  EXPECT_THAT(robot().server.List4.items(), IsEmpty());
  EXPECT_THAT(robot().server.List1.items(), ElementsAre("Alice - SEND LIST", "Carol - SEND LIST"));
  EXPECT_EQ(robot().server.Label25.caption, "1");
  ExpectOnlyMailboxLeft();
}

TEST_P(SequenceCompose, FullMailboxesAreDroppedAndThePartGoesAgainToTheRest) {
  WaitForList({"Alice", "Bob", "Carol", "Fred"});
  ServeListMailing(engine());
  RunFor(2);

  ASSERT_EQ(service().refused_mails().size(), 1u);
  EXPECT_THAT(service().refused_mails()[0].to, ElementsAre("Bob", "Fred"));
  ASSERT_EQ(service().accepted_mails().size(), 1u);
  EXPECT_THAT(service().accepted_mails()[0].to, ElementsAre("Alice", "Carol"));
  EXPECT_EQ(service().accepted_mails()[0].subject, ListSubject());
  EXPECT_THAT(RoomLines(), ElementsAre("ZorvBot: •§• alice, carol list • 1• sent check your box"));
  EXPECT_THAT(robot().server.List4.items(), IsEmpty());
  EXPECT_THAT(robot().server.List1.items(), ElementsAre("Alice - SEND LIST", "Carol - SEND LIST"));
  ExpectOnlyMailboxLeft();
}

TEST_P(SequenceCompose, LongListGoesOutInNumberedParts) {
  std::string file;
  for (int i = 0; i < 900; ++i) {
    file += "\n\t\x8B " + std::to_string(i) + "\x9B A subject of some length\r\n";
  }
  ASSERT_GT(file.size(), 28900u);
  WriteFile("zorv.tmp", file);
  WaitForList({"Alice"});
  ServeListMailing(engine());
  RunFor(2);

  const auto& sent = service().accepted_mails();
  ASSERT_EQ(sent.size(), 2u);
  const std::string banner = Banner(0, 0) + "\r\r\r";
  std::string parts;
  for (std::size_t i = 0; i < sent.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(sent[i].subject, ListSubject(" • " + std::to_string(i + 1) + "•"));
    ASSERT_TRUE(sent[i].body.starts_with(banner));
    const std::string part = sent[i].body.substr(banner.size());
    EXPECT_LE(part.size(), 28900u);
    EXPECT_TRUE(part.ends_with("\r\n"));
    parts += part;
  }
  EXPECT_EQ(parts, file);
  EXPECT_THAT(RoomLines(), ElementsAre("ZorvBot: •§• alice list • 1• sent check your box",
                                       "ZorvBot: •§• alice list • 2• sent check your box"));
  ExpectOnlyMailboxLeft();
}

TEST_P(SequenceCompose, FindMailsTheMatchesInLowerCase) {
  robot().server.List5.AddItem("Alice;LIVE");
  EXPECT_EQ(Flow(ServeFindRequest(engine())), "go on");
  RunFor(2);

  ASSERT_EQ(service().accepted_mails().size(), 1u);
  const sim::SentMail& sent = service().accepted_mails()[0];
  EXPECT_THAT(sent.to, ElementsAre("Alice"));
  EXPECT_EQ(sent.subject, Cp("•§• òrmvàlè fìnàl sèrvèr  •results•"));
  const std::string matches = "\r\n( 0) elvis - live 1977\r\n( 3) queen - live aid 1985\r\n";
  EXPECT_EQ(sent.body, Banner(0, 0) + Cp("\r\n\t•§• find results for  \"live\"\r\n") + matches);
  EXPECT_EQ(sent.via, sim::MailVia::kCompose);
  EXPECT_THAT(RoomLines(), ElementsAre("ZorvBot: •§• alice results •found• check mail"));
  EXPECT_THAT(robot().server.List5.items(), IsEmpty());
  ExpectOnlyMailboxLeft();
}

TEST_P(SequenceCompose, FindForAFullMailboxIsBlocked) {
  robot().server.List5.AddItem("Bob;STONES");
  robot().server.List5.AddItem("Alice;STONES");
  EXPECT_EQ(Flow(ServeFindRequest(engine())), "end tick");
  EXPECT_EQ(Flow(ServeFindRequest(engine())), "go on");
  RunFor(2);

  ASSERT_EQ(service().refused_mails().size(), 1u);
  EXPECT_THAT(service().refused_mails()[0].to, ElementsAre("Bob"));
  EXPECT_EQ(service().refused_mails()[0].reason, "mailbox full");
  ASSERT_EQ(service().accepted_mails().size(), 1u);
  EXPECT_THAT(service().accepted_mails()[0].to, ElementsAre("Alice"));
  EXPECT_THAT(RoomLines(), ElementsAre("ZorvBot: •§• bob ‹- mailbox is full - blocked",
                                       "ZorvBot: •§• alice results •found• check mail"));
  EXPECT_THAT(robot().server.List5.items(), IsEmpty());
  ExpectOnlyMailboxLeft();
}

INSTANTIATE_TEST_SUITE_P(, SequenceCompose, ::testing::ValuesIn(Configs({MailSource::kFlashMail})),
                         ConfigName);

// --- Housekeeping, operator commands ------------------------------------------------

class SequenceCommands : public SequenceTest, public ::testing::WithParamInterface<Config> {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartRobot(GetParam())); }
};

TEST_P(SequenceCommands, HousekeepingClosesTheMembersProfile) {
  robot().server.Timer3.set_enabled(false);
  RunMenuCommand(desk(), "Get a Member's Profile", "Mem&bers");
  ASSERT_EQ(loop_.Wait(
                [&] {
                  return findchildbytitle(desk().windows, Mdi(), "Get a Member's Profile") !=
                         kNoWindow;
                },
                Seconds(5)),
            WaitResult::kFound);
  robot().server.Timer3.set_enabled(true);
  RunFor(0.1);
  EXPECT_THAT(Documents(), ElementsAre("Welcome, ZorvBot!", "Lobby 12"));
}

TEST_P(SequenceCommands, KillWaitOpensAndClosesTheAboutBox) {
  Menu("wwwww");  // returns once the box has been found and closed, or noted as missing
  RunFor(2);
  EXPECT_TRUE(front_end_.notes().empty()) << front_end_.notes()[0];
  EXPECT_THAT(TopLevels(), IsEmpty());
  EXPECT_THAT(Documents(), ElementsAre("Welcome, ZorvBot!", "Lobby 12"));
}

TEST_P(SequenceCommands, ExitClosesTheMailboxOfTheSourceOnly) {
  Menu("itemFlashMail");
  ASSERT_NO_FATAL_FAILURE(GetMail());
  Menu("itemNewMail");
  ASSERT_NO_FATAL_FAILURE(GetMail());
  EXPECT_THAT(Documents(),
              ElementsAre("Welcome, ZorvBot!", "Lobby 12", "Incoming FlashMail", "New Mail"));
  Menu(GetParam().source == MailSource::kNewMail ? "itemNewMail" : "itemFlashMail");
  ASSERT_TRUE(std::filesystem::exists(robot().DataFile("zorv.tmp")));

  Menu("gddfhdfhdfg");  // Exit
  EXPECT_TRUE(robot().ended());
  EXPECT_FALSE(std::filesystem::exists(robot().DataFile("zorv.tmp")));
  EXPECT_THAT(
      Documents(),
      ElementsAre("Welcome, ZorvBot!", "Lobby 12",
                  GetParam().source == MailSource::kNewMail ? "Incoming FlashMail" : "New Mail"));
}

// While the server runs, Exit does nothing.
TEST_P(SequenceCommands, ExitIsRefusedWhileServing) {
  ASSERT_NO_FATAL_FAILURE(GetMail());
  Click("Server.Picture13");
  ASSERT_EQ(robot().server.Label19.caption, "Stop");
  Menu("gddfhdfhdfg");
  EXPECT_FALSE(robot().ended());
  EXPECT_TRUE(std::filesystem::exists(robot().DataFile("zorv.tmp")));
  ExpectOnlyMailboxLeft();
}

INSTANTIATE_TEST_SUITE_P(, SequenceCommands, ::testing::ValuesIn(Configs()), ConfigName);

TEST_F(SequenceTest, KillWaitWithoutAClientSaysSo) {
  Start("[run]\n", /*load=*/false);
  Menu("wwwww");
  ASSERT_EQ(front_end_.message_boxes().size(), 1u);
  EXPECT_EQ(front_end_.message_boxes()[0].text, "please be on aol and signed on first..");
  EXPECT_EQ(front_end_.message_boxes()[0].icon, MessageBoxIcon::kStop);
}

// --- Room buster --------------------------------------------------------------------

class SequenceRoomBuster : public SequenceTest, public ::testing::WithParamInterface<Config> {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartRobot(GetParam())); }
};

TEST_P(SequenceRoomBuster, GetsIntoAFullPrivateRoom) {
  const Hwnd lobby = FindChatRoom(desk());
  Menu("shsfghsfgh");
  Operate(sim::ScenarioEvent::Kind::kType, "Bust.Text1", std::nullopt, "vip");
  int most_attempts = 0;
  Timer watch(loop_, [&] {
    most_attempts = std::max(most_attempts, std::stoi(robot().bust.Label4.caption));
  });
  watch.set_interval(1);
  watch.set_enabled(true);
  Click("Bust.Picture1");  // returns when the bust is over

  EXPECT_EQ(most_attempts, 3);  // refused twice as full
  EXPECT_EQ(robot().bust.Label4.caption, "0");
  EXPECT_EQ(robot().bust.Label1.caption, "Start");
  EXPECT_EQ(service().operator_room(), "vip");
  EXPECT_FALSE(windows().IsWindow(lobby));
  EXPECT_EQ(windows().WindowCaption(FindChatRoom(desk())), "vip");
  EXPECT_EQ(world().client().favorites()[0].name, "Jalo");
  EXPECT_EQ(world().client().favorites()[0].link, "aol://2719:2-2-vip");
  EXPECT_THAT(TopLevels(), IsEmpty());  // the full-room boxes were closed
  EXPECT_THAT(Documents(), ElementsAre("Welcome, ZorvBot!", "vip"));
  EXPECT_TRUE(front_end_.notes().empty());

  // The room works: a line said there comes back into its transcript.
  SendChatLine(desk(), "hello vip");
  RunFor(1);
  EXPECT_THAT(RoomLines(), ElementsAre("ZorvBot: hello vip"));
}

INSTANTIATE_TEST_SUITE_P(, SequenceRoomBuster,
                         ::testing::ValuesIn(Configs({MailSource::kFlashMail})), ConfigName);

}  // namespace
}  // namespace zorv::sequences
