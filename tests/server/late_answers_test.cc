// Mails whose outcome comes late or stays on screen: a client that keeps a sent mail open,
// one slower than the robot's wait for a sent mail, an Error window that does not close, a
// dead-mail box that comes after the wait, a client gone in the middle of a list, and one
// gone just after it took a mail.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/document_windows.h"
#include "client/window_actions.h"
#include "client/window_locator.h"
#include "serving_fixture.h"
#include "server/list_mailing.h"

namespace zorv {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

enum class Section { kSend, kList, kFind };

class LateAnswersTest : public ServingTest {
 protected:
  // Alice's request in `section`: SEND 1, the list, or a search for "elvis".
  void AliceAsks(Section section) {
    ServerWindow& s = robot().server;
    switch (section) {
      case Section::kSend:
        QueueSend("Alice", "1");
        break;
      case Section::kList:
        s.List4.AddItem("Alice");
        break;
      case Section::kFind:
        s.List5.AddItem("Alice;elvis");
        break;
    }
  }
  // Runs `action` once, as soon as `ready` holds (looked at every 10 ms).
  void When(std::function<bool()> ready, std::function<void()> action) {
    watch_ = [this, ready = std::move(ready), action = std::move(action)] {
      if (ready()) {
        action();
        return;
      }
      loop_.PostTask(Seconds(0.01), watch_);
    };
    loop_.PostTask(Duration::zero(), watch_);
  }
  std::vector<std::string> Subjects() const {
    std::vector<std::string> out;
    for (const auto& m : Mails()) {
      out.push_back(m["to"][0].get<std::string>() + ": " + m["subject"].get<std::string>());
    }
    return out;
  }
  // The robot leaves no mail window, Error window or message box behind.
  void ExpectClientScreenClear() {
    EXPECT_EQ(ClientChild("Subject:"), kNoWindow);
    EXPECT_EQ(FindDocument(desk(), "Error"), kNoWindow);
    EXPECT_EQ(MessageBoxUp(), kNoWindow);
  }
  std::function<void()> watch_;
};

enum class Fault { kClientKeepsSentMailOpen, kClientSlowerThanTheWait };
struct DeliveredCase {
  const char* name;
  Section section;
  Fault fault;
  std::vector<std::string> mails;  // recipient: subject, each once
};
void PrintTo(const DeliveredCase& c, std::ostream* os) { *os << c.name; }

class DeliveredOnceTest : public LateAnswersTest,
                          public ::testing::WithParamInterface<DeliveredCase> {};

// The client took the mail, but its window stayed (or the robot's wait ran out first): it
// is delivered, never sent again at the next tick, and never noted as given up.
TEST_P(DeliveredOnceTest, AMailTheClientTookIsNotSentAgain) {
  const DeliveredCase& c = GetParam();
  const bool slow = c.fault == Fault::kClientSlowerThanTheWait;
  if (slow) settings_.delivery_wait_limit = Seconds(1);
  StartServing(ScenarioWithMails({"Elvis", "Queen", "Doors"}, {}, "flashmail", slow ? "2" : "0.05"),
               true, slow ? MailOptions::kRobots : MailOptions::kClientDefaults);
  ServerWindow& s = robot().server;
  AliceAsks(c.section);
  if (c.section == Section::kSend) QueueSend("Bob", "2");
  for (int tick = 0; tick < 3; ++tick) {
    s.Label25.caption = "0";  // the list countdown has run out again
    Tick();
  }
  RunFor(10);
  EXPECT_THAT(Subjects(), ::testing::UnorderedElementsAreArray(c.mails));
  EXPECT_THAT(s.List3.items(), IsEmpty());
  EXPECT_THAT(s.List4.items(), IsEmpty());
  EXPECT_THAT(s.List5.items(), IsEmpty());
  EXPECT_THAT(front_end_.notes(), Not(Contains(HasSubstr("dropped"))));
  EXPECT_THAT(front_end_.notes(), Not(Contains(HasSubstr("not sent"))));
  if (c.section == Section::kSend && !slow) {
    EXPECT_THAT(RobotLines(), Contains("•§• bob •2• sent check your box"));
  }
  ExpectClientScreenClear();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeliveredOnceTest,
    ::testing::Values(
        DeliveredCase{"ForwardKeptOpen", Section::kSend, Fault::kClientKeepsSentMailOpen,
                      {"Alice: Queen", "Bob: Doors"}},
        DeliveredCase{"ListKeptOpen", Section::kList, Fault::kClientKeepsSentMailOpen,
                      {"Alice: •§• òrmvàlè fìnàl sèrvèr mail list"}},
        DeliveredCase{"ResultsKeptOpen", Section::kFind, Fault::kClientKeepsSentMailOpen,
                      {"Alice: •§• òrmvàlè fìnàl sèrvèr  •results•"}},
        DeliveredCase{"ForwardSlow", Section::kSend, Fault::kClientSlowerThanTheWait,
                      {"Alice: Queen", "Bob: Doors"}},
        DeliveredCase{"ListSlow", Section::kList, Fault::kClientSlowerThanTheWait,
                      {"Alice: •§• òrmvàlè fìnàl sèrvèr mail list"}},
        DeliveredCase{"ResultsSlow", Section::kFind, Fault::kClientSlowerThanTheWait,
                      {"Alice: •§• òrmvàlè fìnàl sèrvèr  •results•"}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Alice's mailbox is full and the client's Error window does not answer its OK: the robot
// closes it, and Bob's forward is not taken for refused because of it.
TEST_F(LateAnswersTest, AnErrorWindowThatStaysIsNotTheNextMailsOutcome) {
  StartServing(
      "[client]\ngeneration = 3\nscreen_name = \"ZorvBot\"\nlatency = 0.05\n"
      "[[member]]\nname = \"Alice\"\nmailbox = \"full\"\n[[member]]\nname = \"Bob\"\n"
      "[[mail]]\nsubject = \"Elvis\"\n[[mail]]\nsubject = \"Queen\"\n");
  When([&] { return FindDocument(desk(), "Error") != kNoWindow; },
       [&] {
         const Hwnd ok = FindLabel(desk(), FindDocument(desk(), "Error"), "OK");
         SetWindowText(desk(), ok, "Hold on");
       });
  QueueSend("Alice", "0");
  QueueSend("Bob", "1");
  Tick();
  Tick();
  RunFor(10);
  std::vector<std::string> to_bob;
  for (const auto& m : Mails()) to_bob.push_back(m["forwarded"].get<std::string>());
  EXPECT_THAT(to_bob, ElementsAre("Queen"));
  EXPECT_THAT(RobotLines(), ElementsAre("•§• alice  mailbox is full - blocked",
                                        "•§• bob •1• sent check your box"));
  EXPECT_THAT(front_end_.notes(), Contains(HasSubstr("Error window did not close")));
  ExpectClientScreenClear();
}

// Alice's mail is no longer there and the client says so only after the robot stopped
// waiting: the box is closed before Bob's mail is written and not taken for its outcome.
TEST_F(LateAnswersTest, ALateDeadMailBoxIsNotTheNextMembersOutcome) {
  StartServing(ScenarioWithMails({"Elvis"}, "[[mail]]\nsubject = \"Gone\"\ndead = true\n",
                                 "flashmail", "2"));
  QueueSend("Alice", "1");
  QueueSend("Bob", "0");
  settings_.delivery_wait_limit = Seconds(1);  // shorter than the client takes, for Alice's
  Tick();
  settings_.delivery_wait_limit = Seconds(120);
  Tick();
  RunFor(10);
  EXPECT_THAT(RobotLines(), ElementsAre("•§• bob •0• sent check your box"));
  EXPECT_THAT(Subjects(), ElementsAre("Bob: Elvis"));
  EXPECT_THAT(front_end_.notes(), Contains(HasSubstr("answered an earlier mail")));
  ExpectClientScreenClear();
}

// The client quits as the second of three parts is sent, and comes back: the mailing goes
// on at part 2 to the same members, and never mails part 1 again.
// Between the two, the list may be built anew: grown at its end, the parts mailed are
// unchanged and it goes on; changed in them, it goes out whole again.
enum class Meanwhile { kNothing, kListGrows, kListChanges };
struct CutShortCase {
  const char* name;
  Section section;  // kList or kFind
  const char* subject;
  std::vector<std::string> to;
  Meanwhile meanwhile = Meanwhile::kNothing;
  std::vector<int> parts = {1, 2, 3};  // the part numbers mailed, in order
};
void PrintTo(const CutShortCase& c, std::ostream* os) { *os << c.name; }

class CutShortTest : public LateAnswersTest {
 protected:
  // A list (and mail list) of three parts; the client quits as part 2 is about to be sent
  // and comes back.
  std::string MailingCutShortAtPart2(Section section) {
    StartServing(Scenario(), /*build=*/false);
    ServerWindow& s = robot().server;
    std::string file;
    for (int line = 0; file.size() < 70000; ++line) {
      const std::string entry = "(" + std::to_string(line) + ") elvis " + std::string(84, 'x');
      file += entry + "\r\n";
      s.List2.AddItem(entry);
    }
    if (section == Section::kList) {
      WriteFile("zorv.tmp", file);
      s.List4.AddItem("Alice");
      s.List4.AddItem("Bob");
    } else {
      s.List5.AddItem("Alice;elvis");
    }
    When(
        [&] {
          const Hwnd compose = FindDocument(desk(), "Compose Mail");
          const Hwnd subject = desk().windows.GetWindow(FindLabel(desk(), compose, "Subject:"),
                                                        kGwHwndNext);
          return compose != kNoWindow && ReadWindowText(desk(), subject).ends_with(" 2\x95");
        },
        [&] { world().RunClientEvent("quit"); });
    s.Label25.caption = "0";
    Tick();
    EXPECT_EQ(Mails().size(), 1u);
    world().RunClientEvent("start");
    RunFor(1);
    world().RunClientEvent("sign-on");
    RunFor(5);
    return file;
  }
};

class CutShortCasesTest : public CutShortTest,
                          public ::testing::WithParamInterface<CutShortCase> {};

TEST_P(CutShortCasesTest, AMailingCutShortGoesOnWhereItStopped) {
  const CutShortCase& c = GetParam();
  const std::string file = MailingCutShortAtPart2(c.section);
  ServerWindow& s = robot().server;
  if (c.meanwhile == Meanwhile::kListGrows) WriteFile("zorv.tmp", file + "(9999) new\r\n");
  if (c.meanwhile == Meanwhile::kListChanges) WriteFile("zorv.tmp", "(new) first\r\n" + file);
  s.Label25.caption = "0";
  Tick();
  RunFor(10);
  std::vector<std::string> subjects;
  for (const auto& m : Mails()) subjects.push_back(m["subject"].get<std::string>());
  std::vector<std::string> expected;
  for (const int part : c.parts) {
    expected.push_back(std::string(c.subject) + " • " + std::to_string(part) + "•");
  }
  EXPECT_THAT(subjects, ::testing::ElementsAreArray(expected));
  for (const auto& m : Mails()) EXPECT_THAT(m["to"], ::testing::ElementsAreArray(c.to));
  EXPECT_THAT(s.List4.items(), IsEmpty());
  EXPECT_THAT(s.List5.items(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CutShortCasesTest,
    ::testing::Values(CutShortCase{"List", Section::kList, "•§• òrmvàlè fìnàl sèrvèr mail list",
                                   {"Alice", "Bob"}},
                      CutShortCase{"ListGrownMeanwhile", Section::kList,
                                   "•§• òrmvàlè fìnàl sèrvèr mail list", {"Alice", "Bob"},
                                   Meanwhile::kListGrows},
                      CutShortCase{"ListChangedMeanwhile", Section::kList,
                                   "•§• òrmvàlè fìnàl sèrvèr mail list", {"Alice", "Bob"},
                                   Meanwhile::kListChanges, {1, 1, 2, 3}},
                      CutShortCase{"SearchResults", Section::kFind,
                                   "•§• òrmvàlè fìnàl sèrvèr results", {"Alice"}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Carol asks for the list while Alice's and Bob's mailing waits to go on: once it has, she
// gets the whole list in the same tick, not a list period later.
TEST_F(CutShortTest, AMemberWhoAskedMeanwhileGetsTheWholeListRightAfter) {
  MailingCutShortAtPart2(Section::kList);
  ServerWindow& s = robot().server;
  s.List4.AddItem("Carol");
  s.Label25.caption = "0";
  Tick();
  RunFor(10);
  EXPECT_THAT(Subjects(), ElementsAre("Alice: •§• òrmvàlè fìnàl sèrvèr mail list • 1•",
                                      "Alice: •§• òrmvàlè fìnàl sèrvèr mail list • 2•",
                                      "Alice: •§• òrmvàlè fìnàl sèrvèr mail list • 3•",
                                      "Carol: •§• òrmvàlè fìnàl sèrvèr mail list • 1•",
                                      "Carol: •§• òrmvàlè fìnàl sèrvèr mail list • 2•",
                                      "Carol: •§• òrmvàlè fìnàl sèrvèr mail list • 3•"));
  EXPECT_THAT(Mails()[1]["to"], ElementsAre("Alice", "Bob"));
  EXPECT_THAT(Mails()[3]["to"], ElementsAre("Carol"));
  EXPECT_THAT(s.List4.items(), IsEmpty());
}

// The client takes the mail while the robot is busy elsewhere (a room notice running inside
// the Send click's pause), then quits or signs off; by the time the robot looks, the window
// has gone with the client (the box confirming the mail stays through a sign-off). The mail
// went out: it is not mailed again, nor noted as not sent, once the client is back.
struct TakenBeforeGoneCase {
  const char* name;
  Section section;
  bool window_stays;   // the client's own options: the sent mail's window stays, confirmed
  const char* gone;    // "quit" or "sign-off", right after the client took the mail
  double gone_after;   // seconds
  const char* mail;    // recipient: subject
};
void PrintTo(const TakenBeforeGoneCase& c, std::ostream* os) { *os << c.name; }

class TakenBeforeGoneTest : public LateAnswersTest,
                            public ::testing::WithParamInterface<TakenBeforeGoneCase> {};

TEST_P(TakenBeforeGoneTest, AMailTakenJustBeforeTheClientWentIsNotSentAgain) {
  const TakenBeforeGoneCase& c = GetParam();
  StartServing(ScenarioWithMails({"Elvis", "Queen", "Doors"}), true,
               c.window_stays ? MailOptions::kClientDefaults : MailOptions::kRobots);
  ServerWindow& s = robot().server;
  AliceAsks(c.section);
  When([&] { return !Mails().empty(); },
       [&] {
         loop_.PostTask(Seconds(c.gone_after), [&] { world().RunClientEvent(c.gone); });
         Pause(desk(), 3);
       });
  s.Label25.caption = "0";
  Tick();
  if (std::string_view(c.gone) == "quit") {
    world().RunClientEvent("start");
    RunFor(1);
  }
  world().RunClientEvent("sign-on");
  RunFor(5);
  s.Label25.caption = "0";
  Tick();
  RunFor(10);
  EXPECT_THAT(Subjects(), ElementsAre(c.mail));
  EXPECT_THAT(s.List3.items(), IsEmpty());
  EXPECT_THAT(s.List4.items(), IsEmpty());
  EXPECT_THAT(s.List5.items(), IsEmpty());
  EXPECT_THAT(front_end_.notes(), Not(Contains(HasSubstr("went away before"))));
  ExpectClientScreenClear();
}

constexpr const char* kResults = "Alice: •§• òrmvàlè fìnàl sèrvèr  •results•";
constexpr const char* kList = "Alice: •§• òrmvàlè fìnàl sèrvèr mail list";

INSTANTIATE_TEST_SUITE_P(
    Cases, TakenBeforeGoneTest,
    ::testing::Values(
        TakenBeforeGoneCase{"ResultsWindowClosesThenQuit", Section::kFind, false, "quit", 1, kResults},
        TakenBeforeGoneCase{"ResultsConfirmedThenQuit", Section::kFind, true, "quit", 1, kResults},
        TakenBeforeGoneCase{"ListWindowClosesThenQuit", Section::kList, false, "quit", 1, kList},
        TakenBeforeGoneCase{"ListConfirmedThenQuit", Section::kList, true, "quit", 1, kList},
        TakenBeforeGoneCase{"ResultsConfirmedThenSignOffAtOnce", Section::kFind, true, "sign-off",
                            0, kResults},
        TakenBeforeGoneCase{"ListConfirmedThenSignOffAtOnce", Section::kList, true, "sign-off", 0,
                            kList},
        TakenBeforeGoneCase{"ForwardConfirmedThenSignOffAtOnce", Section::kSend, true, "sign-off",
                            0, "Alice: Queen"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace zorv
