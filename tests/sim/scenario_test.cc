#include "sim/scenario.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zorv::sim {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

Scenario LoadOk(const std::string& text) {
  ScenarioLoadResult result = LoadScenarioText(text, "test.toml");
  EXPECT_FALSE(result.error) << result.error->ToString();
  EXPECT_TRUE(result.scenario);
  return result.scenario.value_or(Scenario{});
}

ScenarioError LoadBad(const std::string& text) {
  ScenarioLoadResult result = LoadScenarioText(text, "bad.toml");
  EXPECT_FALSE(result.scenario);
  EXPECT_TRUE(result.error);
  return result.error.value_or(ScenarioError{});
}

TEST(ScenarioTest, FullScenarioLoadsEveryField) {
  const Scenario s = LoadOk(R"(
[run]
seed = 7
duration = 120.5

[client]
generation = 25
screen_name = "ZorvBot"
in_room = false
latency = [0.1, 0.3]

[[mail]]
subject = "Elvis - live 1977"

[[mail]]
subject = "Queen"
box = "new"
dead = true

[[mail]]
subject = "Both"
box = "both"

[[member]]
name = "Alice"

[[member]]
name = "Carol"
in_room = false
mailbox = "full"
ims = "off"

[[member]]
name = "Eve"
ims = "offline"

[[private_room]]
name = "vip"
full_for = 3

[[event]]
at = 1
who = "Alice"
say = "!ZorvBot send 3"

[[event]]
at = 2
join = "Bob"

[[event]]
at = 3
leave = "Bob"

[[event]]
at = 4
mail = { subject = "Fresh", box = "new", dead = true }

[[event]]
at = 5
client = "sign-off"

[[event]]
at = 6
click = "Server.List4"
item = "Alice"

[[event]]
at = 7
dblclick = "Server.List6"
item = "Bob"

[[event]]
at = 8
press = "Server.Picture3"

[[event]]
at = 9
type = "Chat.Text2"
text = "hello"
enter = true

[[event]]
at = 10.25
menu = "ipause"
)");
  EXPECT_EQ(s.file, "test.toml");
  EXPECT_EQ(s.seed, 7);
  EXPECT_DOUBLE_EQ(s.duration, 120.5);
  ASSERT_TRUE(s.client);
  EXPECT_EQ(s.client->generation, 25);
  EXPECT_EQ(s.client->screen_name, "ZorvBot");
  EXPECT_FALSE(s.client->in_room);
  EXPECT_DOUBLE_EQ(s.client->latency_min, 0.1);
  EXPECT_DOUBLE_EQ(s.client->latency_max, 0.3);

  ASSERT_EQ(s.mails.size(), 3u);
  EXPECT_EQ(s.mails[0].subject, "Elvis - live 1977");
  EXPECT_EQ(s.mails[0].box, MailBox::kFlashMail);
  EXPECT_FALSE(s.mails[0].dead);
  EXPECT_EQ(s.mails[1].box, MailBox::kNew);
  EXPECT_TRUE(s.mails[1].dead);
  EXPECT_EQ(s.mails[2].box, MailBox::kBoth);

  ASSERT_EQ(s.members.size(), 3u);
  EXPECT_EQ(s.members[0].name, "Alice");
  EXPECT_TRUE(s.members[0].in_room);
  EXPECT_EQ(s.members[0].mailbox, MailboxState::kOk);
  EXPECT_EQ(s.members[0].ims, ImState::kOn);
  EXPECT_FALSE(s.members[1].in_room);
  EXPECT_EQ(s.members[1].mailbox, MailboxState::kFull);
  EXPECT_EQ(s.members[1].ims, ImState::kOff);
  EXPECT_EQ(s.members[2].ims, ImState::kOffline);

  ASSERT_EQ(s.private_rooms.size(), 1u);
  EXPECT_EQ(s.private_rooms[0].name, "vip");
  EXPECT_EQ(s.private_rooms[0].full_for, 3);

  using Kind = ScenarioEvent::Kind;
  ASSERT_EQ(s.events.size(), 10u);
  const auto& e = s.events;
  EXPECT_EQ(e[0].kind, Kind::kSay);
  EXPECT_EQ(e[0].who, "Alice");
  EXPECT_EQ(e[0].text, "!ZorvBot send 3");
  EXPECT_EQ(e[0].line, 41);
  EXPECT_EQ(e[1].kind, Kind::kJoin);
  EXPECT_EQ(e[1].who, "Bob");
  EXPECT_EQ(e[2].kind, Kind::kLeave);
  EXPECT_EQ(e[2].who, "Bob");
  EXPECT_EQ(e[3].kind, Kind::kMail);
  EXPECT_EQ(e[3].mail.subject, "Fresh");
  EXPECT_EQ(e[3].mail.box, MailBox::kNew);
  EXPECT_TRUE(e[3].mail.dead);
  EXPECT_EQ(e[4].kind, Kind::kClient);
  EXPECT_EQ(e[4].text, "sign-off");
  EXPECT_EQ(e[5].kind, Kind::kClick);
  EXPECT_EQ(e[5].target, "Server.List4");
  EXPECT_EQ(e[5].item, "Alice");
  EXPECT_EQ(e[6].kind, Kind::kDblClick);
  EXPECT_EQ(e[6].target, "Server.List6");
  EXPECT_EQ(e[6].item, "Bob");
  EXPECT_EQ(e[7].kind, Kind::kPress);
  EXPECT_EQ(e[7].target, "Server.Picture3");
  EXPECT_FALSE(e[7].item);
  EXPECT_EQ(e[8].kind, Kind::kType);
  EXPECT_EQ(e[8].target, "Chat.Text2");
  EXPECT_EQ(e[8].text, "hello");
  EXPECT_TRUE(e[8].enter);
  EXPECT_EQ(e[9].kind, Kind::kMenu);
  EXPECT_EQ(e[9].target, "ipause");
  EXPECT_DOUBLE_EQ(e[9].at, 10.25);
}

TEST(ScenarioTest, DefaultsApplyToOmittedKeys) {
  const Scenario empty = LoadOk("");
  EXPECT_EQ(empty.seed, 1);
  EXPECT_DOUBLE_EQ(empty.duration, 900);
  EXPECT_FALSE(empty.client);  // no [client]: no client running
  EXPECT_TRUE(empty.mails.empty());
  EXPECT_TRUE(empty.events.empty());

  const Scenario s = LoadOk(R"(
[client]
[[mail]]
subject = ""
[[member]]
name = "Alice"
[[private_room]]
name = "vip"
[[event]]
at = 0
click = "Server.Picture16"
[[event]]
at = 1
type = "Chat.Text2"
text = ""
)");
  ASSERT_TRUE(s.client);
  EXPECT_EQ(s.client->generation, 3);
  EXPECT_EQ(s.client->screen_name, "");
  EXPECT_TRUE(s.client->in_room);
  EXPECT_DOUBLE_EQ(s.client->latency_min, 0.05);
  EXPECT_DOUBLE_EQ(s.client->latency_max, 0.4);
  EXPECT_EQ(s.mails[0].box, MailBox::kFlashMail);
  EXPECT_FALSE(s.mails[0].dead);
  EXPECT_TRUE(s.members[0].in_room);
  EXPECT_EQ(s.members[0].mailbox, MailboxState::kOk);
  EXPECT_EQ(s.members[0].ims, ImState::kOn);
  EXPECT_EQ(s.private_rooms[0].full_for, 0);
  EXPECT_FALSE(s.events[0].item);
  EXPECT_FALSE(s.events[1].enter);
  EXPECT_FALSE(s.robot.fair_queue);
  EXPECT_EQ(s.robot.member_cap, 0);
  EXPECT_EQ(s.robot.flood_lines, 0);  // flood ignore off
}

TEST(ScenarioTest, RobotTableSwitchesTheExtrasOn) {
  const Scenario s = LoadOk(
      "[robot]\nfair_queue = true\nmember_cap = 3\nself_removal = true\nqueue_status = true\n"
      "position_feedback = true\nflood_lines = 6\nflood_seconds = 12\nflood_cooldown = 90\n"
      "[[member]]\nname = \"A\"\n");
  EXPECT_TRUE(s.robot.fair_queue);
  EXPECT_EQ(s.robot.member_cap, 3);
  EXPECT_TRUE(s.robot.self_removal);
  EXPECT_TRUE(s.robot.queue_status);
  EXPECT_TRUE(s.robot.position_feedback);
  EXPECT_EQ(s.robot.flood_lines, 6);
  EXPECT_EQ(s.robot.flood_seconds, 12);
  EXPECT_EQ(s.robot.flood_cooldown, 90);
}

TEST(ScenarioTest, LatencyIsFixedOrARange) {
  struct Case {
    const char* value;
    double min;
    double max;
  };
  for (const Case& c :
       {Case{"0", 0, 0}, Case{"0.25", 0.25, 0.25}, Case{"2", 2, 2}, Case{"[0.05, 0.4]", 0.05, 0.4},
        Case{"[1, 1]", 1, 1}, Case{"[0, 3]", 0, 3}}) {
    const Scenario s = LoadOk(std::string("[client]\nlatency = ") + c.value + "\n");
    ASSERT_TRUE(s.client) << c.value;
    EXPECT_DOUBLE_EQ(s.client->latency_min, c.min) << c.value;
    EXPECT_DOUBLE_EQ(s.client->latency_max, c.max) << c.value;
  }
}

TEST(ScenarioTest, EventsAreSortedByTimeAndStableForEqualTimes) {
  const Scenario s = LoadOk(R"(
[[event]]
at = 30
who = "A"
say = "third"
[[event]]
at = 10
who = "A"
say = "first"
[[event]]
at = 30
who = "A"
say = "fourth"
[[event]]
at = 10.0
who = "A"
say = "second"
[[event]]
at = 0.5
join = "B"
)");
  std::vector<std::string> order;
  for (const ScenarioEvent& e : s.events)
    order.push_back(e.kind == ScenarioEvent::Kind::kJoin ? "join" : e.text);
  EXPECT_THAT(order, ElementsAre("join", "first", "second", "third", "fourth"));
  EXPECT_EQ(s.events[0].line, 18);  // the line of its [[event]] header, kept through sorting
}

// What the operator's file holds is shown on the terminal, never obeyed by it: control
// characters of keys and texts are written out.
TEST(ScenarioTest, ControlCharactersOfTheFileAreQuotedInMessages) {
  for (const char* text : {"[run]\n\"\\u001b]0;PWNED\\u0007\\u001b[2J\" = 1\n",
                           "[[mail]]\nsubject = \"a\\u009b2Jb\"\n"}) {
    const std::string shown = LoadBad(text).ToString();
    for (char c : shown) {
      const auto byte = static_cast<unsigned char>(c);
      EXPECT_FALSE(byte < 0x20 || byte == 0x7F) << shown;
    }
    EXPECT_EQ(shown.find("\xC2\x9B"), std::string::npos) << shown;
    EXPECT_TRUE(shown.find("\\u001b]0;PWNED\\u0007") != std::string::npos ||
                shown.find("\\u009b") != std::string::npos)
        << shown;
  }
}

TEST(ScenarioTest, TextsAreConvertedToCodePage1252) {
  const Scenario s = LoadOk(R"(
[client]
screen_name = "Zoé"
[[mail]]
subject = "•§• Café ‹live› €"
[[member]]
name = "Ré"
[[event]]
at = 1
who = "Ré"
say = "•§•\u00A0voilà"
)");
  EXPECT_EQ(s.client->screen_name, "Zo\xE9");
  EXPECT_EQ(s.mails[0].subject, "\x95\xA7\x95 Caf\xE9 \x8Blive\x9B \x80");
  EXPECT_EQ(s.members[0].name, "R\xE9");
  EXPECT_EQ(s.events[0].who, "R\xE9");
  EXPECT_EQ(s.events[0].text, "\x95\xA7\x95\xA0voil\xE0");
}

struct BadCase {
  const char* name;
  const char* text;
  const char* key;
  int line;
  const char* message;  // a part of the message
};

class ScenarioErrorTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(ScenarioErrorTest, NamesKeyLineAndWhatWasExpected) {
  const BadCase& c = GetParam();
  const ScenarioError error = LoadBad(c.text);
  EXPECT_EQ(error.file, "bad.toml");
  EXPECT_EQ(error.key, c.key);
  EXPECT_EQ(error.line, c.line);
  EXPECT_THAT(error.message, HasSubstr(c.message));
}

constexpr char kEvent[] = "[[event]]\nat = 1\n";

INSTANTIATE_TEST_SUITE_P(
    Scenario, ScenarioErrorTest,
    ::testing::Values(
        BadCase{"NotToml", "[run]\nseed = = 3\n", "", 2, "not valid TOML"},
        BadCase{"UnknownTopKey", "\n[runn]\nseed = 1\n", "runn", 2, "unknown key"},
        BadCase{"MisspeltKeySuggests", "[run]\nseeed = 3\n", "run.seeed", 2,
                "did you mean \"seed\""},
        BadCase{"RobotKeyMisspelt", "[robot]\nfair_que = true\n", "robot.fair_que", 2,
                "did you mean \"fair_queue\""},
        BadCase{"RobotFairQueueNotBool", "[robot]\nfair_queue = 1\n", "robot.fair_queue", 2,
                "true or false"},
        BadCase{"RobotCapNegative", "\n[robot]\nmember_cap = -1\n", "robot.member_cap", 3,
                "a whole number from 0 (no cap) to 1000"},
        BadCase{"RobotCapNotWhole", "[robot]\nmember_cap = 2.5\n", "robot.member_cap", 2,
                "a whole number"},
        BadCase{"RobotFloodLinesNegative", "[robot]\nflood_lines = -6\n", "robot.flood_lines", 2,
                "a whole number from 0 (off) to 1000"},
        BadCase{"RobotFloodSecondsNotWhole", "[robot]\n\nflood_seconds = 2.5\n",
                "robot.flood_seconds", 3, "a whole number of seconds"},
        BadCase{"RobotFloodCooldownTooLong", "[robot]\nflood_cooldown = 86401\n",
                "robot.flood_cooldown", 2, "from 0 (off) to 86400"},
        BadCase{"RobotNotATable", "robot = 3\n", "robot", 1, "a table [robot]"},
        BadCase{"UnknownKeyListsKnown", "[client]\nversion = 3\n", "client.version", 2,
                "expected one of: generation, screen_name, in_room, latency"},
        BadCase{"SeedNotWhole", "[run]\nseed = 1.5\n", "run.seed", 2, "a whole number >= 0"},
        BadCase{"NegativeSeed", "[run]\nseed = -1\n", "run.seed", 2, "a whole number >= 0"},
        BadCase{"ZeroDuration", "[run]\nduration = 0\n", "run.duration", 2, "greater than 0"},
        BadCase{"InfiniteDuration", "[run]\nduration = inf\n", "run.duration", 2, "greater than 0"},
        BadCase{"RunAsArray", "[[run]]\nseed = 1\n", "run", 1, "a table [run]"},
        BadCase{"Generation", "[client]\ngeneration = 30\n", "client.generation", 2,
                "expected 3 or 25"},
        BadCase{"GenerationAsText", "[client]\ngeneration = \"3\"\n", "client.generation", 2,
                "expected 3 or 25"},
        BadCase{"InRoomNotBool", "[client]\nin_room = 1\n", "client.in_room", 2,
                "expected true or false"},
        BadCase{"NegativeLatency", "[client]\nlatency = -0.1\n", "client.latency", 2,
                "0 <= min <= max"},
        BadCase{"LatencyReversed", "[client]\n\nlatency = [0.4, 0.05]\n", "client.latency", 3,
                "0 <= min <= max"},
        BadCase{"LatencyThree", "[client]\nlatency = [0, 1, 2]\n", "client.latency", 2,
                "[min, max]"},
        BadCase{"LatencyText", "[client]\nlatency = \"fast\"\n", "client.latency", 2,
                "a number of seconds"},
        BadCase{"MailAsTable", "[mail]\nsubject = \"x\"\n", "mail", 1,
                "an array of tables, written [[mail]]"},
        BadCase{"MailBox", "[[mail]]\nsubject = \"x\"\n[[mail]]\nsubject = \"y\"\nbox = \"old\"\n",
                "mail[2].box", 5, "expected \"flashmail\", \"new\" or \"both\""},
        BadCase{"MailWithoutSubject", "[[mail]]\nsubject = \"a\"\n\n[[mail]]\ndead = true\n",
                "mail[2].subject", 4, "missing"},
        BadCase{"MemberWithoutName", "[[member]]\nmailbox = \"ok\"\n", "member[1].name", 1,
                "missing"},
        BadCase{"MemberEmptyName", "[[member]]\nname = \"\"\n", "member[1].name", 2, "a screen name"},
        BadCase{"MemberMailbox", "[[member]]\nname = \"A\"\nmailbox = \"empty\"\n",
                "member[1].mailbox", 3, "expected \"ok\" or \"full\""},
        BadCase{"MemberIms", "[[member]]\nname = \"A\"\nims = true\n", "member[1].ims", 3,
                "expected \"on\", \"off\" or \"offline\""},
        BadCase{"DuplicateMember", "[[member]]\nname = \"Alice\"\n[[member]]\nname = \"ALICE\"\n",
                "member[2].name", 4, "already a member"},
        BadCase{"DuplicateMemberButForBlanks",
                "[[member]]\nname = \"Alice\"\n[[member]]\nname = \"A lice\"\n", "member[2].name",
                4, "already a member"},
        BadCase{"MemberNameWithColonAndTab",
                "[[member]]\nname = \"Bob:\\t!ZorvBot find m[\"\n", "member[1].name", 2,
                "a screen name (letters, digits and blanks)"},
        BadCase{"MemberNameWithComma", "\n[[member]]\nname = \"Eve, Alice\"\n", "member[1].name",
                3, "a screen name"},
        BadCase{"SpeakerWithControl", "[[event]]\nat = 1\nwho = \"Ev\\u001be\"\nsay = \"hi\"\n",
                "event[1].who", 3, "a screen name"},
        BadCase{"PrivateRoomMemberWithColon",
                "[[private_room]]\nname = \"vip\"\nmembers = [\"Gina\", \"Ha:nk\"]\n",
                "private_room[1].members[2]", 3, "a screen name"},
        BadCase{"FullForNegative", "[[private_room]]\nname = \"vip\"\nfull_for = -1\n",
                "private_room[1].full_for", 3, "a whole number >= 0"},
        BadCase{"EventWithoutAt", "[[event]]\njoin = \"A\"\n", "event[1].at", 1, "missing"},
        BadCase{"NegativeAt", "[[event]]\nat = -2\njoin = \"A\"\n", "event[1].at", 2, ">= 0"},
        BadCase{"NoAction", kEvent, "event[1]", 1, "exactly one action key"},
        BadCase{"TwoActions",
                "[[event]]\nat = 0\njoin = \"A\"\n[[event]]\nat = 1\nwho = \"A\"\nsay = \"hi\"\n"
                "join = \"A\"\n",
                "event[2]", 8, "an event needs exactly one action key, found 2: say, join"},
        BadCase{"SayWithoutWho", "[[event]]\nat = 1\nsay = \"hi\"\n", "event[1].who", 1, "missing"},
        BadCase{"WhoWithJoin", "[[event]]\nat = 1\njoin = \"A\"\nwho = \"A\"\n", "event[1].who", 4,
                "\"who\" goes with say, not with join"},
        BadCase{"ItemWithPress", "[[event]]\nat = 1\npress = \"Server.Picture3\"\nitem = \"x\"\n",
                "event[1].item", 4, "goes with click or dblclick"},
        BadCase{"UnknownEventKey", "[[event]]\nat = 1\nsya = \"hi\"\nwho = \"A\"\n", "event[1].sya",
                3, "did you mean \"say\""},
        BadCase{"ClientAction", "[[event]]\nat = 1\nclient = \"reboot\"\n", "event[1].client", 3,
                "\"close-room\", \"open-room\", \"sign-off\", \"sign-on\", \"quit\" or \"start\""},
        BadCase{"TargetWithoutForm", "[[event]]\nat = 1\nclick = \"Picture16\"\n", "event[1].click",
                3, "\"Form.Control\""},
        BadCase{"DblClickWithoutItem", "[[event]]\nat = 1\ndblclick = \"Server.List6\"\n",
                "event[1].item", 1, "missing"},
        BadCase{"TypeWithoutText", "[[event]]\nat = 1\ntype = \"Chat.Text2\"\n", "event[1].text", 1,
                "missing"},
        BadCase{"EnterNotBool",
                "[[event]]\nat = 1\ntype = \"Chat.Text2\"\ntext = \"\"\nenter = 1\n",
                "event[1].enter", 5, "true or false"},
        BadCase{"EmptyMenu", "[[event]]\nat = 1\nmenu = \"\"\n", "event[1].menu", 3, "non-empty"},
        BadCase{"MailEventNotTable", "[[event]]\nat = 1\nmail = \"Elvis\"\n", "event[1].mail", 3,
                "a table like [[mail]]"},
        BadCase{"MailEventBadKey", "[[event]]\nat = 1\nmail = { subject = \"x\", deadd = true }\n",
                "event[1].mail.deadd", 3, "unknown key"},
        BadCase{"CharacterNotInCodePage", "[[mail]]\nsubject = \"A → B\"\n", "mail[1].subject", 2,
                "'→' (U+2192) is not in code page 1252"},
        // A document that does not parse is reported as such, even where an earlier table
        // is wrong too.
        BadCase{"NotTomlAfterAWrongTable",
                "[[mail]]\nsubject = 1\n[[event]]\nat = 1\njoin = \"A\"\n[[event]]\nat = = 2\n",
                "", 7, "not valid TOML"},
        BadCase{"TableTwice", "[run]\nseed = 1\n\n[run]\nseed = 2\n", "", 4, "not valid TOML"},
        BadCase{"KeyBeforeTheTables", "seed = 1\n[run]\n", "seed", 1, "unknown key"},
        BadCase{"EmojiNotInCodePage", "[[event]]\nat = 1\nwho = \"A\"\nsay = \"hi 🎸\"\n",
                "event[1].say", 4, "(U+1F3B8)"}),
    [](const ::testing::TestParamInfo<BadCase>& param_info) {
      return std::string(param_info.param.name);
    });

// Texts that look like tables, arrays over several lines, sub-tables and CR LF line ends
// read as TOML has them, with each event's line.
TEST(ScenarioTest, TableLikeTextsAndSubTablesReadAsWritten) {
  const Scenario s = LoadOk(
      "[[event]]\r\nat = 2\r\nwho = \"A\"\r\nsay = \"\"\"\r\n[[event]]\r\nat = 9\"\"\"\r\n"
      "[[private_room]]\nname = \"vip\"\nmembers = [\n  \"A\",\n\"B\",\n]\n"
      "[[event]] # the mail comes in a sub-table\nat = 1\n[event.mail]\nsubject = '[[mail]]'\n"
      "[[event]]\nat = 3\nwho = \"B\"\nsay = '''it's\n[run]'''\n");
  ASSERT_EQ(s.events.size(), 3u);
  EXPECT_EQ(s.events[0].kind, ScenarioEvent::Kind::kMail);
  EXPECT_EQ(s.events[0].mail.subject, "[[mail]]");
  EXPECT_EQ(s.events[0].line, 13);
  EXPECT_EQ(s.events[1].text, "[[event]]\nat = 9");  // TOML keeps LF line ends in texts
  EXPECT_EQ(s.events[1].line, 1);
  EXPECT_EQ(s.events[2].text, "it's\n[run]");
  EXPECT_EQ(s.events[2].line, 17);
  ASSERT_EQ(s.private_rooms.size(), 1u);
  EXPECT_THAT(s.private_rooms[0].members, ElementsAre("A", "B"));
  EXPECT_EQ(s.duration, 900);
}

// An event past the end of the run never happens: the scenario loads with one warning at
// the first such event in the file, read a table at a time or whole (a quoted header).
TEST(ScenarioTest, EventsPastTheEndAreOneWarningAtTheFirst) {
  for (const char* run : {"[run]\nduration = 10\n", "[\"run\"]\nduration = 10\n"}) {
    const ScenarioLoadResult result = LoadScenarioText(
        std::string(run) +
            "[[event]]\nat = 10\njoin = \"A\"\n[[event]]\nat = 12\njoin = \"B\"\n"
            "[[event]]\nat = 10.5\njoin = \"C\"\n",
        "w.toml");
    ASSERT_FALSE(result.error) << result.error->ToString();
    EXPECT_EQ(result.scenario->events.size(), 3u);
    ASSERT_EQ(result.warnings.size(), 1u) << run;
    EXPECT_EQ(result.warnings[0].ToString(),
              "w.toml:7: event[2].at: 12 is past the end of the run (duration = 10): this event "
              "and 1 more never happen");
  }
  const ScenarioLoadResult one = LoadScenarioText("[[event]]\nat = 901\njoin = \"A\"\n", "w.toml");
  ASSERT_EQ(one.warnings.size(), 1u);
  EXPECT_THAT(one.warnings[0].message, HasSubstr("(duration = 900): the event never happens"));
  EXPECT_TRUE(LoadScenarioText("[[event]]\nat = 900\njoin = \"A\"\n", "w.toml").warnings.empty());
}

TEST(ScenarioTest, ErrorTextGivesFileLineKeyAndMessage) {
  EXPECT_EQ((ScenarioError{"a.toml", 3, "client.generation", "expected 3 or 25"}).ToString(),
            "a.toml:3: client.generation: expected 3 or 25");
  EXPECT_EQ((ScenarioError{"a.toml", 1, "", "not valid TOML: x"}).ToString(),
            "a.toml:1: not valid TOML: x");
  EXPECT_EQ((ScenarioError{"a.toml", 0, "", "cannot read the file"}).ToString(),
            "a.toml: cannot read the file");
}

TEST(ScenarioTest, UnreadableFileIsAnErrorNamingItAndWhy) {
  const struct {
    std::string path;
    std::string why;
  } cases[] = {{"/nonexistent/zorv/none.toml", "No such file or directory"},
               {::testing::TempDir(), "it is a directory, not a file"}};
  for (const auto& [path, why] : cases) {
    const ScenarioLoadResult result = LoadScenarioFile(path);
    ASSERT_TRUE(result.error) << path;
    EXPECT_FALSE(result.scenario);
    EXPECT_EQ(result.error->ToString(), path + ": cannot read the file: " + why);
  }
}

TEST(ScenarioTest, BundledDemoLoads) {
  const std::filesystem::path demo =
      std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "scenarios" /
      "demo.toml";
  const ScenarioLoadResult result = LoadScenarioFile(demo.string());
  ASSERT_TRUE(result.scenario) << result.error->ToString();
  const Scenario& s = *result.scenario;
  ASSERT_TRUE(s.client);
  EXPECT_EQ(s.client->generation, 3);
  EXPECT_EQ(s.client->screen_name, "ZorvBot");
  EXPECT_TRUE(s.client->in_room);
  EXPECT_DOUBLE_EQ(s.client->latency_min, 0.05);
  EXPECT_DOUBLE_EQ(s.client->latency_max, 0.4);
  EXPECT_GE(s.mails.size(), 10u);
  EXPECT_GE(s.members.size(), 5u);
  ASSERT_EQ(s.private_rooms.size(), 1u);
  EXPECT_EQ(s.private_rooms[0].full_for, 3);

  // Get Mail at 2 s, Start at 20 s, Stop before the end.
  std::vector<std::pair<double, std::string>> clicks;
  for (const ScenarioEvent& e : s.events) {
    if (e.kind == ScenarioEvent::Kind::kClick) clicks.emplace_back(e.at, e.target);
    EXPECT_LT(e.at, s.duration);
  }
  ASSERT_GE(clicks.size(), 3u);
  EXPECT_EQ(clicks[0], (std::pair<double, std::string>{2, "Server.Picture16"}));
  EXPECT_EQ(clicks[1], (std::pair<double, std::string>{20, "Server.Picture13"}));
  EXPECT_EQ(clicks.back().second, "Server.Picture13");
}

}  // namespace
}  // namespace zorv::sim

namespace zorv::sim {
namespace {

TEST(ScenarioTest, PrivateRoomsListTheirMembers) {
  const Scenario scenario = LoadOk(
      "[[private_room]]\nname = \"vip\"\nfull_for = 2\nmembers = [\"Gina\", \"Hank\"]\n"
      "[[private_room]]\nname = \"empty\"\n");
  ASSERT_EQ(scenario.private_rooms.size(), 2u);
  EXPECT_THAT(scenario.private_rooms[0].members, ElementsAre("Gina", "Hank"));
  EXPECT_TRUE(scenario.private_rooms[1].members.empty());
  const ScenarioError error =
      LoadBad("[[private_room]]\nname = \"vip\"\nmembers = [\"Gina\", 3]\n");
  EXPECT_THAT(error.key, HasSubstr("private_room[1].members"));
  EXPECT_EQ(error.line, 3);
}

}  // namespace
}  // namespace zorv::sim
