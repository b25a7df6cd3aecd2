// The bundled scenarios, each run end to end through the command line's simulation run:
// what the room, the mail service and the instant messages saw, and the robot's windows
// at the end.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/simulation_run.h"
#include "support/scratch_dir.h"

namespace zorv {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::AnyOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAre;
using json = nlohmann::json;

// A forwarded mail as the event stream shows it: recipient and the subject forwarded.
using Forward = std::tuple<std::string, std::string>;

struct RunOutcome {
  int exit_code = -1;
  std::vector<json> events;
  json state;
  std::string trace;  // the client's window tree at the end, when asked for
};

class BundledScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::ScratchDir("zorv-bundled-");
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override { fs::remove_all(dir_); }

  static fs::path Bundled(const std::string& name) {
    return fs::path(ZORV_SOURCE_DIR) / "scenarios" / name;
  }
  fs::path DataDir() const { return dir_ / "data"; }

  // Runs a scenario file with the working files in a fresh data folder.
  RunOutcome Run(const fs::path& scenario, bool trace = false) {
    SimulationOptions options;
    options.scenario_path = scenario.string();
    options.data_dir = DataDir().string();
    options.events_path = (dir_ / "events.jsonl").string();
    options.state_path = (dir_ / "state.json").string();
    options.quiet = true;
    options.trace = trace;
    RunOutcome outcome;
    if (trace) ::testing::internal::CaptureStdout();
    outcome.exit_code = RunSimulation(options);
    if (trace) outcome.trace = ::testing::internal::GetCapturedStdout();
    std::ifstream events(*options.events_path);
    for (std::string line; std::getline(events, line);) {
      outcome.events.push_back(json::parse(line));
    }
    std::ifstream state(*options.state_path);
    if (state) outcome.state = json::parse(state);
    return outcome;
  }

  // A bundled scenario with its run cut short at `seconds`.
  fs::path CutShort(const std::string& name, double seconds) {
    std::stringstream text;
    text << std::ifstream(Bundled(name)).rdbuf();
    const std::regex duration(R"(\nduration = [0-9.]+)");
    const std::string cut = std::regex_replace(text.str(), duration,
                                               "\nduration = " + std::to_string(seconds),
                                               std::regex_constants::format_first_only);
    EXPECT_NE(cut, text.str()) << "the scenario has no duration line";
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << cut;
    return path;
  }

  fs::path dir_;
};

std::vector<json> OfType(const std::vector<json>& events, const std::string& type) {
  std::vector<json> found;
  for (const json& e : events) {
    if (e["type"] == type) found.push_back(e);
  }
  return found;
}

// The lines said in the room by `who`, in order.
std::vector<std::string> LinesOf(const std::vector<json>& events, const std::string& who) {
  std::vector<std::string> lines;
  for (const json& e : OfType(events, "room")) {
    if (e["who"] == who) lines.push_back(e["text"]);
  }
  return lines;
}

std::vector<Forward> Forwards(const std::vector<json>& events) {
  std::vector<Forward> forwards;
  for (const json& e : OfType(events, "mail")) {
    if (e["via"] != "forward") continue;
    EXPECT_EQ(e["to"].size(), 1u) << e.dump();
    EXPECT_EQ(e["subject"], e["forwarded"]) << "a forward keeps the mail's own subject";
    forwards.emplace_back(e["to"][0], e["forwarded"]);
  }
  return forwards;
}

std::vector<json> Composed(const std::vector<json>& events) {
  std::vector<json> composed;
  for (const json& e : OfType(events, "mail")) {
    if (e["via"] == "compose") composed.push_back(e);
  }
  return composed;
}

// The instant messages as "to: text" with their outcome.
std::vector<std::tuple<std::string, bool>> Ims(const std::vector<json>& events) {
  std::vector<std::tuple<std::string, bool>> ims;
  for (const json& e : OfType(events, "im")) {
    ims.emplace_back(e["to"].get<std::string>() + ": " + e["text"].get<std::string>(),
                     e["delivered"].get<bool>());
  }
  return ims;
}

// The time of the first event of `type` whose `key` equals `value`.
std::optional<double> TimeOf(const std::vector<json>& events, const std::string& type,
                             const std::string& key, const json& value) {
  for (const json& e : events) {
    if (e["type"] == type && e.contains(key) && e[key] == value) return e["t"].get<double>();
  }
  return std::nullopt;
}

// The check marks of the menu items, by name, that are set.
std::vector<std::string> CheckedItems(const json& menus) {
  std::vector<std::string> checked;
  for (const auto& [name, item] : menus.items()) {
    if (item["checked"].get<bool>()) checked.push_back(name);
  }
  return checked;
}

const std::string kDisclaimer =
    " This Server is Brough to you By ZorvBot I am not in contol of what you ask for...You ask "
    "for it..its on you...You cant fwd this to Aol becase you Asked for it..!!!!";
const std::string kListSubject = "•§• òrmvàlè fìnàl sèrvèr mail list";
const std::string kResultsSubject = "•§• òrmvàlè fìnàl sèrvèr  •results•";
const std::string kLoadLine1 = "\u00A0\u00A0     •§• òrmvàlè fìnàl sèrvèr •§•";
const std::string kLoadLine2 = "\u00A0\u00A0    •§• bètà tèstèr •zorvbot•  •§•";

// The notice tick's first line, with decoration `d` and the number of mails.
std::string NoticeLine(const std::string& d, const std::string& count) {
  return d + " òrmvàlè fìnàl sèrvèr •" + count + "• mails" + std::string(32, ' ') + d +
         " !zorvbot send list · list";
}

// ---- scenarios/demo.toml -------------------------------------------------------------

TEST_F(BundledScenarioTest, DemoServesTheRoomForItsWholeDuration) {
  const RunOutcome run = Run(Bundled("demo.toml"));
  ASSERT_EQ(run.exit_code, 0);
  ASSERT_FALSE(run.events.empty());
  EXPECT_EQ(run.events.back()["type"], "end");
  EXPECT_EQ(run.events.back()["reason"], "duration");
  EXPECT_DOUBLE_EQ(run.events.back()["t"].get<double>(), 300.0);
  EXPECT_THAT(OfType(run.events, "note"), IsEmpty());

  // Bob's request before Start (mail 0) and his request for a mail that does not exist
  // (12) are not served; mail 5 is dead, Carol's mailbox full.
  EXPECT_THAT(Forwards(run.events),
              ElementsAre(Forward{"Alice", "Miles Davis - Kind of Blue"},
                          Forward{"Dave", "Queen - Live Aid 1985"},
                          Forward{"Alice", "Aretha Franklin - Respect"},
                          Forward{"Dave", "Johnny Cash - Folsom Prison"}));
  std::vector<std::tuple<std::string, std::string, std::string>> refused;
  for (const json& e : OfType(run.events, "mail_refused")) {
    refused.emplace_back(e["to"][0], e["subject"], e["reason"]);
  }
  EXPECT_THAT(refused,
              ElementsAre(std::tuple{"Carol", "Beatles - Abbey Road demos", "mailbox full"},
                          std::tuple{"Bob", "Nirvana - Unplugged", "no longer available"}));

  // The search result, then the list for Bob and, a tick later, for Frank.
  const std::vector<json> composed = Composed(run.events);
  ASSERT_EQ(composed.size(), 3u);
  EXPECT_EQ(composed[0]["to"], json::array({"Alice"}));
  EXPECT_EQ(composed[0]["subject"], kResultsSubject);
  EXPECT_THAT(composed[0]["body"].get<std::string>(),
              AllOf(StartsWith(kDisclaimer), HasSubstr("find results for  \"elvis\"\r\n"),
                    HasSubstr("\r\n( 0) elvis - live 1977\r\n( 4) elvis - sun sessions\r\n"),
                    Not(HasSubstr("aloha"))));
  for (int i : {1, 2}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(composed[i]["subject"], kListSubject);
    EXPECT_THAT(composed[i]["body"].get<std::string>(),
                AllOf(HasSubstr("\n\t‹ 0› Elvis - live 1977\r\n"),
                      HasSubstr("\n\t‹ 9› David Bowie - Ziggy Stardust\r\n"),
                      Not(HasSubstr("Pink Floyd")), Not(HasSubstr("Aloha"))));
  }
  EXPECT_EQ(composed[1]["to"], json::array({"Bob"}));
  EXPECT_EQ(composed[2]["to"], json::array({"Frank"}));

  const std::vector<std::string> robot = LinesOf(run.events, "ZorvBot");
  EXPECT_THAT(robot, AllOf(Contains(kLoadLine1), Contains(kLoadLine2),
                           Contains("•§•\u00A0òrmvàlè fìnàl sèrvèr • 10• mails"),
                           Contains("•§• lists go out every 1 min..!!"),
                           Contains("•§• !zorvbot send list · for list"),
                           Contains("•§• !zorvbot send x · x is index"),
                           Contains("•§• alice •3• sent check your box"),
                           Contains("•§• carol  mailbox is full - blocked"),
                           Contains("•§• alice results •found• check mail"),
                           Contains("•§• bob list • 1• sent check your box"),
                           Contains("•§• bob  •5• is dead mail!"),
                           Contains("•§• dave •2• sent check your box"),
                           Contains("•§• frank list • 1• sent check your box"),
                           Contains("•§• dave ims-off but 8 was sent"),
                           Contains(NoticeLine("•§•", " 10"))));
  EXPECT_EQ(robot.back(), "\u00A0\u00A0\u00A0\u00A0•§• òrmvàlè fìnàl sèrvèr •stopped• •§•");
  // With "IM" checked Alice is told by instant message, not in the room; Stop switches
  // the robot's own messages back on.
  EXPECT_THAT(robot, Not(Contains("•§• alice •7• sent check your box")));
  EXPECT_THAT(Ims(run.events), ElementsAre(std::tuple{"Alice: 7 was sent", true},
                                           std::tuple{"Dave: 8 was sent", false},
                                           std::tuple{"$im_on:  Zorv Server", true}));

  const json& server = run.state["Server"];
  EXPECT_EQ(server["Label19"], "Start");
  EXPECT_EQ(server["ServingEnabled"], false);
  EXPECT_EQ(server["Timer1"], false);
  EXPECT_EQ(server["Timer2"], false);
  EXPECT_EQ(server["List2"].size(), 10u);
  EXPECT_EQ(server["List2"][9], "( 9) David Bowie - Ziggy Stardust");
  // Carol's forward was logged before the service refused it; mail 5 is dead and mail 12
  // does not exist.
  EXPECT_EQ(server["List1"],
            json::array({"Alice - SEND 3", "Carol - SEND 1", "Alice - FIND ELVIS",
                         "Bob - SEND LIST", "Dave - SEND 2", "Frank - SEND LIST",
                         "Alice - SEND 7", "Dave - SEND 8"}));
  EXPECT_EQ(server["List8"], json::array({"Bob", "Frank"}));
  EXPECT_EQ(server["List15"].size(), 9u);
  const json& form3 = run.state["Form3"];
  EXPECT_EQ(form3["visible"], false);
  // The counters as last written: the intake counted Bob's "send 12" (1 to serve), and the
  // refusal that dropped it writes no counter; "Total Serverd" was last written after
  // Dave's forward.
  EXPECT_EQ(form3["Label5"], "1");
  EXPECT_EQ(form3["Label6"], "0");
  EXPECT_EQ(form3["Label7"], "8");
  EXPECT_THAT(CheckedItems(run.state["MenuForm"]),
              UnorderedElementsAre("itemFlashMail", "itemIM", "min1"));
  EXPECT_EQ(run.state["MenuForm"]["gdhdfhdfh"]["enabled"], false);
  EXPECT_EQ(run.state["MenuForm"]["itemNewMail"]["enabled"], true);
}

// ---- scenarios/operator_tour.toml ----------------------------------------------------

class BundledScenarioTourTest : public BundledScenarioTest {
 protected:
  void SetUp() override {
    BundledScenarioTest::SetUp();
    run_ = Run(Bundled("operator_tour.toml"));
    ASSERT_EQ(run_.exit_code, 0);
    ASSERT_FALSE(run_.events.empty());
  }
  RunOutcome run_;
};

TEST_F(BundledScenarioTourTest, EndsWithExitAfterStop) {
  const json& end = run_.events.back();
  EXPECT_EQ(end["type"], "end");
  EXPECT_EQ(end["reason"], "exit");
  EXPECT_DOUBLE_EQ(end["t"].get<double>(), 190.0);
  EXPECT_EQ(OfType(run_.events, "sound").back()["file"], "zorv3.wav");
  // Exit deletes the robot's working files.
  EXPECT_FALSE(fs::exists(DataDir() / "zorv.tmp"));
  EXPECT_FALSE(fs::exists(DataDir() / "zorv1.tmp"));
  // Every scripted action found its control or menu item, and nothing gave up.
  EXPECT_EQ(OfType(run_.events, "operator").size(), 23u);
  EXPECT_THAT(OfType(run_.events, "note"), IsEmpty());
  EXPECT_THAT(OfType(run_.events, "msgbox"), IsEmpty());
  for (const char* form : {"Bust", "Chat", "Form2", "Form3", "Heeh"}) {
    EXPECT_EQ(run_.state[form]["visible"], false) << form;
  }
}

TEST_F(BundledScenarioTourTest, ForwardsFromTheNewMailBox) {
  // Offered: the New Mail box only; Bob's request before Start is not heard, and Eve's
  // request while banned is ignored (she gets mail 4 once).
  EXPECT_EQ(run_.state["Server"]["List2"],
            json::array({"( 0) Stones - Sticky Fingers", "( 1) Doors - L.A. Woman",
                         "( 2) Kinks - Village Green", "( 3) Byrds - Sweetheart of the Rodeo",
                         "( 4) Doors - Strange Days", "( 5) Who - Live at Leeds"}));
  EXPECT_EQ(run_.state["Server"]["Label22"], "Building Mail List... (Mail  5 of  6)");
  EXPECT_EQ(run_.state["flags"]["MailLoaded"], true);
  EXPECT_THAT(Forwards(run_.events),
              ElementsAre(Forward{"Alice", "Kinks - Village Green"},
                          Forward{"Carol", "Byrds - Sweetheart of the Rodeo"},
                          Forward{"Alice", "Stones - Sticky Fingers"},
                          Forward{"Frank", "Who - Live at Leeds"},
                          Forward{"Dave", "Doors - L.A. Woman"},
                          Forward{"Eve", "Doors - Strange Days"},
                          Forward{"Bob", "Who - Live at Leeds"}));
  EXPECT_THAT(OfType(run_.events, "mail_refused"), IsEmpty());
}

TEST_F(BundledScenarioTourTest, EveryOperatorCommandShowsInTheRoom) {
  const std::string nbsp = "\u00A0";
  EXPECT_THAT(
      LinesOf(run_.events, "ZorvBot"),
      ElementsAre(
          kLoadLine1, kLoadLine2,
          // Start, with "Go out in 3min.."
          "•§•" + nbsp + "òrmvàlè fìnàl sèrvèr • 6• mails", "•§• lists go out every 3 min..!!",
          "•§• !zorvbot send list · for list", "•§• !zorvbot send x · x is index",
          "•§• alice •2• sent check your box",
          // typed into the chat console
          "welcome all, ask away",
          // silent: nothing for Carol; then by instant message, and in the room when it
          // cannot be delivered
          NoticeLine("•§•", " 6"), "•§• !zorvbot send x · index ",
          "•§• lists go out every 3 min..!!", "•§• frank ghosting but 5 was sent",
          "•§• dave ims-off but 1 was sent",
          // ban and unban
          "‹› eve Banned!!! from server..", "‹› eve Unbanned from server..",
          // pause and unpause
          nbsp + nbsp + "    •§• òrmvàlè fìnàl sèrvèr •paused• •§•",
          nbsp + nbsp + nbsp + nbsp + "       •§• still taking in request's •§•",
          nbsp + nbsp + "  •§• òrmvàlè fìnàl sèrvèr •unpaused• •§•",
          // "Send List as Asked": Bob's list at once
          "•§• bob list • 1• sent check your box",
          // customized: "®" and "Has been Sent"
          "® dave list • 1• has been sent",
          // "Notify Chat" again
          "® bob •5• has been sent",
          // the notice tick says no timing line with "Send List as Asked"
          NoticeLine("®", " 6"), "® !zorvbot send x · index ",
          // Stop
          nbsp + nbsp + nbsp + nbsp + "® òrmvàlè fìnàl sèrvèr •stopped• ®"));
  // IM mode was chosen after Start and left before Stop: the robot's own messages were
  // never switched.
  EXPECT_THAT(Ims(run_.events), ElementsAre(std::tuple{"Alice: 0 was sent", true},
                                            std::tuple{"Frank: 5 was sent", false},
                                            std::tuple{"Dave: 1 was sent", false},
                                            std::tuple{"Eve: 4 was sent", true}));
}

TEST_F(BundledScenarioTourTest, PauseHoldsTheSearchAndSendListAsAskedMailsAtOnce) {
  const std::vector<json> composed = Composed(run_.events);
  ASSERT_EQ(composed.size(), 3u);
  // Carol's search, asked while paused, is answered only after the unpause; in IM mode the
  // room is not told.
  const std::optional<double> unpaused =
      TimeOf(run_.events, "room", "text",
             "\u00A0\u00A0  •§• òrmvàlè fìnàl sèrvèr •unpaused• •§•");
  ASSERT_TRUE(unpaused);
  EXPECT_EQ(composed[0]["to"], json::array({"Carol"}));
  EXPECT_EQ(composed[0]["subject"], kResultsSubject);
  EXPECT_GT(composed[0]["t"].get<double>(), *unpaused);
  EXPECT_THAT(composed[0]["body"].get<std::string>(),
              AllOf(StartsWith(kDisclaimer),
                    HasSubstr("\r\n( 1) doors - l.a. woman\r\n( 4) doors - strange days\r\n")));
  EXPECT_THAT(LinesOf(run_.events, "ZorvBot"),
              Not(Contains("•§• carol results •found• check mail")));

  // Bob waited for the countdown of three notice ticks until "Send List as Asked" sent it;
  // Dave's list then went out within a second of his request.
  const std::optional<double> as_asked =
      TimeOf(run_.events, "operator", "target", "Send List as Asked");
  ASSERT_TRUE(as_asked);
  EXPECT_EQ(composed[1]["to"], json::array({"Bob"}));
  EXPECT_GT(composed[1]["t"].get<double>(), *as_asked);
  EXPECT_LT(composed[1]["t"].get<double>(), *as_asked + 1);
  EXPECT_EQ(composed[2]["to"], json::array({"Dave"}));
  EXPECT_LT(composed[2]["t"].get<double>(), 146.0);
  for (int i : {1, 2}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(composed[i]["subject"], kListSubject);
    EXPECT_THAT(composed[i]["body"].get<std::string>(),
                AllOf(HasSubstr("\r\n\t•§• !ZorvBot send list -  6 mails \r\n"),
                      HasSubstr("\n\t‹ 0› Stones - Sticky Fingers\r\n"),
                      HasSubstr("\n\t‹ 5› Who - Live at Leeds\r\n"), Not(HasSubstr("Elvis"))));
  }
}

TEST_F(BundledScenarioTourTest, StateDumpHoldsTheSettingsAndLogs) {
  const json& server = run_.state["Server"];
  EXPECT_EQ(server["Label19"], "Start");
  EXPECT_EQ(server["Label14"], "1");
  EXPECT_EQ(server["Label20"], "Pause");
  EXPECT_EQ(server["Label25"], "0");
  EXPECT_EQ(server["ServingEnabled"], false);
  EXPECT_EQ(server["WindowState"], "normal");
  // Customized texts.
  EXPECT_EQ(server["Text3"], "®");
  EXPECT_EQ(server["Text2"], "Has been Sent");
  EXPECT_EQ(server["Text1"], kDisclaimer);
  // Eve left the room list when banned and the ban list when unbanned.
  EXPECT_EQ(server["List6"], json::array({"Alice", "Bob", "Carol", "Dave", "Frank"}));
  EXPECT_EQ(server["List7"], json::array());
  EXPECT_EQ(server["List1"],
            json::array({"Alice - SEND 2", "Carol - SEND 3", "Alice - SEND 0", "Frank - SEND 5",
                         "Dave - SEND 1", "Eve - SEND 4", "Carol - FIND DOORS",
                         "Bob - SEND LIST", "Dave - SEND LIST", "Bob - SEND 5"}));
  EXPECT_EQ(server["List13"], json::array({"Alice - 2", "Bob - list", "Carol - 3", "Alice - 0",
                                           "Frank - 5", "Dave - 1", "Eve - 4", "Dave - list",
                                           "Bob - 5"}));
  EXPECT_EQ(server["List8"], json::array({"Bob", "Dave"}));
  EXPECT_EQ(server["List3"], json::array());
  EXPECT_EQ(server["List4"], json::array());

  const json& form3 = run_.state["Form3"];
  EXPECT_EQ(form3["Label5"], "0");
  EXPECT_EQ(form3["Label6"], "0");
  EXPECT_EQ(form3["Label7"], "9");

  const json& menus = run_.state["MenuForm"];
  EXPECT_THAT(CheckedItems(menus),
              UnorderedElementsAre("itemNewMail", "jhgdgff", "Notchat", "itemMChat"));
  EXPECT_EQ(menus["itemMChat"]["caption"], "Serve Chat    ");
  EXPECT_EQ(menus["ipause"]["caption"], "Pause");
  EXPECT_EQ(menus["gdhdfhdfh"]["enabled"], false);
  EXPECT_EQ(menus["itemNewMail"]["enabled"], true);
}

TEST_F(BundledScenarioTourTest, ChatConsoleShowedTheRoomUntilItsExit) {
  const std::string log = run_.state["Chat"]["Text1"];
  EXPECT_THAT(log, StartsWith("\r\n\r\nZorvBot:\t•§•\u00A0òrmvàlè fìnàl sèrvèr • 6• mails"));
  EXPECT_THAT(log, HasSubstr("\r\nBob:\t!ZorvBot send list\r\n"));
  EXPECT_THAT(log, EndsWith("\r\nZorvBot:\twelcome all, ask away"));
  EXPECT_EQ(run_.state["Chat"]["Text2"], "");
  EXPECT_EQ(run_.state["flags"]["ChatWindowOpen"], false);
}

// ---- scenarios/room_buster.toml ------------------------------------------------------

TEST_F(BundledScenarioTest, RoomBusterServesTheMembersOfThePrivateRoom) {
  const RunOutcome run = Run(Bundled("room_buster.toml"), /*trace=*/true);
  ASSERT_EQ(run.exit_code, 0);
  ASSERT_FALSE(run.events.empty());
  EXPECT_EQ(run.events.back()["reason"], "duration");
  EXPECT_THAT(OfType(run.events, "note"), IsEmpty());
  EXPECT_THAT(OfType(run.events, "msgbox"), IsEmpty());

  // Alice spoke in the public room after the operator had left it.
  EXPECT_THAT(LinesOf(run.events, "Alice"), IsEmpty());
  EXPECT_THAT(LinesOf(run.events, "Gina"),
              ElementsAre("!ZorvBot send 1", "!ZorvBot send list"));
  EXPECT_THAT(Forwards(run.events), ElementsAre(Forward{"Gina", "Stooges - Fun House"},
                                                Forward{"Hank", "MC5 - Kick Out the Jams"}));
  const std::vector<json> composed = Composed(run.events);
  ASSERT_EQ(composed.size(), 1u);
  EXPECT_EQ(composed[0]["to"], json::array({"Gina"}));
  EXPECT_EQ(composed[0]["subject"], kListSubject);

  const std::vector<std::string> robot = LinesOf(run.events, "ZorvBot");
  EXPECT_THAT(robot, AllOf(Contains("•§•\u00A0òrmvàlè fìnàl sèrvèr • 3• mails"),
                           Contains("•§• gina •1• sent check your box"),
                           Contains("•§• hank •2• sent check your box"),
                           Contains("•§• gina list • 1• sent check your box")));
  EXPECT_EQ(robot.back(), "\u00A0\u00A0\u00A0\u00A0•§• òrmvàlè fìnàl sèrvèr •stopped• •§•");

  // The room list reloaded after the bust holds the private room's members; the buster is
  // closed and idle, and the main window back.
  const json& server = run.state["Server"];
  EXPECT_EQ(server["List6"], json::array({"Gina", "Hank"}));
  EXPECT_EQ(server["Label8"], "Click me to add room");
  EXPECT_EQ(server["WindowState"], "normal");
  const json& bust = run.state["Bust"];
  EXPECT_EQ(bust["visible"], false);
  EXPECT_EQ(bust["Label1"], "Start");
  EXPECT_EQ(bust["Label4"], "0");

  // The client shows the private room and no box about a full room is left open.
  EXPECT_THAT(run.trace, HasSubstr("\"AOL Child\" \"vip\""));
  EXPECT_THAT(run.trace, Not(HasSubstr("\"#32770\"")));
  EXPECT_THAT(run.trace, Not(HasSubstr("Favorite Places")));
  EXPECT_THAT(run.trace, Not(HasSubstr("\"Lobby 12\"")));
}

TEST_F(BundledScenarioTest, RoomBusterCountsItsAttemptsWhileTheRoomIsFull) {
  // A second after the buster's Start the room has refused it; the bust goes on.
  const RunOutcome run = Run(CutShort("room_buster.toml", 7.0));
  ASSERT_EQ(run.exit_code, 0);
  const json& bust = run.state["Bust"];
  EXPECT_EQ(bust["visible"], true);
  EXPECT_EQ(bust["Label1"], "Stop");
  EXPECT_THAT(bust["Label4"].get<std::string>(), AnyOf("1", "2", "3"));
  EXPECT_EQ(bust["Text1"], "vip");
  EXPECT_EQ(run.state["Server"]["WindowState"], "minimized");
}

}  // namespace
}  // namespace zorv

namespace zorv {
namespace {

// Subjects that read like the client's own windows are served like any other mail.
TEST_F(BundledScenarioTest, HostileSubjectsAreServedLikeAnyOther) {
  const RunOutcome run = Run(Bundled("hostile_subjects.toml"));
  ASSERT_EQ(run.exit_code, 0);
  EXPECT_THAT(OfType(run.events, "note"), IsEmpty());
  EXPECT_THAT(OfType(run.events, "mail_refused"), IsEmpty());
  EXPECT_THAT(Forwards(run.events),
              ElementsAre(Forward{"Alice", "Forward thinking"}, Forward{"Bob", "Subject: none"},
                          Forward{"Carol", "Error in the matrix"},
                          Forward{"Alice", "Get a Member's Profile of me"},
                          Forward{"Bob", "Elvis - live 1977"}));
  const std::vector<std::string> lines = LinesOf(run.events, "ZorvBot");
  for (const char* line :
       {"•§• alice •0• sent check your box", "•§• bob •1• sent check your box",
        "•§• carol •2• sent check your box", "•§• alice •3• sent check your box",
        "•§• bob •4• sent check your box"}) {
    EXPECT_THAT(lines, Contains(line));
  }
  for (const std::string& line : lines) EXPECT_THAT(line, Not(HasSubstr("blocked")));
}

}  // namespace
}  // namespace zorv
