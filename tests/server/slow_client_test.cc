// Requests served however slow the client is and whenever the operator acts: the client
// answering after the robot's fixed looks, quitting right after Send, and Get Mail, Stop,
// Start and Pause given while a serving step or an announcement is still under way.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/document_windows.h"
#include "client/window_locator.h"
#include "serving_fixture.h"
#include "server/engine.h"
#include "server/list_mailing.h"
#include "server/request_intake.h"
#include "server/mail_list_builder.h"
#include "server/serve_send_request.h"
#include "server/start_stop.h"

namespace zorv {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class SlowClientTest : public ServingTest {
 protected:
  // Runs `action` `delay` seconds after the robot has addressed a forward window to
  // `name` (it clicks Send right after).
  void WhenAddressed(const std::string& name, double delay, std::function<void()> action) {
    watch_ = [this, name, delay, action = std::move(action)] {
      const LabelledDocument forward = FindDocumentWithLabel(desk(), "Subject:");
      const Hwnd to = desk().windows.GetWindow(FindLabel(desk(), forward.window, "To:"), kGwHwndNext);
      if (to != kNoWindow && ReadWindowText(desk(), to) == name) {
        loop_.PostTask(Seconds(delay), action);
        return;
      }
      loop_.PostTask(Seconds(0.01), watch_);
    };
    loop_.PostTask(Duration::zero(), watch_);
  }
  std::function<void()> watch_;
};

std::vector<std::string> Forwarded(const std::vector<nlohmann::json>& mails) {
  std::vector<std::string> out;
  for (const auto& m : mails) {
    out.push_back(m["to"][0].get<std::string>() + ": " + m.value("forwarded", std::string()));
  }
  return out;
}

// The client opens the forward window later than the 1.5 s look: the second click on
// Forward opens a second window. Neither it nor any leftover is filled for a later request.
TEST_F(SlowClientTest, ASecondForwardWindowIsNeverFilledForTheNextRequest) {
  StartServing(ScenarioWithMails({"Elvis", "Queen", "Doors"}, {}, "flashmail", "1.65"));
  QueueSend("Alice", "0");
  QueueSend("Bob", "2");
  Tick();
  Tick();
  RunFor(10);
  EXPECT_THAT(Forwarded(Mails()), ElementsAre("Alice: Elvis", "Bob: Doors"));
  EXPECT_EQ(ClientChild("Subject:"), kNoWindow);
  EXPECT_EQ(ClientChild("Fwd:"), kNoWindow);
}

// A dead mail whose box comes after both looks, with instant-message notification: the
// requester's "ims-off" answer is in front of the dead-mail box.
TEST_F(SlowClientTest, DeadMailBehindAnInstantMessageAnswerIsStillFound) {
  StartServing(ScenarioWithMails({"Elvis"},
                                 "[[mail]]\nsubject = \"Gone\"\ndead = true\n"
                                 "[[member]]\nname = \"Dave\"\nims = \"off\"\n",
                                 "flashmail", "0.5"));
  robot().menu_form.Notchat.checked = false;
  robot().menu_form.itemIM.checked = true;
  QueueSend("Dave", "1");
  QueueSend("Alice", "0");
  Tick();
  Tick();
  EXPECT_THAT(RobotLines(), Contains(HasSubstr("dead mail")));
  EXPECT_THAT(Forwarded(Mails()), ElementsAre("Alice: Elvis"));
  EXPECT_EQ(MessageBoxUp(), kNoWindow);
  EXPECT_THAT(front_end_.notes(), IsEmpty());
}

// The client goes as soon as it has the Send click, before it has sent the mail: by
// quitting, or by signing off (and on again before the robot looks, so that a signed-on
// client alone does not say the mail went).
struct ClientGoneCase {
  const char* name;
  std::vector<std::string> events;  // client events, one second apart
  bool notify_by_im;
};
void PrintTo(const ClientGoneCase& c, std::ostream* os) { *os << c.name; }

class ClientGoneAfterSendTest : public SlowClientTest,
                                public ::testing::WithParamInterface<ClientGoneCase> {};

TEST_P(ClientGoneAfterSendTest, HasDeliveredNothing) {
  StartServing(ScenarioWithMails({"Elvis", "Queen"}, {}, "flashmail", "0.5"));
  robot().menu_form.itemIM.checked = GetParam().notify_by_im;
  QueueSend("Alice", "1");
  int happened = 0;
  WhenAddressed("Alice", 0.3, [&] {
    for (std::size_t i = 0; i < GetParam().events.size(); ++i) {
      loop_.PostTask(Seconds(static_cast<double>(i)), [&, event = GetParam().events[i]] {
        world().RunClientEvent(event);
        ++happened;
      });
    }
  });
  Tick();
  RunFor(5);
  ASSERT_EQ(happened, static_cast<int>(GetParam().events.size()));
  EXPECT_THAT(Mails(), IsEmpty());
  EXPECT_THAT(RobotLines(), Not(Contains(HasSubstr("sent check your box"))));
  EXPECT_THAT(robot().server.List1.items(), IsEmpty());
  EXPECT_THAT(front_end_.notes(), Contains(HasSubstr("not served")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClientGoneAfterSendTest,
    ::testing::Values(ClientGoneCase{"Quit", {"quit"}, false},
                      ClientGoneCase{"SignOffAndOn", {"sign-off", "sign-on"}, false},
                      ClientGoneCase{"SignOffAndOnWhileTheImWaits", {"sign-off", "sign-on"}, true}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A member's request heard while the robot is at a client step of its own, with its place
// in line told by instant message: the answer waits for the serving step, so the two
// messages never share the client's one Send Instant Message window. A request that has
// left the queue meanwhile (the operator clicked it away) is told nothing.
struct AnswerDuringStepCase {
  const char* name;
  const char* step_window;  // the window that shows the robot is at its step
  const char* to_label;     // the label before the recipient's box
  const char* answer;       // Bob's answer (Alice's request has left the queue or not), if any
  bool clicked_away = false;  // Bob's request leaves the queue before the step is over
};
void PrintTo(const AnswerDuringStepCase& c, std::ostream* os) { *os << c.name; }

class InstantAnswerDuringStepTest : public SlowClientTest,
                                    public ::testing::WithParamInterface<AnswerDuringStepCase> {};

TEST_P(InstantAnswerDuringStepTest, WaitsForTheStep) {
  StartServing(ScenarioWithMails({"Elvis", "Queen"}, {}, "flashmail", "0.5"));
  robot().menu_form.Notchat.checked = false;
  robot().menu_form.itemIM.checked = true;
  engine().extras.position_feedback = true;
  QueueSend("Alice", "0");
  bool heard = false;
  watch_ = [&] {
    const Hwnd step = FindDocument(desk(), GetParam().step_window);
    const Hwnd label = FindLabel(desk(), step, GetParam().to_label);
    const Hwnd to = desk().windows.GetWindow(label, kGwHwndNext);
    if (step != kNoWindow && label != kNoWindow && ReadWindowText(desk(), to) == "Alice") {
      TakeChatText(engine(), "\r\nBob:\t!ZorvBot send 1");
      if (GetParam().clicked_away) robot().server.List3.RemoveItem(1);
      heard = true;
      return;
    }
    loop_.PostTask(Seconds(0.01), watch_);
  };
  loop_.PostTask(Duration::zero(), watch_);
  Tick();
  RunFor(10);
  ASSERT_TRUE(heard);
  std::vector<std::string> ims;
  for (const auto& im : Ims()) {
    ims.push_back(im["to"].get<std::string>() + ": " + im["text"].get<std::string>());
  }
  std::vector<std::string> expected = {"Alice: 0 was sent"};
  if (GetParam().answer != nullptr) expected.push_back(std::string("Bob: ") + GetParam().answer);
  EXPECT_EQ(ims, expected);
  EXPECT_THAT(Forwarded(Mails()), ElementsAre("Alice: Elvis"));
  EXPECT_EQ(MessageBoxUp(), kNoWindow);
  EXPECT_EQ(FindDocument(desk(), "Send Instant Message"), kNoWindow);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, InstantAnswerDuringStepTest,
    ::testing::Values(AnswerDuringStepCase{"Forward", "Fwd: Elvis", "To:",
                                           "•§• send queued, number 2 in line"},
                      AnswerDuringStepCase{"WasSentMessage", "Send Instant Message", "To:",
                                           "•§• send queued, number 1 in line"},
                      AnswerDuringStepCase{"ForwardWithTheRequestClickedAway", "Fwd: Elvis",
                                           "To:", nullptr, true}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Stop and Start while the tick waits for a sent mail's outcome: the old tick must not
// take the new run's first request.
TEST_F(SlowClientTest, AStopAndStartDuringATickKeepTheNewRunsQueue) {
  StartServing(ScenarioWithMails({"Elvis", "Queen"}, {}, "flashmail", "0.05"));
  robot().server.Label19.caption = "Stop";
  robot().server.Label11.caption = "1";
  QueueSend("Alice", "0");
  bool restarted = false;
  // Just after the Send click, before the request leaves the queue.
  WhenAddressed("Alice", 0.15, [&] {
    StopServer(engine());
    robot().server.Label11.caption = "0";
    StartServer(engine());
    QueueSend("Bob", "1");
    restarted = true;
  });
  Tick();
  ASSERT_TRUE(restarted);
  RunFor(10);  // the new run's timer serves Bob
  EXPECT_THAT(Forwarded(Mails()), ElementsAre("Alice: Elvis", "Bob: Queen"));
  EXPECT_THAT(robot().server.List3.items(), IsEmpty());
}

// Members waiting when the operator clicks one of them away during the mailing: the
// batch leaves the queue, the newcomer stays.
TEST_F(SlowClientTest, AClickOnTheListQueueDuringAMailingKeepsTheNewcomer) {
  StartServing(Scenario());
  WriteFile("zorv.tmp", "\n\t\x8B 0\x9B one\r\n");
  robot().server.Label25.caption = "0";
  robot().server.List4.AddItem("Alice");
  robot().server.List4.AddItem("Bob");
  WhenAddressed("Alice, Bob", 0, [&] {
    robot().server.List4.AddItem("Carol");  // asks meanwhile
    Click("Server.List4", "Alice");         // the operator drops Alice
  });
  ServeListMailing(engine());
  RunFor(1);
  EXPECT_THAT(robot().server.List4.items(), ElementsAre("Carol"));
  ASSERT_EQ(Mails().size(), 1u);
  EXPECT_EQ(Mails()[0]["to"], nlohmann::json::array({"Alice", "Bob"}));
}

// A Stop during a list of two parts: the second part still goes, so the members, marked
// as served with the list for this run, get all of it.
TEST_F(SlowClientTest, AStopDuringAListOfSeveralPartsFinishesIt) {
  StartServing(Scenario());
  std::string file;
  for (int i = 0; i < 900; ++i) {
    file += "\n\t\x8B " + std::to_string(i) + "\x9B A subject of some length\r\n";
  }
  WriteFile("zorv.tmp", file);
  robot().server.Label25.caption = "0";
  robot().server.List4.AddItem("Alice");
  robot().server.List8.AddItem("Alice");
  // Stop, as the first part is being addressed.
  WhenAddressed("Alice", 0, [&] { robot().server.ServingEnabled = false; });
  ServeListMailing(engine());
  RunFor(1);
  ASSERT_EQ(Mails().size(), 2u);
  std::string parts;
  for (const auto& m : Mails()) parts += m["body"].get<std::string>();
  EXPECT_THAT(parts, HasSubstr(" 899"));
  EXPECT_THAT(robot().server.List4.items(), IsEmpty());
}

// Get Mail rebuilds the list while a request waits: the request is served once the list
// is there, not refused as a number past its end.
TEST_F(SlowClientTest, ARequestWaitingWhileGetMailRebuildsTheListIsServedAfter) {
  StartServing(ScenarioWithMails({"Elvis", "Queen", "Doors"}));
  robot().server.Timer1.set_enabled(true);
  QueueSend("Alice", "2");
  BuildMailList(engine());
  RunFor(10);
  EXPECT_THAT(Forwarded(Mails()), ElementsAre("Alice: Doors"));
}

// Get Mail from New Mail pressed while a mail is being forwarded: the forward finishes
// without waiting for the operator's click on the mail-load prompt, and the build follows.
TEST_F(SlowClientTest, GetMailDuringAForwardWaitsForItToFinish) {
  StartServing(ScenarioWithMails({"Elvis", "Queen"}, {}, "both", "0.3"), /*build=*/false);
  UseNewMail();
  loop_.PostTask(Seconds(3), [this] { robot().flags.MailLoaded = true; });
  BuildMailList(engine());
  ASSERT_EQ(robot().server.List2.ListCount(), 2);
  QueueSend("Alice", "1");
  WhenAddressed("Alice", 0, [this] { Click("Server.Picture16"); });
  // What had been forwarded when the second build began.
  std::optional<std::vector<std::string>> forwarded_at_build;
  std::function<void()> watch_build = [&] {
    if (!engine().mail_list_build.held()) {
      loop_.PostTask(Seconds(0.01), watch_build);
      return;
    }
    forwarded_at_build = Forwarded(Mails());
  };
  loop_.PostTask(Duration::zero(), watch_build);
  Tick();

  EXPECT_THAT(Forwarded(Mails()), ElementsAre("Alice: Queen"));
  ASSERT_TRUE(forwarded_at_build.has_value());
  EXPECT_THAT(*forwarded_at_build, ElementsAre("Alice: Queen"));
}

// The operator's Rest Server takes a stuck request off the head; when the stuck tick gives
// up, it drops no one else and names the member it gave up on.
TEST_F(SlowClientTest, RestServerOnAStuckRequestKeepsTheNextOne) {
  std::string toml = ScenarioWithMails({"Elvis", "Queen"});
  toml.insert(toml.find("[[member]]"), "never_opens = [\"mail\"]\n");
  StartServing(toml);
  robot().menu_form.gdhdfhdfh.enabled = true;
  QueueSend("Alice", "0");
  QueueSend("Bob", "1");
  std::vector<std::string> after_rest;
  loop_.PostTask(Seconds(15), [&] {
    Menu("gdhdfhdfh");
    after_rest = robot().server.List3.items();
  });
  Tick();

  EXPECT_THAT(after_rest, ElementsAre("Bob - SEND 1"));
  EXPECT_THAT(robot().server.List3.items(), ElementsAre("Bob - SEND 1"));
  ASSERT_EQ(front_end_.notes().size(), 1u);
  EXPECT_THAT(front_end_.notes()[0], HasSubstr("The request of Alice for mail 0 was dropped"));
}

// A Get Mail pressed while the client is signed off ends with the mail list emptied: the
// requests waiting are no numbers past the end of a list, and stay queued for the next
// Get Mail.
TEST_F(SlowClientTest, RequestsWaitWhileAGetMailThatEndedEarlyLeftNoList) {
  StartServing(ScenarioWithMails({"Elvis", "Queen", "Doors"}));
  ServerWindow& s = robot().server;
  QueueSend("Alice", "2");
  world().RunClientEvent("sign-off");
  RunFor(1);
  BuildMailList(engine());
  ASSERT_EQ(s.List2.ListCount(), 0);
  Tick();
  Tick();
  EXPECT_THAT(s.List3.items(), ElementsAre("Alice - SEND 2"));
  world().RunClientEvent("sign-on");
  RunFor(5);
  BuildMailList(engine());
  ASSERT_GT(s.List2.ListCount(), 0);
  Tick();
  RunFor(10);
  EXPECT_THAT(Forwarded(Mails()), ElementsAre("Alice: Doors"));
}

}  // namespace
}  // namespace zorv
