// The robot's client sequences, step for step, against the simulated client in both
// layouts and both mail sources, at a small fixed latency and across the demo's range.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "client/chat_room.h"
#include "client/client_menus.h"
#include "client/instant_messages.h"
#include "client/mail_preferences.h"
#include "client/sim_client_fixture.h"
#include "client/window_actions.h"
#include "client/window_locator.h"
#include "client/window_search.h"
#include "platform/text.h"
#include "robot_steps.h"
#include "sim/client/profile_window.h"

namespace zorv::robot_steps {
namespace {

using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Latency {
  double min;
  double max;
};
constexpr Latency kSmall{0.05, 0.05};
constexpr Latency kDemo{0.05, 0.4};

struct Config {
  int generation = 3;
  MailSource source = MailSource::kFlashMail;
  Latency latency = kSmall;
  int seed = 1;
};

std::string ConfigText(const Config& c) {
  std::string name = "Gen" + std::to_string(c.generation);
  name += c.source == MailSource::kNewMail ? "NewMail" : "FlashMail";
  if (c.latency.min == c.latency.max) return name + "Fixed";
  return name + "RangeSeed" + std::to_string(c.seed);
}
std::string ConfigName(const ::testing::TestParamInfo<Config>& info) {
  return ConfigText(info.param);
}
void PrintTo(const Config& c, std::ostream* os) { *os << ConfigText(c); }

// Every generation and source at the small latency, and at the demo's range from three
// seeds.
std::vector<Config> Configs(std::vector<MailSource> sources = {MailSource::kFlashMail,
                                                               MailSource::kNewMail}) {
  std::vector<Config> configs;
  for (int generation : {3, 25}) {
    for (MailSource source : sources) {
      configs.push_back({generation, source, kSmall, 1});
      for (int seed : {3, 7, 21}) configs.push_back({generation, source, kDemo, seed});
    }
  }
  return configs;
}

// The mails, by box: FlashMail lists Elvis, Gone, Stones, Queen; New Mail lists Beatles,
// Gone, Stones, Queen. "Gone for good" (index 1 in both) is no longer available.
std::string ScenarioToml(const Config& c) {
  std::string latency =
      c.latency.min == c.latency.max
          ? std::to_string(c.latency.min)
          : "[" + std::to_string(c.latency.min) + ", " + std::to_string(c.latency.max) + "]";
  return "[run]\nseed = " + std::to_string(c.seed) +
         "\n[client]\ngeneration = " + std::to_string(c.generation) +
         "\nscreen_name = \"ZorvBot\"\nlatency = " + latency +
         "\n[[mail]]\nsubject = \"Elvis - live 1977\"\n"
         "[[mail]]\nsubject = \"Beatles bootleg\"\nbox = \"new\"\n"
         "[[mail]]\nsubject = \"Gone for good\"\nbox = \"both\"\ndead = true\n"
         "[[mail]]\nsubject = \"Stones\"\nbox = \"both\"\n"
         "[[mail]]\nsubject = \"Queen - Live Aid 1985\"\nbox = \"both\"\n"
         "[[member]]\nname = \"Alice\"\n"
         "[[member]]\nname = \"Bob\"\nmailbox = \"full\"\n"
         "[[member]]\nname = \"Carol\"\n"
         "[[member]]\nname = \"Dave\"\nims = \"off\"\n"
         "[[member]]\nname = \"Eve\"\nin_room = false\nims = \"offline\"\n"
         "[[member]]\nname = \"Fred\"\nin_room = false\nmailbox = \"full\"\n"
         "[[private_room]]\nname = \"vip\"\nfull_for = 2\n";
}

std::vector<std::string> Subjects(MailSource source) {
  if (source == MailSource::kNewMail) {
    return {"Beatles bootleg", "Gone for good", "Stones", "Queen - Live Aid 1985"};
  }
  return {"Elvis - live 1977", "Gone for good", "Stones", "Queen - Live Aid 1985"};
}

class RobotSequenceTest : public SimClientTest {
 protected:
  // Loads the world, starts the housekeeping tick and sets the mail options, as the
  // robot's main window does when it loads.
  void StartRobot(const Config& c) {
    ASSERT_NO_FATAL_FAILURE(Load(ScenarioToml(c)));
    housekeeping_ = loop_.CreateTimer([this] { CloseProfileWindow(p()); });
    loop_.SetTimerInterval(housekeeping_, std::chrono::milliseconds(1));
    loop_.SetTimerEnabled(housekeeping_, true);
    ASSERT_TRUE(SetMailPreferences(p()));
    state_.source = c.source;
    // The operator clicks the mail-load prompt two seconds after it shows.
    state_.show_mail_load_prompt = [this] {
      ++prompts_shown_;
      loop_.PostTask(Seconds(2), [this] { flags_.MailLoaded = true; });
    };
  }

  void GetMail() { ASSERT_EQ(BuildMailList(p(), state_), Outcome::kDone); }

  // Serves the SEND queue one request a tick, as Timer1 does.
  std::vector<Outcome> ServeQueue() {
    std::vector<Outcome> outcomes;
    while (!state_.send_queue.empty()) {
      Pause(p(), 0.055);
      outcomes.push_back(ServeSendRequest(p(), state_));
      if (outcomes.back() == Outcome::kGaveUp) break;
    }
    loop_.RunFor(Seconds(2));  // the client finishes; housekeeping runs
    return outcomes;
  }

  Hwnd Mdi() { return findchildbyclass(windows(), FindClientFrame(p()), "MDIClient"); }
  // The captions of the client's document windows, in window order.
  std::vector<std::string> Documents() {
    std::vector<std::string> captions;
    for (Hwnd w : windows().Children(Mdi())) captions.push_back(windows().WindowCaption(w));
    return captions;
  }
  // "class: caption" of every top-level window but the frame.
  std::vector<std::string> TopLevels() {
    std::vector<std::string> found;
    for (Hwnd w : windows().TopLevelWindows()) {
      if (w == FindClientFrame(p())) continue;
      found.push_back(windows().GetClassName(w) + ": " + windows().WindowCaption(w));
    }
    return found;
  }
  std::string MailboxCaption() const {
    return state_.source == MailSource::kNewMail ? "New Mail" : "Incoming FlashMail";
  }
  // The windows a finished sequence leaves: the welcome, the room and the mailbox.
  void ExpectOnlyMailboxLeft() {
    EXPECT_THAT(Documents(), ElementsAre("Welcome, ZorvBot!", "Lobby 12", MailboxCaption()));
    EXPECT_THAT(TopLevels(), IsEmpty());
  }

  // The banner a forward carries for `request` with `pending` requests queued.
  std::string ForwardBanner(const std::string& request, std::size_t pending) const {
    ServerState expected = state_;
    expected.request = request;
    expected.send_queue.assign(pending, "x");
    return MailBanner(expected, true, BannerEnding::kServe);
  }

  const sim::SimService& service() { return world().service(); }

  ServerState state_;
  TimerId housekeeping_ = 0;
  int prompts_shown_ = 0;
};

// --- Mail list building -------------------------------------------------------------

class RobotSequenceMailList : public RobotSequenceTest,
                              public ::testing::WithParamInterface<Config> {};

TEST_P(RobotSequenceMailList, ReadsEveryLineOfTheMailboxAndMinimisesIt) {
  ASSERT_NO_FATAL_FAILURE(StartRobot(GetParam()));
  ASSERT_NO_FATAL_FAILURE(GetMail());
  const std::vector<std::string> subjects = Subjects(GetParam().source);
  std::vector<std::string> entries;
  std::string file;
  for (std::size_t i = 0; i < subjects.size(); ++i) {
    entries.push_back("( " + std::to_string(i) + ") " + subjects[i]);
    file += "\n\t\x8B " + std::to_string(i) + "\x9B " + subjects[i] + "\r\n";
  }
  EXPECT_EQ(state_.mail_list, entries);
  EXPECT_EQ(state_.mail_list_file, file);
  EXPECT_EQ(prompts_shown_, GetParam().source == MailSource::kNewMail ? 1 : 0);
  const Hwnd mailbox = findchildbytitle(windows(), FindClientFrame(p()), MailboxCaption());
  EXPECT_EQ(windows().GetShowState(mailbox), sim::ShowState::kMinimized);
  ExpectOnlyMailboxLeft();
}

INSTANTIATE_TEST_SUITE_P(, RobotSequenceMailList, ::testing::ValuesIn(Configs()), ConfigName);

// A client that is running but not signed on, and no client at all.
class RobotSequenceMailListStops : public RobotSequenceTest,
                                   public ::testing::WithParamInterface<const char*> {};

TEST_P(RobotSequenceMailListStops, BeforeAnyMenuCommand) {
  ASSERT_NO_FATAL_FAILURE(Load(GetParam()));
  state_.mail_list = {"( 0) old"};
  EXPECT_EQ(BuildMailList(p(), state_), Outcome::kStopped);
  loop_.RunFor(Seconds(2));
  EXPECT_THAT(state_.mail_list, IsEmpty());
  EXPECT_THAT(Documents(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(, RobotSequenceMailListStops,
                         ::testing::Values("[client]\nscreen_name = \"\"\nlatency = 0.05\n",
                                           "[run]\n"));

// --- The SEND section ---------------------------------------------------------------

class RobotSequenceServe : public RobotSequenceTest, public ::testing::WithParamInterface<Config> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartRobot(GetParam()));
    ASSERT_NO_FATAL_FAILURE(GetMail());
  }
  const std::vector<std::string> subjects_ = Subjects(GetParam().source);
};

TEST_P(RobotSequenceServe, ForwardsEachRequestAndTellsTheRoom) {
  state_.send_queue = {"Alice - SEND 0", "Carol - SEND 3", "Alice - SEND 2"};
  EXPECT_THAT(ServeQueue(), ElementsAre(Outcome::kDone, Outcome::kDone, Outcome::kDone));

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
  EXPECT_THAT(state_.completed, ElementsAre("Alice - SEND 0", "Carol - SEND 3", "Alice - SEND 2"));
  EXPECT_THAT(world().client().registry().All<sim::ProfileWindow>(), IsEmpty());
  ExpectOnlyMailboxLeft();
}

TEST_P(RobotSequenceServe, FullMailboxBlocksTheRequesterAndTheNextIsServed) {
  state_.send_queue = {"Bob - SEND 0", "Alice - SEND 3"};
  EXPECT_THAT(ServeQueue(), ElementsAre(Outcome::kMailboxFull, Outcome::kDone));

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
  ExpectOnlyMailboxLeft();
}

INSTANTIATE_TEST_SUITE_P(, RobotSequenceServe, ::testing::ValuesIn(Configs()), ConfigName);

// A dead mail's box must come before the robot's last look for it: 0.3 s after the Send
// click with FlashMail, 0.5 s with New Mail (the Keep click lies between the looks).
class RobotSequenceDeadMail : public RobotSequenceTest,
                              public ::testing::WithParamInterface<Config> {
 protected:
  void SetUp() override {
    Config c = GetParam();
    if (c.source == MailSource::kFlashMail) c.latency.max = std::min(c.latency.max, 0.3);
    ASSERT_NO_FATAL_FAILURE(StartRobot(c));
    ASSERT_NO_FATAL_FAILURE(GetMail());
  }
};

TEST_P(RobotSequenceDeadMail, IsDroppedAndTheNextRequestGetsItsOwnMail) {
  state_.send_queue = {"Alice - SEND 1", "Carol - SEND 0"};
  EXPECT_THAT(ServeQueue(), ElementsAre(Outcome::kDeadMail, Outcome::kDone));

  ASSERT_EQ(service().refused_mails().size(), 1u);
  const sim::RefusedMail& refused = service().refused_mails()[0];
  EXPECT_THAT(refused.to, ElementsAre("Alice"));
  EXPECT_EQ(refused.subject, "Gone for good");
  EXPECT_EQ(refused.reason, "no longer available");
  ASSERT_EQ(service().accepted_mails().size(), 1u);
  EXPECT_THAT(service().accepted_mails()[0].to, ElementsAre("Carol"));
  EXPECT_EQ(service().accepted_mails()[0].forwarded, Subjects(GetParam().source)[0]);
  // Two blanks when the first look found the box, one when the look after the Keep click did.
  const std::vector<std::string> lines = RoomLines();
  ASSERT_EQ(lines.size(), 2u);
  if (GetParam().source == MailSource::kFlashMail) {
    EXPECT_EQ(lines[0], "ZorvBot: •§• alice  •1• is dead mail!");
  } else {
    EXPECT_THAT(lines[0], AnyOf("ZorvBot: •§• alice  •1• is dead mail!",
                                "ZorvBot: •§• alice •1• is dead mail!"));
  }
  EXPECT_EQ(lines[1], "ZorvBot: •§• carol •0• sent check your box");
  ExpectOnlyMailboxLeft();
}

INSTANTIATE_TEST_SUITE_P(, RobotSequenceDeadMail, ::testing::ValuesIn(Configs()), ConfigName);

class RobotSequenceNotice : public RobotSequenceServe {};

TEST_P(RobotSequenceNotice, InstantMessagesTellTheRequestersOrTheRoom) {
  state_.notify = Notify::kInstantMessage;
  state_.send_queue = {"Alice - SEND 0", "Dave - SEND 2", "Eve - SEND 3"};
  EXPECT_THAT(ServeQueue(), ElementsAre(Outcome::kDone, Outcome::kDone, Outcome::kDone));

  const auto& ims = service().instant_messages();
  ASSERT_EQ(ims.size(), 3u);
  EXPECT_EQ(ims[0].to, "Alice");
  EXPECT_EQ(ims[0].text, "0 was sent");
  EXPECT_TRUE(ims[0].delivered);
  EXPECT_EQ(ims[1].to, "Dave");
  EXPECT_FALSE(ims[1].delivered);
  EXPECT_EQ(ims[2].to, "Eve");
  EXPECT_FALSE(ims[2].delivered);
  EXPECT_EQ(service().accepted_mails().size(), 3u);
  EXPECT_THAT(RoomLines(), ElementsAre("ZorvBot: •§• dave ims-off but 2 was sent",
                                       "ZorvBot: •§• eve ghosting but 3 was sent"));
  ExpectOnlyMailboxLeft();
}

TEST_P(RobotSequenceNotice, SwitchingOffAndOnLeavesNoBoxForTheNextReply) {
  SwitchInstantMessages(p(), "$im_off");
  EXPECT_FALSE(service().operator_ims_on());
  state_.notify = Notify::kInstantMessage;
  state_.send_queue = {"Dave - SEND 0"};
  EXPECT_THAT(ServeQueue(), ElementsAre(Outcome::kDone));
  SwitchInstantMessages(p(), "$im_on");
  loop_.RunFor(Seconds(1));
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

INSTANTIATE_TEST_SUITE_P(, RobotSequenceNotice,
                         ::testing::ValuesIn(Configs({MailSource::kFlashMail})), ConfigName);

// --- List mail-out and find ---------------------------------------------------------

class RobotSequenceCompose : public RobotSequenceServe {
 protected:
  std::string ListSubject(const std::string& part = {}) const {
    return Utf8ToCp1252("•§• òrmvàlè fìnàl sèrvèr mail list") + part;
  }
};

TEST_P(RobotSequenceCompose, ListGoesToEveryoneWaitingInOneMail) {
  state_.list_queue = {"Alice", "Carol"};
  EXPECT_EQ(ServeListMailing(p(), state_), Outcome::kDone);
  loop_.RunFor(Seconds(2));

  ASSERT_EQ(service().accepted_mails().size(), 1u);
  const sim::SentMail& sent = service().accepted_mails()[0];
  EXPECT_THAT(sent.to, ElementsAre("Alice", "Carol"));
  EXPECT_EQ(sent.subject, ListSubject());
  EXPECT_EQ(sent.body, MailBanner(state_, false, BannerEnding::kList) + state_.mail_list_file);
  EXPECT_EQ(sent.via, sim::MailVia::kCompose);
  EXPECT_EQ(sent.forwarded, std::nullopt);
  EXPECT_THAT(RoomLines(), ElementsAre("ZorvBot: •§• alice, carol list • 1• sent check your box"));
  EXPECT_THAT(state_.list_queue, IsEmpty());
  EXPECT_THAT(state_.completed, ElementsAre("Alice - SEND LIST", "Carol - SEND LIST"));
  ExpectOnlyMailboxLeft();
}

TEST_P(RobotSequenceCompose, FullMailboxesAreDroppedAndThePartGoesAgainToTheRest) {
  state_.list_queue = {"Alice", "Bob", "Carol", "Fred"};
  EXPECT_EQ(ServeListMailing(p(), state_), Outcome::kDone);
  loop_.RunFor(Seconds(2));

  ASSERT_EQ(service().refused_mails().size(), 1u);
  EXPECT_THAT(service().refused_mails()[0].to, ElementsAre("Bob", "Fred"));
  ASSERT_EQ(service().accepted_mails().size(), 1u);
  EXPECT_THAT(service().accepted_mails()[0].to, ElementsAre("Alice", "Carol"));
  EXPECT_EQ(service().accepted_mails()[0].subject, ListSubject());
  EXPECT_THAT(RoomLines(), ElementsAre("ZorvBot: •§• alice, carol list • 1• sent check your box"));
  ExpectOnlyMailboxLeft();
}

TEST_P(RobotSequenceCompose, LongListGoesOutInNumberedParts) {
  state_.mail_list_file.clear();
  for (int i = 0; i < 900; ++i) {
    state_.mail_list_file += "\n\t\x8B " + std::to_string(i) + "\x9B A subject of some length\r\n";
  }
  ASSERT_GT(state_.mail_list_file.size(), kPartLimit);
  state_.list_queue = {"Alice"};
  EXPECT_EQ(ServeListMailing(p(), state_), Outcome::kDone);
  loop_.RunFor(Seconds(2));

  const auto& sent = service().accepted_mails();
  ASSERT_EQ(sent.size(), 2u);
  const std::string banner = MailBanner(state_, false, BannerEnding::kList);
  std::string parts;
  for (std::size_t i = 0; i < sent.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(sent[i].subject, ListSubject(" \x95 " + std::to_string(i + 1) + "\x95"));
    ASSERT_TRUE(sent[i].body.starts_with(banner));
    const std::string part = sent[i].body.substr(banner.size());
    EXPECT_LE(part.size(), kPartLimit);
    EXPECT_TRUE(part.ends_with("\r\n"));
    parts += part;
  }
  EXPECT_EQ(parts, state_.mail_list_file);
  EXPECT_THAT(RoomLines(), ElementsAre("ZorvBot: •§• alice list • 1• sent check your box",
                                       "ZorvBot: •§• alice list • 2• sent check your box"));
  ExpectOnlyMailboxLeft();
}

TEST_P(RobotSequenceCompose, FindMailsTheMatchesInLowerCase) {
  state_.find_queue = {"Alice;LIVE"};
  EXPECT_EQ(ServeFindRequest(p(), state_), Outcome::kDone);
  loop_.RunFor(Seconds(2));

  ASSERT_EQ(service().accepted_mails().size(), 1u);
  const sim::SentMail& sent = service().accepted_mails()[0];
  EXPECT_THAT(sent.to, ElementsAre("Alice"));
  EXPECT_EQ(sent.subject, Utf8ToCp1252("•§• òrmvàlè fìnàl sèrvèr  •results•"));
  const std::string matches = "\r\n" + state_.mail_list[0] + "\r\n" + state_.mail_list[3] + "\r\n";
  EXPECT_EQ(sent.body,
            MailBanner(state_, false, BannerEnding::kFind, "LIVE") + LowerCp1252(matches));
  EXPECT_EQ(sent.via, sim::MailVia::kCompose);
  EXPECT_THAT(RoomLines(), ElementsAre("ZorvBot: •§• alice results •found• check mail"));
  ExpectOnlyMailboxLeft();
}

TEST_P(RobotSequenceCompose, FindForAFullMailboxIsBlocked) {
  state_.find_queue = {"Bob;STONES", "Alice;STONES"};
  EXPECT_EQ(ServeFindRequest(p(), state_), Outcome::kMailboxFull);
  EXPECT_EQ(ServeFindRequest(p(), state_), Outcome::kDone);
  loop_.RunFor(Seconds(2));

  ASSERT_EQ(service().refused_mails().size(), 1u);
  EXPECT_THAT(service().refused_mails()[0].to, ElementsAre("Bob"));
  EXPECT_EQ(service().refused_mails()[0].reason, "mailbox full");
  ASSERT_EQ(service().accepted_mails().size(), 1u);
  EXPECT_THAT(service().accepted_mails()[0].to, ElementsAre("Alice"));
  EXPECT_THAT(RoomLines(), ElementsAre("ZorvBot: •§• bob ‹- mailbox is full - blocked",
                                       "ZorvBot: •§• alice results •found• check mail"));
  ExpectOnlyMailboxLeft();
}

INSTANTIATE_TEST_SUITE_P(, RobotSequenceCompose,
                         ::testing::ValuesIn(Configs({MailSource::kFlashMail})), ConfigName);

// --- Housekeeping, operator commands ------------------------------------------------

class RobotSequenceCommands : public RobotSequenceTest,
                              public ::testing::WithParamInterface<Config> {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartRobot(GetParam())); }
};

TEST_P(RobotSequenceCommands, HousekeepingClosesTheMembersProfile) {
  loop_.SetTimerEnabled(housekeeping_, false);
  RunMenuCommand(p(), "Get a Member's Profile", "Mem&bers");
  ASSERT_EQ(
      loop_.Wait(
          [&] { return findchildbytitle(windows(), Mdi(), "Get a Member's Profile") != kNoWindow; },
          Seconds(5)),
      WaitResult::kFound);
  loop_.SetTimerEnabled(housekeeping_, true);
  loop_.RunFor(Seconds(0.1));
  EXPECT_THAT(Documents(), ElementsAre("Welcome, ZorvBot!", "Lobby 12"));
}

TEST_P(RobotSequenceCommands, KillWaitOpensAndClosesTheAboutBox) {
  EXPECT_EQ(KillWait(p()), Outcome::kDone);
  loop_.RunFor(Seconds(2));
  EXPECT_THAT(TopLevels(), IsEmpty());
  EXPECT_THAT(Documents(), ElementsAre("Welcome, ZorvBot!", "Lobby 12"));
}

TEST_P(RobotSequenceCommands, ExitClosesTheMailboxOfTheSourceOnly) {
  for (MailSource source : {MailSource::kFlashMail, MailSource::kNewMail}) {
    state_.source = source;
    ASSERT_NO_FATAL_FAILURE(GetMail());
  }
  EXPECT_THAT(Documents(),
              ElementsAre("Welcome, ZorvBot!", "Lobby 12", "Incoming FlashMail", "New Mail"));
  CloseMailboxOnExit(p(), GetParam().source);
  EXPECT_THAT(
      Documents(),
      ElementsAre("Welcome, ZorvBot!", "Lobby 12",
                  GetParam().source == MailSource::kNewMail ? "Incoming FlashMail" : "New Mail"));
}

INSTANTIATE_TEST_SUITE_P(, RobotSequenceCommands, ::testing::ValuesIn(Configs()), ConfigName);

TEST_F(RobotSequenceTest, KillWaitWithoutAClientSaysSo) {
  ASSERT_NO_FATAL_FAILURE(Load("[run]\n"));
  EXPECT_EQ(KillWait(p()), Outcome::kStopped);
  ASSERT_EQ(front_end_.message_boxes().size(), 1u);
  EXPECT_EQ(front_end_.message_boxes()[0].text, "please be on aol and signed on first..");
}

// --- Room buster --------------------------------------------------------------------

// The buster looks for "Favorite Places" 0.11 s after asking for it, so the client must
// open it within that time.
class RobotSequenceRoomBuster : public RobotSequenceTest,
                                public ::testing::WithParamInterface<Config> {
 protected:
  void SetUp() override {
    Config c = GetParam();
    c.latency.max = std::min(c.latency.max, 0.11);
    ASSERT_NO_FATAL_FAILURE(StartRobot(c));
  }
};

TEST_P(RobotSequenceRoomBuster, GetsIntoAFullPrivateRoom) {
  const Hwnd lobby = FindChatRoom(p());
  RoomBuster buster(p());
  EXPECT_EQ(buster.Start("vip"), Outcome::kDone);
  EXPECT_EQ(buster.attempts(), 3);  // refused twice as full
  EXPECT_EQ(service().operator_room(), "vip");
  EXPECT_FALSE(windows().IsWindow(lobby));
  EXPECT_EQ(windows().WindowCaption(FindChatRoom(p())), "vip");
  EXPECT_EQ(world().client().favorites()[0].name, "Jalo");
  EXPECT_EQ(world().client().favorites()[0].link, "aol://2719:2-2-vip");
  EXPECT_THAT(TopLevels(), IsEmpty());  // the full-room boxes were closed
  EXPECT_THAT(Documents(), ElementsAre("Welcome, ZorvBot!", "vip"));

  // The room works: a line said there comes back into its transcript.
  SendChatLine(p(), "hello vip");
  loop_.RunFor(Seconds(1));
  EXPECT_THAT(RoomLines(), ElementsAre("ZorvBot: hello vip"));
}

INSTANTIATE_TEST_SUITE_P(, RobotSequenceRoomBuster,
                         ::testing::ValuesIn(Configs({MailSource::kFlashMail})), ConfigName);

// --- Where the robot's fixed timings meet the client's latency ----------------------

// Each race on both sides of its boundary, at a fixed latency.
struct RaceCase {
  const char* name;
  MailSource source;
  double latency;
  bool works;                       // the steps still work at this latency
  const char* room_line = nullptr;  // what the room is told when they do
};

std::string RaceName(const ::testing::TestParamInfo<RaceCase>& info) { return info.param.name; }
void PrintTo(const RaceCase& c, std::ostream* os) { *os << c.name; }

class RobotSequenceRace : public RobotSequenceTest, public ::testing::WithParamInterface<RaceCase> {
 protected:
  void SetUp() override {
    const RaceCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartRobot({3, c.source, {c.latency, c.latency}, 1}));
  }
};

// The buster looks for the editor once, 0.11 s after the "Edit Go To Menu" command.
class RobotSequenceRaceFavoritePlaces : public RobotSequenceRace {};

TEST_P(RobotSequenceRaceFavoritePlaces, EditorMustOpenWithinTheBustersFirstWait) {
  RoomBuster buster(p());
  const Outcome outcome = buster.Start("vip");
  if (GetParam().works) {
    EXPECT_EQ(outcome, Outcome::kDone);
    EXPECT_EQ(service().operator_room(), "vip");
  } else {
    // Found no editor: "Jalo" was never planted, every attempt ran nothing, and the
    // editor is left on screen.
    EXPECT_EQ(outcome, Outcome::kGaveUp);
    EXPECT_EQ(service().operator_room(), std::nullopt);
    EXPECT_EQ(world().client().favorites()[0].name, "New Services");
    EXPECT_THAT(TopLevels(), ElementsAre("_AOL_Modal: Favorite Places"));
  }
}

INSTANTIATE_TEST_SUITE_P(, RobotSequenceRaceFavoritePlaces,
                         ::testing::Values(RaceCase{"At110ms", MailSource::kFlashMail, 0.11, true},
                                           RaceCase{"At120ms", MailSource::kFlashMail, 0.12,
                                                    false}),
                         RaceName);

// The dead-mail box is looked for 0.3 s after the Send click and again after the
// member-profile command (FlashMail: no time later) or after the Keep click (New Mail:
// 0.2 s later).
class RobotSequenceRaceDeadMail : public RobotSequenceRace {};

TEST_P(RobotSequenceRaceDeadMail, BoxMustComeBeforeTheLastLook) {
  ASSERT_NO_FATAL_FAILURE(GetMail());
  state_.send_queue = {"Alice - SEND 1", "Carol - SEND 0"};
  if (GetParam().works) {
    EXPECT_THAT(ServeQueue(), ElementsAre(Outcome::kDeadMail, Outcome::kDone));
    EXPECT_THAT(RoomLines(),
                ElementsAre(GetParam().room_line, "ZorvBot: •§• carol •0• sent check your box"));
    ASSERT_EQ(service().accepted_mails().size(), 1u);
    EXPECT_EQ(service().accepted_mails()[0].forwarded, Subjects(GetParam().source)[0]);
    ExpectOnlyMailboxLeft();
  } else {
    // Both looks missed the box; the delivery wait then waits for a forward window that
    // stays open, and gives up with the box still on screen.
    EXPECT_EQ(ServeSendRequest(p(), state_), Outcome::kGaveUp);
    EXPECT_THAT(RoomLines(), IsEmpty());
    EXPECT_THAT(TopLevels(), ElementsAre("#32770: America Online"));
    EXPECT_NE(findchildbytitle(windows(), FindClientFrame(p()), "Subject:"), kNoWindow);
  }
  ASSERT_EQ(service().refused_mails().size(), 1u);
  EXPECT_EQ(service().refused_mails()[0].subject, "Gone for good");
}

constexpr const char* kDeadAtFirstLook = "ZorvBot: •§• alice  •1• is dead mail!";
constexpr const char* kDeadAtSecondLook = "ZorvBot: •§• alice •1• is dead mail!";

INSTANTIATE_TEST_SUITE_P(
    , RobotSequenceRaceDeadMail,
    ::testing::Values(
        RaceCase{"FlashMailAt300ms", MailSource::kFlashMail, 0.3, true, kDeadAtFirstLook},
        RaceCase{"FlashMailAt310ms", MailSource::kFlashMail, 0.31, false},
        RaceCase{"NewMailAt300ms", MailSource::kNewMail, 0.3, true, kDeadAtFirstLook},
        RaceCase{"NewMailAt400ms", MailSource::kNewMail, 0.4, true, kDeadAtSecondLook},
        RaceCase{"NewMailAt500ms", MailSource::kNewMail, 0.5, true, kDeadAtSecondLook},
        RaceCase{"NewMailAt510ms", MailSource::kNewMail, 0.51, false}),
    RaceName);

// The instant-message switch as its steps are written: one look for the acknowledgement,
// right after the window is closed.
void SwitchWithOneLook(Platform& p, std::string_view pseudo_recipient) {
  const Hwnd im = OpenInstantMessageWindow(p);
  const Hwnd to = p.windows.GetNextWindow(findchildbytitle(p.windows, im, "To:"), kGwHwndNext);
  const std::string recipient(pseudo_recipient);
  p.windows.SendMessage(to, kWmSetText, 0, reinterpret_cast<LParam>(recipient.c_str()));
  const Hwnd box = GetClientVersion(p) == 25 ? p.windows.GetNextWindow(to, kGwHwndNext)
                                             : findchildbyclass(p.windows, im, "RICHCNTL");
  p.windows.SendMessage(box, kWmSetText, 0, reinterpret_cast<LParam>(""));
  p.windows.SendMessage(box, kWmSetText, 0, reinterpret_cast<LParam>(" Zorv Server"));
  ClickButton(p, p.windows.GetNextWindow(box, kGwHwndNext));
  p.windows.SendMessage(im, kWmClose, 0, 0);
  SendWindowClose(p, p.windows.FindWindow("#32770", "america Online"));
}

class RobotSequenceRaceImSwitch : public RobotSequenceRace {};

TEST_P(RobotSequenceRaceImSwitch, AcknowledgementMustComeWithinTheClick) {
  SwitchWithOneLook(p(), "$im_off");
  loop_.RunFor(Seconds(1));
  EXPECT_FALSE(service().operator_ims_on());
  if (GetParam().works) {
    EXPECT_THAT(TopLevels(), IsEmpty());
  } else {
    EXPECT_THAT(TopLevels(), ElementsAre("#32770: America Online"));
  }
}

INSTANTIATE_TEST_SUITE_P(, RobotSequenceRaceImSwitch,
                         ::testing::Values(RaceCase{"At100ms", MailSource::kFlashMail, 0.1, true},
                                           RaceCase{"At110ms", MailSource::kFlashMail, 0.11,
                                                    false}),
                         RaceName);

// The requester's instant message: its answer is looked for 0.4 s after the Send click
// (the click's own 0.1 s and a pause of 0.3 s), the top of the demo's range.
class RobotSequenceRaceImReply : public RobotSequenceRace {};

TEST_P(RobotSequenceRaceImReply, AnswerMustComeBeforeTheLook) {
  ASSERT_NO_FATAL_FAILURE(GetMail());
  state_.notify = Notify::kInstantMessage;
  state_.send_queue = {"Dave - SEND 0"};
  EXPECT_THAT(ServeQueue(), ElementsAre(Outcome::kDone));
  ASSERT_EQ(service().instant_messages().size(), 1u);
  EXPECT_FALSE(service().instant_messages()[0].delivered);
  if (GetParam().works) {
    EXPECT_THAT(RoomLines(), ElementsAre("ZorvBot: •§• dave ims-off but 0 was sent"));
    EXPECT_THAT(TopLevels(), IsEmpty());
  } else {
    // Taken as delivered: nobody is told, and the client's answer stays on screen.
    EXPECT_THAT(RoomLines(), IsEmpty());
    EXPECT_THAT(TopLevels(), ElementsAre("#32770: America Online"));
  }
}

INSTANTIATE_TEST_SUITE_P(, RobotSequenceRaceImReply,
                         ::testing::Values(RaceCase{"At400ms", MailSource::kFlashMail, 0.4, true},
                                           RaceCase{"At410ms", MailSource::kFlashMail, 0.41,
                                                    false}),
                         RaceName);

}  // namespace
}  // namespace zorv::robot_steps
