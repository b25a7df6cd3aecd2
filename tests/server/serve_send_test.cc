#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/error_window.h"
#include "server/delivery_checks.h"
#include "serving_fixture.h"
#include "support/message_recorder.h"

namespace zorv {
namespace {

using ServeSendTest = ServingTest;

std::vector<std::string> TenMails() {
  std::vector<std::string> subjects;
  for (int i = 0; i < 10; ++i) subjects.push_back("Mail number " + std::to_string(i));
  return subjects;
}

class ServeSendGenerationTest : public ServingTest, public ::testing::WithParamInterface<int> {};

TEST_P(ServeSendGenerationTest, ForwardsTheMailUnderItsOwnSubjectAndTellsTheRoom) {
  StartServing(Scenario({}, GetParam()));
  QueueSend("Alice", "3");
  Tick();

  ASSERT_EQ(Mails().size(), 1u);
  const std::vector<nlohmann::json> mails = Mails();
  const nlohmann::json& mail = mails[0];
  EXPECT_EQ(mail["via"], "forward");
  EXPECT_EQ(mail["to"], nlohmann::json::array({"Alice"}));
  EXPECT_EQ(mail["forwarded"], "Elvis - Hawaii");
  EXPECT_EQ(mail["subject"], "Elvis - Hawaii");  // the mail window's caption, not "Fwd: ..."
  const std::string body = mail["body"];
  EXPECT_EQ(body.rfind(" Disclaimer\r\r\r\n\t•§• òrmvàlè fìnàl sèrvèr\r\n\t", 0), 0u) << body;
  EXPECT_NE(body.find("\t•§• your request -› 3\r\n\t"), std::string::npos) << body;
  EXPECT_EQ(body.substr(body.size() - 7), "</A>\r\r\r");

  EXPECT_EQ(RobotLines(), (std::vector<std::string>{"•§• alice •3• sent check your box"}));
  EXPECT_TRUE(Ims().empty());
  EXPECT_TRUE(robot().server.List3.items().empty());
  EXPECT_EQ(robot().server.List1.items(), (std::vector<std::string>{"Alice - SEND 3"}));
  EXPECT_EQ(robot().form3.Label5.caption, "0");
  EXPECT_EQ(ClientChild("Subject:"), kNoWindow);
  EXPECT_EQ(ClientChild("Forward"), kNoWindow);
  EXPECT_TRUE(front_end_.notes().empty());
}

INSTANTIATE_TEST_SUITE_P(ServeSendGenerations, ServeSendGenerationTest, ::testing::Values(3, 25));

struct ArgumentCase {
  const char* argument;
  int forwarded;      // the mail forwarded, or -1
  bool tick_goes_on;  // the find section runs in the same tick
};

class ServeSendArgumentTest : public ServingTest,
                              public ::testing::WithParamInterface<ArgumentCase> {};

TEST_P(ServeSendArgumentTest, IndexIsRoundedAndCheckedAgainstTheMailList) {
  StartServing(ScenarioWithMails(TenMails()));
  QueueSend("Alice", GetParam().argument);
  robot().server.List5.AddItem("Bob;NOTHING LIKE IT");
  ServingTick(engine());
  RunFor(1);

  EXPECT_TRUE(robot().server.List3.items().empty());
  EXPECT_EQ(robot().server.List5.items().empty(), GetParam().tick_goes_on);
  std::vector<std::string> said = RobotLines();
  if (GetParam().tick_goes_on) {
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), "•§• bob results for •nothing like it• wasn't found");
    said.pop_back();
  }
  if (GetParam().forwarded < 0) {
    EXPECT_TRUE(Mails().empty());
    EXPECT_TRUE(said.empty()) << said[0];
    EXPECT_EQ(robot().server.List1.ListCount(), GetParam().tick_goes_on ? 1 : 0);  // the search
  } else {
    ASSERT_EQ(Mails().size(), 1u);
    EXPECT_EQ(Mails()[0]["forwarded"], "Mail number " + std::to_string(GetParam().forwarded));
    EXPECT_EQ(said, (std::vector<std::string>{std::string("•§• alice •") + GetParam().argument +
                                              "• sent check your box"}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    ServeSendArguments, ServeSendArgumentTest,
    ::testing::Values(ArgumentCase{"9", 9, true},           // the last of ten
                      ArgumentCase{"10", -1, false},        // one past the last
                      ArgumentCase{"1.5", 2, true},         // rounds to 2
                      ArgumentCase{"2.5", 2, true},         // halves go to the even number
                      ArgumentCase{"99999", -1, false},     // outside 16 bits
                      ArgumentCase{"-1", -1, false},        // negative
                      ArgumentCase{"LIST OF IT", -1, true}  // not a number: dropped, tick goes on
                      ));

// A subject with a NUL: the window's caption ends there, as the mail list's subject does,
// and the mail is found and forwarded at once.
TEST_F(ServeSendTest, SubjectWithANulIsServed) {
  StartServing(ScenarioWithMails({"Abc\\u0000def", "Other"}));
  ASSERT_EQ(robot().server.List2.List(0), "( 0) Abc");
  QueueSend("Alice", "0");
  const TimePoint began = loop_.Now();
  Tick();

  ASSERT_EQ(Mails().size(), 1u);
  EXPECT_EQ(Mails()[0]["to"], nlohmann::json::array({"Alice"}));
  EXPECT_EQ(Mails()[0]["subject"], "Abc");
  EXPECT_LT(loop_.Now() - began, Seconds(10));
  EXPECT_TRUE(front_end_.notes().empty());
}

// A Get Mail that ended early leaves no mail list: the SENDs wait for the next one, and
// the searches and the list mailing behind them go on.
TEST_F(ServeSendTest, EmptyMailListHoldsOnlyTheSends) {
  StartServing(Scenario());
  robot().server.List2.Clear();
  WriteFile("zorv.tmp", "\n\t\x8B 0\x9B one\r\n");
  QueueSend("Alice", "0");
  robot().server.List5.AddItem("Bob;ELVIS");
  robot().server.List4.AddItem("Bob");
  robot().server.Label25.caption = "0";
  Tick();
  Tick();

  EXPECT_EQ(robot().server.List3.items(), (std::vector<std::string>{"Alice - SEND 0"}));
  EXPECT_TRUE(robot().server.List5.items().empty());
  ASSERT_EQ(Mails().size(), 1u);
  EXPECT_EQ(Mails()[0]["to"], nlohmann::json::array({"Bob"}));
  EXPECT_EQ(RobotLines(), (std::vector<std::string>{"•§• bob results for •elvis• wasn't found",
                                                    "•§• bob list • 1• sent check your box"}));
}

TEST_F(ServeSendTest, DeadMailIsDroppedAfterOneLine) {
  StartServing(Scenario() + "[[mail]]\nsubject = \"Gone\"\ndead = true\n");
  QueueSend("Alice", "5");
  Tick();
  Tick();

  EXPECT_EQ(RobotLines(), (std::vector<std::string>{"•§• alice  •5• is dead mail!"}));
  EXPECT_TRUE(Mails().empty());
  EXPECT_EQ(RefusedMails().size(), 1u);  // tried once only
  EXPECT_TRUE(robot().server.List3.items().empty());
  EXPECT_TRUE(robot().server.List1.items().empty());
  EXPECT_EQ(MessageBoxUp(), kNoWindow);
  EXPECT_EQ(ClientChild("Subject:"), kNoWindow);
  EXPECT_EQ(ClientChild("Forward"), kNoWindow);
}

// A client slower than the SEND section's two looks answers the forward with the dead-mail
// box while the robot waits for the forward window to go.
TEST_F(ServeSendTest, LateDeadMailBoxEndsTheDeliveryWait) {
  StartServing(ScenarioWithMails({},
                                 "[[mail]]\nsubject = \"Gone\"\ndead = true\n"
                                 "[[mail]]\nsubject = \"Queen - Wembley\"\n",
                                 "flashmail", "0.6"));
  ASSERT_EQ(robot().server.List2.ListCount(), 2);
  QueueSend("Alice", "0");
  QueueSend("Bob", "1");

  Tick();
  EXPECT_EQ(RobotLines(), (std::vector<std::string>{"•§• alice •0• is dead mail!"}));
  EXPECT_EQ(robot().server.List3.items(), (std::vector<std::string>{"Bob - SEND 1"}));
  EXPECT_EQ(MessageBoxUp(), kNoWindow);
  EXPECT_EQ(ClientChild("Subject:"), kNoWindow);
  EXPECT_TRUE(front_end_.notes().empty()) << front_end_.notes()[0];

  Tick();
  ASSERT_EQ(Mails().size(), 1u);
  EXPECT_EQ(Mails()[0]["to"], nlohmann::json::array({"Bob"}));
  EXPECT_EQ(Mails()[0]["forwarded"], "Queen - Wembley");
  EXPECT_EQ(RefusedMails().size(), 1u);
}

TEST_F(ServeSendTest, FullMailboxKeepsTheNextRequestQueued) {
  StartServing(Scenario() + "[[member]]\nname = \"Carol\"\nmailbox = \"full\"\n");
  QueueSend("Carol", "1");
  QueueSend("Alice", "2");

  Tick();
  EXPECT_EQ(RobotLines(), (std::vector<std::string>{"•§• carol  mailbox is full - blocked"}));
  EXPECT_EQ(robot().server.List3.items(), (std::vector<std::string>{"Alice - SEND 2"}));
  EXPECT_TRUE(Mails().empty());
  EXPECT_EQ(ClientChild("Error"), kNoWindow);
  EXPECT_EQ(ClientChild("Subject:"), kNoWindow);

  Tick();
  ASSERT_EQ(Mails().size(), 1u);
  EXPECT_EQ(Mails()[0]["to"], nlohmann::json::array({"Alice"}));
  EXPECT_EQ(RobotLines().back(), "•§• alice •2• sent check your box");
}

struct NoticeCase {
  bool chat;
  bool im;
};

class ServeSendNoticeTest : public ServingTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(ServeSendNoticeTest, RequesterIsToldAsChosen) {
  StartServing(Scenario());
  robot().menu_form.Notchat.checked = GetParam().chat;
  robot().menu_form.itemIM.checked = GetParam().im;
  QueueSend("Alice", "0");
  Tick();

  ASSERT_EQ(Mails().size(), 1u);
  EXPECT_EQ(RobotLines().size(), GetParam().chat ? 1u : 0u);
  ASSERT_EQ(Ims().size(), GetParam().im ? 1u : 0u);
  if (GetParam().im) {
    EXPECT_EQ(Ims()[0]["to"], "Alice");
    EXPECT_EQ(Ims()[0]["text"], "0 was sent");
  }
}

INSTANTIATE_TEST_SUITE_P(ServeSendNotices, ServeSendNoticeTest,
                         ::testing::Values(NoticeCase{true, false}, NoticeCase{false, true},
                                           NoticeCase{false, false}));

struct RefusedOutcomeCase {
  const char* label;
  std::string scenario;
  const char* member;
  const char* line;
};

class ServeSendRefusedOutcomeTest : public ServingTest,
                                    public ::testing::WithParamInterface<RefusedOutcomeCase> {
 public:
  using ServingTest::Scenario;
  using ServingTest::ScenarioWithMails;
};

// A member whose mail the client refuses (a full mailbox, or a dead-mail box that comes
// late) is never told by instant message that it was sent.
TEST_P(ServeSendRefusedOutcomeTest, MemberIsNotToldItWasSent) {
  StartServing(GetParam().scenario);
  robot().menu_form.Notchat.checked = false;
  robot().menu_form.itemIM.checked = true;
  QueueSend(GetParam().member, "0");
  Tick();
  RunFor(5);

  EXPECT_TRUE(Mails().empty());
  EXPECT_EQ(RobotLines(), (std::vector<std::string>{GetParam().line}));
  for (const nlohmann::json& im : Ims()) EXPECT_NE(im["text"], "0 was sent");
}

INSTANTIATE_TEST_SUITE_P(
    ServeSendRefusedOutcomes, ServeSendRefusedOutcomeTest,
    ::testing::Values(
        RefusedOutcomeCase{"FullMailbox",
                           ServeSendRefusedOutcomeTest::Scenario("[[member]]\nname = \"Carol\"\nmailbox = \"full\"\n"),
                           "Carol", "•§• carol  mailbox is full - blocked"},
        RefusedOutcomeCase{"LateDeadMail",
                           ServeSendRefusedOutcomeTest::ScenarioWithMails(
                               {}, "[[mail]]\nsubject = \"Gone\"\ndead = true\n", "flashmail", "0.6"),
                           "Alice", "•§• alice •0• is dead mail!"}),
    [](const auto& param_info) { return std::string(param_info.param.label); });

TEST_F(ServeSendTest, NewMailIsKeptAsNew) {
  StartServing(ScenarioWithMails({"One", "Two"}, {}, "new"), /*build=*/false);
  UseNewMail();
  loop_.PostTask(Seconds(3), [this] { robot().flags.MailLoaded = true; });
  BuildMailList(engine());
  ASSERT_EQ(robot().server.List2.ListCount(), 2);
  const Hwnd keep = findchildbytitle(desk().windows, ClientChild("New Mail"), "Keep As New");
  ASSERT_NE(keep, kNoWindow);
  test::MessageRecorder recorder(desk().windows);
  recorder.Watch(keep, "keep", {kWmLButtonDown});

  QueueSend("Alice", "1");
  Tick();
  ASSERT_EQ(Mails().size(), 1u);
  EXPECT_EQ(Mails()[0]["forwarded"], "Two");
  EXPECT_EQ(recorder.OfMessage(kWmLButtonDown).size(), 1u) << recorder.Dump();
}

TEST_F(ServeSendTest, MailThatNeverOpensIsDroppedAfterTheLimit) {
  StartServing(Scenario(), /*build=*/false);
  settings_.window_wait_limit = Seconds(5);
  robot().server.List2.AddItem("( 0) Elvis - live 1977");  // but the mailbox is not open
  QueueSend("Alice", "0");
  QueueSend("Bob", "0");
  Tick();

  EXPECT_EQ(robot().server.List3.items(), (std::vector<std::string>{"Bob - SEND 0"}));
  ASSERT_EQ(front_end_.notes().size(), 1u);
  EXPECT_NE(front_end_.notes()[0].find("Alice"), std::string::npos);
  EXPECT_TRUE(Mails().empty());
  EXPECT_TRUE(RobotLines().empty());
}

TEST_F(ServeSendTest, StopDuringAWaitKeepsTheRequest) {
  StartServing(Scenario(), /*build=*/false);
  robot().server.List2.AddItem("( 0) Elvis - live 1977");
  QueueSend("Alice", "0");
  loop_.PostTask(Seconds(2), [this] { robot().server.ServingEnabled = false; });
  Tick();

  EXPECT_EQ(robot().server.List3.items(), (std::vector<std::string>{"Alice - SEND 0"}));
  EXPECT_TRUE(front_end_.notes().empty());
}

// Stops serving, as the operator's Stop does, at the first look (every 0.05 s) at which
// `now` holds.
void StopWhen(EventLoop& loop, Robot& robot, std::function<bool()> now) {
  loop.PostTask(Seconds(0.05), [&loop, &robot, now] {
    if (now()) {
      robot.server.ServingEnabled = false;
    } else {
      StopWhen(loop, robot, now);
    }
  });
}

// Stop while the client opens the mail, or while it opens the forward window: the wait
// ends, and the window that comes afterwards must not be taken for the next request's.
class ServeSendStopTest : public ServingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ServeSendStopTest, WindowThatComesAfterStopIsClosed) {
  StartServing(ScenarioWithMails({"A", "B", "C"}, {}, "flashmail", "0.6"));
  QueueSend("Alice", "0");
  const bool once_mail_is_open = GetParam();
  StopWhen(loop_, robot(), [this, once_mail_is_open] {
    return !once_mail_is_open || ClientChild("Forward") != kNoWindow;
  });
  Tick();
  RunFor(2);
  EXPECT_EQ(robot().server.List3.items(), (std::vector<std::string>{"Alice - SEND 0"}));
  EXPECT_EQ(ClientChild("Forward"), kNoWindow);
  EXPECT_EQ(ClientChild("Subject:"), kNoWindow);

  robot().server.ServingEnabled = true;  // as Start does
  robot().server.List3.Clear();
  QueueSend("Bob", "1");
  Tick();
  RunFor(2);
  ASSERT_EQ(Mails().size(), 1u);
  EXPECT_EQ(Mails()[0]["to"], nlohmann::json::array({"Bob"}));
  EXPECT_EQ(Mails()[0]["forwarded"], "B");
}

INSTANTIATE_TEST_SUITE_P(ServeSendStops, ServeSendStopTest, ::testing::Bool());

bool Forwarded(Robot& robot) { return robot.server.List1.ListCount() > 0; }

// A mail already sent has its outcome handled before serving ends; the client's dead-mail
// box left up would be taken for the next request's answer.
TEST_F(ServeSendTest, StopWhileAMailIsDeliveredStillHandlesItsOutcome) {
  StartServing(ScenarioWithMails({},
                                 "[[mail]]\nsubject = \"Gone\"\ndead = true\n"
                                 "[[mail]]\nsubject = \"Queen - Wembley\"\n",
                                 "flashmail", "0.6"));
  QueueSend("Alice", "0");
  StopWhen(loop_, robot(), [this] { return Forwarded(robot()); });
  Tick();
  EXPECT_FALSE(robot().server.ServingEnabled);
  EXPECT_EQ(RobotLines(), (std::vector<std::string>{"•§• alice •0• is dead mail!"}));
  EXPECT_EQ(MessageBoxUp(), kNoWindow);
  EXPECT_EQ(ClientChild("Subject:"), kNoWindow);

  robot().server.ServingEnabled = true;
  QueueSend("Bob", "1");
  Tick();
  ASSERT_EQ(Mails().size(), 1u);
  EXPECT_EQ(Mails()[0]["to"], nlohmann::json::array({"Bob"}));
  EXPECT_EQ(RobotLines().back(), "•§• bob •1• sent check your box");
}

TEST_F(ServeSendTest, StopDuringTheSendSectionSkipsTheSectionsAfterIt) {
  StartServing(Scenario());
  QueueSend("Alice", "0");
  robot().server.List5.AddItem("Bob;BEATLES");  // would be answered without the client
  robot().server.List4.AddItem("Bob");
  robot().server.Label25.caption = "0";
  StopWhen(loop_, robot(), [this] { return Forwarded(robot()); });
  Tick();

  ASSERT_EQ(Mails().size(), 1u);  // the forward only
  EXPECT_EQ(RobotLines(), (std::vector<std::string>{"•§• alice •0• sent check your box"}));
  EXPECT_EQ(robot().server.List5.items(), (std::vector<std::string>{"Bob;BEATLES"}));
  EXPECT_EQ(robot().server.List4.items(), (std::vector<std::string>{"Bob"}));
  EXPECT_EQ(ClientChild("Compose Mail"), kNoWindow);
}

TEST_F(ServeSendTest, TickCalledAgainWhileAtWorkDoesNothing) {
  StartServing(Scenario());
  QueueSend("Alice", "0");
  QueueSend("Bob", "1");
  bool called_inside = false;
  loop_.PostTask(Seconds(0.5), [this, &called_inside] {
    called_inside = true;
    ServingTick(engine());
  });
  Tick();

  EXPECT_TRUE(called_inside);
  ASSERT_EQ(Mails().size(), 1u);
  EXPECT_EQ(Mails()[0]["to"], nlohmann::json::array({"Alice"}));
  EXPECT_EQ(robot().server.List3.items(), (std::vector<std::string>{"Bob - SEND 1"}));
}

struct BlockedCase {
  std::string text;
  std::string name;
};

class ServeSendBlockedNameTest : public ::testing::TestWithParam<BlockedCase> {};

TEST_P(ServeSendBlockedNameTest, NameFollowsTheSixtySixCharacterPreamble) {
  EXPECT_EQ(BlockedNameFromError(GetParam().text), GetParam().name);
}

const std::string kPreamble(66, '.');

INSTANTIATE_TEST_SUITE_P(ServeSendBlockedNames, ServeSendBlockedNameTest,
                         ::testing::Values(BlockedCase{kPreamble + "Carol -", "Carol"},
                                           BlockedCase{kPreamble + "Bob Smith -Al -", "Bob Smith"},
                                           BlockedCase{kPreamble + "Carol", "Carol"},
                                           BlockedCase{kPreamble + "-", ""},
                                           BlockedCase{kPreamble, ""}, BlockedCase{"", ""}));

}  // namespace
}  // namespace zorv
