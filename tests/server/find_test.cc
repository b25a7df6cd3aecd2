#include "server/find.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "server/mail_banner.h"
#include "server/robot_texts.h"
#include "serving_fixture.h"

namespace zorv {
namespace {

class FindTest : public ServingTest {
 protected:
  void Search(const std::string& name, const std::string& term) {
    robot().server.List5.AddItem(name + ";" + term);
  }
  // The results of a search mail: what follows the banner's search heading.
  static std::string ResultsOf(const nlohmann::json& mail) {
    const std::string body = mail["body"];
    const std::size_t heading = body.find("find results for  \"");
    const std::size_t end = body.find("\"\r\n", heading + 19);
    return end == std::string::npos ? std::string() : body.substr(end + 3);
  }
};

TEST_F(FindTest, NoMatchIsToldInTheRoomAndEndsTheTick) {
  StartServing(Scenario());
  Search("Alice", "BEATLES");
  robot().server.Label25.caption = "0";
  robot().server.List4.AddItem("Bob");
  Tick();

  EXPECT_TRUE(Mails().empty());  // neither results nor, in this tick, the list
  EXPECT_EQ(RobotLines(),
            (std::vector<std::string>{"•§• alice results for •beatles• wasn't found"}));
  EXPECT_EQ(robot().server.List1.items(), (std::vector<std::string>{"Alice - FIND BEATLES"}));
  EXPECT_TRUE(robot().server.List5.items().empty());
  EXPECT_EQ(robot().server.List4.items(), (std::vector<std::string>{"Bob"}));
}

TEST_F(FindTest, MatchesAreMailedInLowerCaseAndTheTickGoesOn) {
  StartServing(Scenario());
  Search("Alice", "ELVIS");
  robot().server.Label25.caption = "0";
  robot().server.List4.AddItem("Bob");
  Tick();

  EXPECT_EQ(ReadFile("zorv1.tmp"), "\r\n( 0) Elvis - live 1977\r\n( 3) Elvis - Hawaii\r\n");
  ASSERT_EQ(Mails().size(), 2u);
  const std::vector<nlohmann::json> mails = Mails();
  const nlohmann::json& results = mails[0];
  EXPECT_EQ(results["to"], nlohmann::json::array({"Alice"}));
  EXPECT_EQ(results["subject"], "•§• òrmvàlè fìnàl sèrvèr  •results•");
  const std::string body = results["body"];
  EXPECT_EQ(body, Cp1252ToUtf8(BuildMailBanner(engine(), RequestLine::kOmit,
                                               BannerEnding::kSearchResults, "ELVIS")) +
                      "\r\n( 0) elvis - live 1977\r\n( 3) elvis - hawaii\r\n");
  EXPECT_NE(body.find("find results for  \"elvis\"\r\n"), std::string::npos);
  EXPECT_EQ(Mails()[1]["to"], nlohmann::json::array({"Bob"}));  // the list section ran too
  EXPECT_EQ(RobotLines()[0], "•§• alice results •found• check mail");
  EXPECT_EQ(robot().server.List1.items(),
            (std::vector<std::string>{"Alice - FIND ELVIS", "Bob - SEND LIST"}));
  EXPECT_TRUE(robot().server.List5.items().empty());
}

struct TermCase {
  const char* term;
  const char* results;  // the mailed results, or nullptr for none found
};

class FindTermTest : public FindTest, public ::testing::WithParamInterface<TermCase> {};

TEST_P(FindTermTest, TermKeepsItsPatternMeaning) {
  StartServing(Scenario());
  Search("Alice", GetParam().term);
  Tick();
  if (GetParam().results == nullptr) {
    EXPECT_TRUE(Mails().empty());
    ASSERT_EQ(RobotLines().size(), 1u);
    EXPECT_NE(RobotLines()[0].find("wasn't found"), std::string::npos);
  } else {
    ASSERT_EQ(Mails().size(), 1u);
    EXPECT_EQ(ResultsOf(Mails()[0]), GetParam().results);
  }
}

INSTANTIATE_TEST_SUITE_P(
    FindTerms, FindTermTest,
    ::testing::Values(
        TermCase{"",
                 "\r\n( 0) elvis - live 1977\r\n( 1) queen - wembley\r\n( 2) doors - la woman\r\n"
                 "( 3) elvis - hawaii\r\n( 4) prince - 1999\r\n"},
        TermCase{"QUEEN", "\r\n( 1) queen - wembley\r\n"},
        TermCase{"D?ORS", "\r\n( 2) doors - la woman\r\n"},
        TermCase{"- ####", "\r\n( 4) prince - 1999\r\n"},
        TermCase{"####", "\r\n( 0) elvis - live 1977\r\n( 4) prince - 1999\r\n"},
        TermCase{"( [34])", "\r\n( 3) elvis - hawaii\r\n( 4) prince - 1999\r\n"},
        TermCase{"[Q-Q]UEEN", "\r\n( 1) queen - wembley\r\n"},
        TermCase{"ELVIS - [", nullptr},  // an unbalanced "[" matches nothing
        TermCase{"ELVIS  ", nullptr}));  // the term is not trimmed

TEST_F(FindTest, WithInstantMessagesChosenAFoundSearchIsNotAnnounced) {
  StartServing(Scenario());
  robot().menu_form.Notchat.checked = false;
  robot().menu_form.itemIM.checked = true;
  Search("Alice", "QUEEN");
  Tick();
  EXPECT_EQ(Mails().size(), 1u);
  EXPECT_TRUE(RobotLines().empty());
  EXPECT_TRUE(Ims().empty());
}

TEST_F(FindTest, FullMailboxDropsTheSearch) {
  StartServing(Scenario("[[member]]\nname = \"Carol\"\nmailbox = \"full\"\n"));
  Search("Carol", "ELVIS");
  Search("Alice", "QUEEN");
  Tick();

  EXPECT_EQ(RobotLines(), (std::vector<std::string>{"•§• carol ‹- mailbox is full - blocked"}));
  EXPECT_TRUE(Mails().empty());
  EXPECT_TRUE(robot().server.List1.items().empty());
  EXPECT_EQ(robot().server.List5.items(), (std::vector<std::string>{"Alice;QUEEN"}));
  EXPECT_EQ(ClientChild("Error"), kNoWindow);
  EXPECT_EQ(ClientChild("Compose Mail"), kNoWindow);
}

// Results that could not be written whole are not mailed as if they were: the member hears
// they were not sent, and nobody is told they were found.
TEST_F(FindTest, ResultsThatCouldNotBeWrittenAreNotMailed) {
  StartServing(Scenario());
  std::filesystem::remove_all(data_dir_);
  Search("Alice", "ELVIS");
  Search("Bob", "QUEEN");
  Tick();

  EXPECT_TRUE(Mails().empty());
  EXPECT_EQ(RobotLines(),
            (std::vector<std::string>{"•§• alice results for •elvis• were not sent"}));
  ASSERT_EQ(front_end_.notes().size(), 1u);
  EXPECT_NE(front_end_.notes()[0].find("zorv1.tmp could not be written"), std::string::npos);
  EXPECT_TRUE(robot().server.List1.items().empty());
  EXPECT_EQ(robot().server.List5.items(), (std::vector<std::string>{"Bob;QUEEN"}));
}

// Stop as soon as the tick is at work: the compose window asked for comes afterwards and
// must not be taken for the next request's forward window.
TEST_F(FindTest, ComposeWindowThatComesAfterStopIsClosed) {
  StartServing(ScenarioWithMails({"Queen - Wembley", "Doors - LA Woman"}, {}, "flashmail", "0.6"));
  Search("Alice", "QUEEN");
  loop_.PostTask(Seconds(0), [this] { robot().server.ServingEnabled = false; });
  Tick();
  RunFor(2);
  EXPECT_EQ(robot().server.List5.items(), (std::vector<std::string>{"Alice;QUEEN"}));
  EXPECT_EQ(ClientChild("Compose Mail"), kNoWindow);

  robot().server.ServingEnabled = true;  // as Start does
  robot().server.List5.Clear();
  robot().server.List3.AddItem("Bob - SEND 1");
  Tick();
  RunFor(2);
  ASSERT_EQ(Mails().size(), 1u);
  EXPECT_EQ(Mails()[0]["via"], "forward");
  EXPECT_EQ(Mails()[0]["forwarded"], "Doors - LA Woman");
}

TEST_F(FindTest, LongResultsGoOutInNumberedParts) {
  StartServing(Scenario(), /*build=*/false);
  for (int i = 0; i < 600; ++i) {
    robot().server.List2.AddItem("(" + IndexText(i) + ") Mail With A Rather Long Subject Number " +
                                 std::to_string(i));
  }
  Search("Alice", "");
  Tick();

  const std::string file = ReadFile("zorv1.tmp");
  ASSERT_GT(file.size(), 28900u);
  ASSERT_EQ(Mails().size(), 2u);
  EXPECT_EQ(Mails()[0]["subject"], "•§• òrmvàlè fìnàl sèrvèr results • 1•");
  EXPECT_EQ(Mails()[1]["subject"], "•§• òrmvàlè fìnàl sèrvèr results • 2•");
  EXPECT_EQ(ResultsOf(Mails()[0]) + ResultsOf(Mails()[1]), LowerCp1252(file));
  EXPECT_EQ(RobotLines(), (std::vector<std::string>{"•§• alice results •found• check mail"}));
  EXPECT_EQ(robot().server.List1.items(), (std::vector<std::string>{"Alice - FIND "}));
}

}  // namespace
}  // namespace zorv
