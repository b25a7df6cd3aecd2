#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "server/mail_list_builder.h"
#include "serving_fixture.h"

namespace zorv {
namespace {

using MailListTest = ServingTest;

constexpr const char* kReady = "                 Mail list ready..Hit Start";

class MailListGenerationTest : public ServingTest, public ::testing::WithParamInterface<int> {};

TEST_P(MailListGenerationTest, FlashMailGivesEntriesFileAndProgress) {
  Start(std::string("[client]\ngeneration = ") + std::to_string(GetParam()) +
            "\nscreen_name = \"ZorvBot\"\nlatency = 0.05\n"
            "[[mail]]\nsubject = \"one\"\n[[mail]]\nsubject = \"two\"\n"
            "[[mail]]\nsubject = \"three\"\n[[mail]]\nsubject = \"new only\"\nbox = \"new\"\n",
        /*load=*/false);
  robot().menu_form.itemFlashMail.checked = true;
  BuildMailList(engine());

  const ServerWindow& s = robot().server;
  EXPECT_EQ(s.List2.items(), (std::vector<std::string>{"( 0) one", "( 1) two", "( 2) three"}));
  EXPECT_EQ(ReadFile("zorv.tmp"),
            "\n\t\x8B 0\x9B one\r\n\n\t\x8B 1\x9B two\r\n\n\t\x8B 2\x9B three\r\n");
  EXPECT_EQ(s.Label22.caption, "Building Mail List... (Mail  2 of  3)");
  EXPECT_EQ(s.Label21.caption, kReady);
  EXPECT_FALSE(s.Label21.visible);
  EXPECT_TRUE(s.Label6.visible);
  EXPECT_TRUE(s.Label7.visible);
  EXPECT_EQ(front_end_.sounds(), (std::vector<std::string>{"zorv2.wav"}));
  EXPECT_FALSE(engine().mail_list_build.held());
  EXPECT_TRUE(front_end_.notes().empty());
}

INSTANTIATE_TEST_SUITE_P(MailListGenerations, MailListGenerationTest, ::testing::Values(3, 25));

TEST_F(MailListTest, FileHoldsTheRecordsByteForByte) {
  StartServing(ScenarioWithMails({"Hi", "News"}));
  const std::string expected = {0x0A,   0x09, '\x8B', 0x20, 0x30, '\x9B', 0x20, 0x48,
                                0x69,   0x0D, 0x0A,   0x0A, 0x09, '\x8B', 0x20, 0x31,
                                '\x9B', 0x20, 0x4E,   0x65, 0x77, 0x73,   0x0D, 0x0A};
  EXPECT_EQ(ReadFile("zorv.tmp"), expected);
}

struct LineCase {
  std::string line;
  std::string subject;
};

class MailListLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(MailListLineTest, SubjectFollowsTheSecondTab) {
  EXPECT_EQ(MailSubjectOfLine(GetParam().line), GetParam().subject);
}

INSTANTIATE_TEST_SUITE_P(MailListLines, MailListLineTest,
                         ::testing::Values(LineCase{"05/12/97\tPostmaster\tHello", "Hello"},
                                           LineCase{"no tabs at all", "no tabs at all"},
                                           LineCase{"one\ttab", "tab"},
                                           LineCase{"a\tb\tc\td", "c\td"},
                                           LineCase{std::string("a\tb\tsub\0junk", 13), "sub"},
                                           LineCase{"", ""}));

TEST_F(MailListTest, ClosedClientEmptiesTheListAndKeepsTheBanner) {
  StartServing(Scenario());
  const std::string previous = ReadFile("zorv.tmp");
  world().RunClientEvent("quit");
  RunFor(1);

  BuildMailList(engine());
  const ServerWindow& s = robot().server;
  EXPECT_TRUE(s.List2.items().empty());
  EXPECT_TRUE(s.Label21.visible);
  EXPECT_EQ(s.Label21.caption, kReady);  // the second build shows the ready text from the start
  EXPECT_FALSE(s.Label6.visible);
  EXPECT_FALSE(s.Label7.visible);
  EXPECT_EQ(ReadFile("zorv.tmp"), previous);
}

TEST_F(MailListTest, EmptyMailboxLeavesThePreviousFile) {
  StartServing(ScenarioWithMails({}), /*build=*/false);
  WriteFile("zorv.tmp", "previous list\r\n");
  BuildMailList(engine());

  EXPECT_TRUE(robot().server.List2.items().empty());
  EXPECT_EQ(ReadFile("zorv.tmp"), "previous list\r\n");
  EXPECT_TRUE(robot().server.Label21.visible);
}

TEST_F(MailListTest, NewMailWaitsForTheOperatorAndIgnoresASecondPress) {
  StartServing(ScenarioWithMails({"First", "Second"}, {}, "new"), /*build=*/false);
  UseNewMail();
  std::vector<std::string> seen_before_confirm;
  loop_.PostTask(Seconds(2), [&] {
    BuildMailList(engine());  // the second press
    seen_before_confirm = robot().server.List2.items();
  });
  loop_.PostTask(Seconds(5), [this] { robot().flags.MailLoaded = true; });
  BuildMailList(engine());

  EXPECT_TRUE(seen_before_confirm.empty());
  EXPECT_EQ(robot().server.List2.items(), (std::vector<std::string>{"( 0) First", "( 1) Second"}));
  EXPECT_EQ(std::count(front_end_.sounds().begin(), front_end_.sounds().end(), "zorv2.wav"), 1);
  EXPECT_FALSE(engine().mail_list_build.held());
}

TEST_F(MailListTest, OperatorWhoNeverConfirmsEndsTheBuild) {
  StartServing(ScenarioWithMails({"First"}, {}, "new"), /*build=*/false);
  UseNewMail();
  settings_.operator_wait_limit = Seconds(60);
  robot().form2.form.visible = true;  // as the prompt would be
  BuildMailList(engine());

  EXPECT_TRUE(robot().server.List2.items().empty());
  EXPECT_FALSE(robot().form2.form.visible);
  ASSERT_EQ(front_end_.notes().size(), 1u);
  EXPECT_FALSE(engine().mail_list_build.held());

  loop_.PostTask(Seconds(1), [this] { robot().flags.MailLoaded = true; });
  BuildMailList(engine());  // a later press builds again
  EXPECT_EQ(robot().server.List2.ListCount(), 1);
}

// Something other than a regular file at the list file's name: Get Mail does not block on
// it or write through it, says so, and still fills the list.
class MailListFileNameTest : public ServingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MailListFileNameTest, HeldByAFifoOrALinkIsRefusedWithANote) {
  const bool fifo = GetParam();
  StartServing(ScenarioWithMails({"Hi", "News"}), /*build=*/false);
  const std::filesystem::path list = robot().DataFile("zorv.tmp");
  if (fifo) {
    ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0);
  } else {
    WriteFile("elsewhere", "not the robot's");
    std::filesystem::create_symlink(robot().DataFile("elsewhere"), list);
  }
  BuildMailList(engine());

  EXPECT_EQ(robot().server.List2.ListCount(), 2);
  ASSERT_EQ(front_end_.notes().size(), 1u);
  EXPECT_NE(front_end_.notes()[0].find("is not a regular file"), std::string::npos);
  if (!fifo) {
    EXPECT_EQ(ReadFile("elsewhere"), "not the robot's");
  }
}

INSTANTIATE_TEST_SUITE_P(MailListFileNames, MailListFileNameTest, ::testing::Bool());

}  // namespace
}  // namespace zorv
