#include "server/list_mailing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "server/mail_composer.h"
#include "serving_fixture.h"

namespace zorv {
namespace {

constexpr const char* kPlainSubject = "•§• òrmvàlè fìnàl sèrvèr mail list";

class ListMailingTest : public ServingTest {
 protected:
  void StartMailing(const std::string& toml = Scenario()) {
    StartServing(toml, /*build=*/false);
    robot().server.Label25.caption = "0";
  }
  void Wait(const std::vector<std::string>& names) {
    for (const std::string& name : names) robot().server.List4.AddItem(name);
  }
  // A list file of `size` bytes: lines of 100 bytes, the last one making up the size.
  static std::string ListFile(std::size_t size) {
    std::string file;
    int line = 0;
    while (size - file.size() >= 200) {
      std::string text = "line " + std::to_string(line++);
      file += text + std::string(98 - text.size(), '.') + "\r\n";
    }
    const std::size_t rest = size - file.size();
    file += std::string(rest - 2, 'x') + "\r\n";
    return file;
  }
  // The part text of a list mail: what follows the banner.
  static std::string PartOf(const nlohmann::json& mail) {
    const std::string body = mail["body"];
    const std::size_t end = body.find("</A>\r\r\r");
    return end == std::string::npos ? std::string() : body.substr(end + 7);
  }
  static std::vector<std::string> Names(const char* prefix, int n) {
    std::vector<std::string> names;
    for (int i = 1; i <= n; ++i) names.push_back(prefix + std::to_string(100 + i).substr(1));
    return names;
  }
};

struct SizeCase {
  std::size_t size;
  std::vector<std::string> subjects;
};

class ListMailingSizeTest : public ListMailingTest,
                            public ::testing::WithParamInterface<SizeCase> {};

TEST_P(ListMailingSizeTest, LongListsGoOutInNumberedPartsEndingAtLineEnds) {
  StartMailing();
  const std::string file = ListFile(GetParam().size);
  ASSERT_EQ(file.size(), GetParam().size);
  WriteFile("zorv.tmp", file);
  Wait({"Alice"});
  EXPECT_EQ(ServeListMailing(engine()), TickFlow::kEndTick);
  RunFor(1);

  ASSERT_EQ(Mails().size(), GetParam().subjects.size());
  std::string joined;
  std::vector<std::string> lines;
  const std::vector<nlohmann::json> mails = Mails();
  for (std::size_t i = 0; i < mails.size(); ++i) {
    const nlohmann::json& mail = mails[i];
    EXPECT_EQ(mail["subject"], GetParam().subjects[i]);
    EXPECT_EQ(mail["to"], nlohmann::json::array({"Alice"}));
    EXPECT_EQ(mail["via"], "compose");
    const std::string part = PartOf(mail);
    EXPECT_LE(part.size(), 28900u);
    EXPECT_EQ(part.substr(part.size() - 2), "\r\n");
    joined += part;
    lines.push_back("•§• alice list • " + std::to_string(i + 1) + "• sent check your box");
  }
  EXPECT_EQ(joined, file);
  EXPECT_EQ(RobotLines(), lines);
  EXPECT_EQ(robot().server.List1.items(), (std::vector<std::string>{"Alice - SEND LIST"}));
  EXPECT_TRUE(robot().server.List4.items().empty());
  EXPECT_EQ(robot().server.Label25.caption, "1");
}

INSTANTIATE_TEST_SUITE_P(ListMailingSizes, ListMailingSizeTest,
                         ::testing::Values(SizeCase{28899, {kPlainSubject}},
                                           SizeCase{28900, {kPlainSubject}},
                                           SizeCase{28901,
                                                    {"•§• òrmvàlè fìnàl sèrvèr mail list • 1•",
                                                     "•§• òrmvàlè fìnàl sèrvèr mail list • 2•"}},
                                           SizeCase{60000,
                                                    {"•§• òrmvàlè fìnàl sèrvèr mail list • 1•",
                                                     "•§• òrmvàlè fìnàl sèrvèr mail list • 2•",
                                                     "•§• òrmvàlè fìnàl sèrvèr mail list • 3•"}}));

struct GroupCase {
  int members;
  std::vector<std::string> lines;
  const char* countdown_after;
};

class ListMailingGroupTest : public ListMailingTest,
                             public ::testing::WithParamInterface<GroupCase> {};

TEST_P(ListMailingGroupTest, EveryoneIsMailedAndAnnouncedInGroupsOfThree) {
  StartMailing();
  WriteFile("zorv.tmp", "\n\t\x8B 0\x9B one\r\n");
  const std::vector<std::string> names = Names("M", GetParam().members);
  Wait(names);
  ServeListMailing(engine());
  RunFor(1);

  ASSERT_EQ(Mails().size(), 1u);
  EXPECT_EQ(Mails()[0]["to"].size(), names.size());
  EXPECT_EQ(RobotLines(), GetParam().lines);
  EXPECT_EQ(robot().server.List1.ListCount(), GetParam().members);
  EXPECT_EQ(robot().server.Label25.caption, GetParam().countdown_after);
}

std::vector<std::string> ThirtyAnnounced() {
  std::vector<std::string> lines;
  for (int first = 1; first <= 30; first += 3) {
    lines.push_back("•§• m" + std::to_string(100 + first).substr(1) + "-m" +
                    std::to_string(101 + first).substr(1) + "-m" +
                    std::to_string(102 + first).substr(1) + " list • 1• sent check your box");
  }
  return lines;
}

INSTANTIATE_TEST_SUITE_P(
    ListMailingGroups, ListMailingGroupTest,
    ::testing::Values(
        GroupCase{1, {"•§• m01 list • 1• sent check your box"}, "1"},
        GroupCase{3, {"•§• m01, m02, m03 list • 1• sent check your box"}, "1"},
        // From 4 to 29 members the tick ends after the announcement, before the restart.
        GroupCase{4,
                  {"•§• m01-m02-m03 list • 1• sent check your box",
                   "•§• m04 list • 1• sent check your box"},
                  "0"},
        GroupCase{8,
                  {"•§• m01-m02-m03 list • 1• sent check your box",
                   "•§• m04-m05-m06 list • 1• sent check your box",
                   "•§• m07-m08 list • 1• sent check your box"},
                  "0"},
        GroupCase{31, ThirtyAnnounced(), "1"}));

// The room hears the groups of three a step apart, with a pause of 5 s after the 6th, the
// 18th and the 30th member (the last one announced) before the mailing goes on. A line is
// heard a reaction of the client after it is sent: the last pause looks a little shorter.
TEST_F(ListMailingTest, AnnouncementPausesAfterTheSixthEighteenthAndThirtiethMember) {
  StartMailing();
  WriteFile("zorv.tmp", "\n\t\x8B 0\x9B one\r\n");
  Wait(Names("M", 31));
  ServeListMailing(engine());
  const double returned = loop_.NowSeconds();

  std::vector<double> said;
  for (const nlohmann::json& line : world_->recorder().OfType("room")) {
    if (line["who"] == "ZorvBot") said.push_back(line["t"].get<double>());
  }
  ASSERT_EQ(said.size(), 10u);
  said.push_back(returned);
  for (std::size_t i = 1; i < said.size(); ++i) {
    const double gap = said[i] - said[i - 1];
    const bool after_pause = i == 2 || i == 6 || i == 10;  // after m06, m18 and m30
    EXPECT_EQ(gap >= 4.5, after_pause) << "step " << i + 1 << " came " << gap << " s after";
    EXPECT_LT(gap, 6.0) << "step " << i + 1;
  }
}

TEST_F(ListMailingTest, FullMailboxDropsTheMemberAndTheOthersGetThePartAgain) {
  StartMailing(Scenario("[[member]]\nname = \"Carol\"\nmailbox = \"full\"\n"));
  WriteFile("zorv.tmp", "\n\t\x8B 0\x9B one\r\n");
  Wait({"Alice", "Carol", "Bob"});
  ServeListMailing(engine());
  RunFor(1);

  ASSERT_EQ(RefusedMails().size(), 1u);
  EXPECT_EQ(RefusedMails()[0]["to"], nlohmann::json::array({"Carol"}));
  ASSERT_EQ(Mails().size(), 1u);
  EXPECT_EQ(Mails()[0]["to"], nlohmann::json::array({"Alice", "Bob"}));
  EXPECT_EQ(RobotLines(),
            (std::vector<std::string>{"•§• alice, bob list • 1• sent check your box"}));
  EXPECT_EQ(robot().server.List1.items(),
            (std::vector<std::string>{"Alice - SEND LIST", "Bob - SEND LIST"}));
  EXPECT_TRUE(robot().server.List4.items().empty());
  EXPECT_EQ(ClientChild("Error"), kNoWindow);
  EXPECT_EQ(ClientChild("Compose Mail"), kNoWindow);
}

// Only the name the Error window names leaves the queue, compared whole: "Car" is not
// Carol, and "Mail" is not a word of the window's preamble.
TEST_F(ListMailingTest, FullMailboxDropsOnlyTheMemberItNames) {
  StartMailing(Scenario("[[member]]\nname = \"Carol\"\nmailbox = \"full\"\n"
                        "[[member]]\nname = \"Car\"\n[[member]]\nname = \"Mail\"\n"));
  WriteFile("zorv.tmp", "\n\t\x8B 0\x9B one\r\n");
  Wait({"Car", "Carol", "Mail"});
  ServeListMailing(engine());
  RunFor(1);

  ASSERT_EQ(Mails().size(), 1u);
  EXPECT_EQ(Mails()[0]["to"], nlohmann::json::array({"Car", "Mail"}));
  EXPECT_EQ(robot().server.List1.items(),
            (std::vector<std::string>{"Car - SEND LIST", "Mail - SEND LIST"}));
}

TEST_F(ListMailingTest, ComposeWindowOfTheOlderLayout) {
  StartMailing(Scenario({}, 25));
  WriteFile("zorv.tmp", "\n\t\x8B 0\x9B one\r\n");
  Wait({"Alice"});
  ServeListMailing(engine());
  RunFor(1);
  ASSERT_EQ(Mails().size(), 1u);
  EXPECT_EQ(PartOf(Mails()[0]), "\n\t‹ 0› one\r\n");
}

struct CountdownCase {
  const char* before;
  const char* timing;  // the checked timing item
  const char* after;
};

class ListMailingCountdownTest : public ListMailingTest,
                                 public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(ListMailingCountdownTest, CountdownIsRestartedFromTheTiming) {
  StartMailing();
  robot().menu_form.min1.checked = false;
  robot().menu_form.form.FindMenuItem(GetParam().timing)->checked = true;
  robot().server.Label25.caption = GetParam().before;
  ServeListMailing(engine());
  EXPECT_EQ(robot().server.Label25.caption, GetParam().after);
  EXPECT_TRUE(Mails().empty());
}

INSTANTIATE_TEST_SUITE_P(ListMailingCountdowns, ListMailingCountdownTest,
                         ::testing::Values(CountdownCase{"-1", "min3", "3"},
                                           CountdownCase{"0", "min5", "5"},  // nobody waiting
                                           CountdownCase{"4", "min2", "4"},  // counting down
                                           CountdownCase{"-1", "jhgdgff", "-1"},
                                           CountdownCase{"0", "jhgdgff", "0"}));

TEST_F(ListMailingTest, SendListAsAskedMailsOnEveryTick) {
  StartMailing();
  robot().menu_form.min1.checked = false;
  robot().menu_form.jhgdgff.checked = true;
  WriteFile("zorv.tmp", "\n\t\x8B 0\x9B one\r\n");
  Wait({"Alice"});
  Tick();
  Wait({"Bob"});
  Tick();

  ASSERT_EQ(Mails().size(), 2u);
  EXPECT_EQ(Mails()[1]["to"], nlohmann::json::array({"Bob"}));
  EXPECT_EQ(robot().server.Label25.caption, "0");
}

TEST_F(ListMailingTest, MissingFileKeepsTheMembersWaiting) {
  StartMailing();
  Wait({"Alice"});
  ServeListMailing(engine());

  EXPECT_EQ(robot().server.List4.items(), (std::vector<std::string>{"Alice"}));
  EXPECT_EQ(robot().server.Label25.caption, "1");
  EXPECT_EQ(front_end_.notes().size(), 1u);
  EXPECT_TRUE(Mails().empty());
}

// A list file that cannot be read is told once for its cause, not at every tick, and the
// members keep waiting for a list that can be read.
TEST_F(ListMailingTest, UnreadableFileIsToldOnceForEachCause) {
  StartMailing();
  robot().menu_form.min1.checked = false;
  robot().menu_form.jhgdgff.checked = true;
  Wait({"Alice"});
  for (int i = 0; i < 20; ++i) Tick();
  ASSERT_EQ(::mkfifo(robot().DataFile("zorv.tmp").c_str(), 0600), 0);
  for (int i = 0; i < 20; ++i) Tick();

  ASSERT_EQ(front_end_.notes().size(), 2u);
  EXPECT_NE(front_end_.notes()[0].find("No such file"), std::string::npos);
  EXPECT_NE(front_end_.notes()[1].find("not a regular file"), std::string::npos);
  EXPECT_TRUE(Mails().empty());
  EXPECT_EQ(robot().server.List4.items(), (std::vector<std::string>{"Alice"}));

  std::filesystem::remove(robot().DataFile("zorv.tmp"));
  WriteFile("zorv.tmp", "\n\t\x8B 0\x9B one\r\n");
  Tick();
  ASSERT_EQ(Mails().size(), 1u);
  EXPECT_EQ(front_end_.notes().size(), 2u);
}

}  // namespace
}  // namespace zorv

namespace zorv {
namespace {

struct PartCase {
  std::string file;
  std::int64_t position;
  std::string text;
  bool last;
};

class ListMailingPartTest : public ::testing::TestWithParam<PartCase> {};

TEST_P(ListMailingPartTest, PartEndsAtTheLastLineEndWithinTheLimit) {
  std::istringstream file(GetParam().file);
  const MailPart part = ReadMailPart(file, GetParam().position);
  EXPECT_EQ(part.text.size(), GetParam().text.size());
  EXPECT_EQ(part.text, GetParam().text);
  EXPECT_EQ(part.last, GetParam().last);
}

INSTANTIATE_TEST_SUITE_P(
    ListMailingParts, ListMailingPartTest,
    ::testing::Values(PartCase{"a\r\nb\r\n", 1, "a\r\nb\r\n", true},
                      PartCase{"a\r\nb\r\n", 4, "b\r\n", true},
                      PartCase{"a\r\nbc", 1, "a\r\n", false},  // a last line without its end
                      PartCase{"a\r\nbc", 4, "bc", true},
                      PartCase{"a\r\n", 9, "", true},  // past the end
                      PartCase{std::string("a\r\nb\0c\r\n", 8), 1, "a\r\n", false},
                      // A line longer than a mail carries goes as it was read.
                      PartCase{std::string(30000, 'x') + "\r\n", 1, std::string(28900, 'x'),
                               false},
                      PartCase{std::string(28898, 'x') + "\r\n" + "y\r\n", 1,
                               std::string(28898, 'x') + "\r\n", false}));

}  // namespace
}  // namespace zorv
