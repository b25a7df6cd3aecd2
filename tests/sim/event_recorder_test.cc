#include "sim/event_recorder.h"

#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorv::sim {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;
using Json = nlohmann::json;

class EventRecorderTest : public ::testing::Test {
 protected:
  std::vector<Json> ParsedLines() const {
    std::ostringstream out;
    recorder_.WriteJsonLines(out);
    std::vector<Json> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
    return lines;
  }
  std::vector<std::string> TranscriptLines() const {
    std::ostringstream out;
    recorder_.WriteTranscript(out);
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  double now_ = 0;
  EventRecorder recorder_{[this] { return now_; }};
};

TEST_F(EventRecorderTest, JsonLinesRoundTripWithEveryTypeAndUtf8Texts) {
  now_ = 1.0;
  recorder_.RoomLine("Alice", "!ZorvBot send 3");
  now_ = 12.3454;
  recorder_.RoomLine("ZorvBot",
                     "\x95\xA7\x95 alice \x95"
                     "3\x95 sent\xA0"
                     "caf\xE9");
  now_ = 14.0021;
  recorder_.MailAccepted("ZorvBot", {"Alice"}, "Elvis", "\x95\xA7\x95 banner\r\nline", "forward",
                         std::string("Elvis - live 1977"));
  recorder_.MailAccepted("ZorvBot", {"Alice", "Bob"}, "List", "( 0) a\r\n", "compose",
                         std::nullopt);
  now_ = 15;
  recorder_.MailRefused("ZorvBot", {"Carol"}, "Queen", "mailbox full");
  recorder_.InstantMessage("ZorvBot", "Dave", "3 was sent", false);
  recorder_.MessageBox("Zorv", "Get mail first", "stop");
  recorder_.Sound("zorv2.wav");
  recorder_.OperatorAction("click", "Server.List4", Json{{"item", "Alice"}});
  recorder_.Note("gave up waiting for the mail window");
  now_ = 300;
  recorder_.End("duration");

  const std::vector<Json> lines = ParsedLines();
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0],
            (Json{{"t", 1.0}, {"type", "room"}, {"who", "Alice"}, {"text", "!ZorvBot send 3"}}));
  // Rounded to the millisecond; cp1252 "•", NBSP and "é" as UTF-8.
  EXPECT_DOUBLE_EQ(lines[1]["t"].get<double>(), 12.345);
  EXPECT_EQ(lines[1]["text"], "\u2022\u00A7\u2022 alice \u20223\u2022 sent\u00A0caf\u00E9");
  EXPECT_EQ(lines[2], (Json{{"t", 14.002},
                            {"type", "mail"},
                            {"from", "ZorvBot"},
                            {"to", {"Alice"}},
                            {"subject", "Elvis"},
                            {"body", "\u2022\u00A7\u2022 banner\r\nline"},
                            {"via", "forward"},
                            {"forwarded", "Elvis - live 1977"}}));
  EXPECT_FALSE(lines[3].contains("forwarded"));
  EXPECT_EQ(lines[3]["via"], "compose");
  EXPECT_EQ(lines[3]["to"], (Json{"Alice", "Bob"}));
  EXPECT_EQ(lines[4], (Json{{"t", 15},
                            {"type", "mail_refused"},
                            {"from", "ZorvBot"},
                            {"to", {"Carol"}},
                            {"subject", "Queen"},
                            {"reason", "mailbox full"}}));
  EXPECT_EQ(lines[5], (Json{{"t", 15},
                            {"type", "im"},
                            {"from", "ZorvBot"},
                            {"to", "Dave"},
                            {"text", "3 was sent"},
                            {"delivered", false}}));
  EXPECT_EQ(lines[6], (Json{{"t", 15},
                            {"type", "msgbox"},
                            {"title", "Zorv"},
                            {"text", "Get mail first"},
                            {"icon", "stop"}}));
  EXPECT_EQ(lines[7], (Json{{"t", 15}, {"type", "sound"}, {"file", "zorv2.wav"}}));
  EXPECT_EQ(lines[8], (Json{{"t", 15},
                            {"type", "operator"},
                            {"action", "click"},
                            {"target", "Server.List4"},
                            {"item", "Alice"}}));
  EXPECT_EQ(lines[9]["text"], "gave up waiting for the mail window");
  EXPECT_EQ(lines[10], (Json{{"t", 300}, {"type", "end"}, {"reason", "duration"}}));

  // The records kept in memory are the same objects.
  EXPECT_EQ(recorder_.records().size(), 11u);
  EXPECT_EQ(recorder_.records()[2].event, lines[2]);
  EXPECT_DOUBLE_EQ(recorder_.records()[1].t, 12.345);
}

TEST_F(EventRecorderTest, EachLineBeginsWithTimeAndType) {
  now_ = 2.5;
  recorder_.InstantMessage("ZorvBot", "$im_off", "$im_off", true);
  std::ostringstream out;
  recorder_.WriteJsonLines(out);
  EXPECT_EQ(
      out.str(),
      R"({"t":2.5,"type":"im","from":"ZorvBot","to":"$im_off","text":"$im_off","delivered":true})"
      "\n");
}

// A type's field order is padded to a fixed length; the padding names no field.
TEST_F(EventRecorderTest, AnOperatorFieldWithAnEmptyNameIsWritten) {
  recorder_.OperatorAction("type", "Server.Text3", Json{{"", "x"}, {"text", "y"}});
  std::ostringstream out;
  recorder_.WriteJsonLines(out);
  EXPECT_EQ(out.str(),
            R"({"t":0.0,"type":"operator","action":"type","target":"Server.Text3","":"x","text":"y"})"
            "\n");
}

TEST_F(EventRecorderTest, AnOperatorFieldNameStaysOnTheTranscriptLine) {
  recorder_.OperatorAction("type", "Server.Text3", Json{{"a\nb", "x"}});
  EXPECT_EQ(EventRecorder::FormatReadable(recorder_.records()[0]),
            "[    0.000] operator type Server.Text3 a\\nb=\"x\"");
}

TEST_F(EventRecorderTest, UnassignedBytesSurviveAsControlCharacters) {
  recorder_.Note(
      std::string("a\x81"
                  "b"));
  const std::vector<Json> lines = ParsedLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["text"], "a\u0081b");
  EXPECT_EQ(EventRecorder::FormatReadable(recorder_.records()[0]), "[    0.000] note     a\\x81b");
}

TEST_F(EventRecorderTest, NothingIsRecordedAfterTheEnd) {
  std::vector<std::string> seen;
  recorder_.set_on_record(
      [&](const EventRecorder::Record& r) { seen.push_back(r.event["type"].get<std::string>()); });
  recorder_.Sound("zorv.wav");
  recorder_.End("exit");
  recorder_.RoomLine("Alice", "late");
  recorder_.End("duration");
  EXPECT_THAT(seen, ElementsAre("sound", "end"));
  ASSERT_EQ(recorder_.records().size(), 2u);
  EXPECT_EQ(recorder_.records().back().event["reason"], "exit");
}

// A recorder that streams and keeps nothing writes what a keeping one writes at the end,
// shows each record as it is made, and still ends at the first "end".
TEST_F(EventRecorderTest, StreamingWithoutKeepingWritesTheSameLines) {
  EventRecorder streaming([this] { return now_; });
  std::ostringstream streamed;
  std::vector<std::string> shown;
  streaming.StreamTo(&streamed);
  streaming.set_keep_records(false);
  streaming.set_on_record(
      [&](const EventRecorder::Record& r) { shown.push_back(EventRecorder::FormatReadable(r)); });
  for (EventRecorder* r : {&recorder_, &streaming}) {
    now_ = 1.25;
    r->RoomLine("Alice", "caf\xE9");
    r->MailAccepted("ZorvBot", {"Alice"}, "Elvis", "body\r\n", "forward", std::string("Elvis"));
    now_ = 3;
    r->End("exit");
    r->Note("after the end");
  }
  std::ostringstream kept;
  recorder_.WriteJsonLines(kept);
  EXPECT_EQ(streamed.str(), kept.str());
  EXPECT_TRUE(streaming.records().empty());
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], EventRecorder::FormatReadable(recorder_.records()[0]));
}

TEST_F(EventRecorderTest, OfTypeSelectsRecordsInOrder) {
  recorder_.RoomLine("Alice", "one");
  recorder_.Sound("zorv.wav");
  recorder_.RoomLine("Bob", "two");
  const std::vector<Json> room = recorder_.OfType("room");
  ASSERT_EQ(room.size(), 2u);
  EXPECT_EQ(room[0]["text"], "one");
  EXPECT_EQ(room[1]["who"], "Bob");
  EXPECT_TRUE(recorder_.OfType("mail").empty());
}

TEST_F(EventRecorderTest, TranscriptHasOneAlignedLinePerRecord) {
  now_ = 12.345;
  recorder_.RoomLine("Alice", "!ZorvBot send 3");
  now_ = 14.002;
  recorder_.MailAccepted("ZorvBot", {"Alice"}, "Elvis", "banner\r\nmore\r\n", "forward",
                         std::string("Elvis"));
  recorder_.MailAccepted("ZorvBot", {"Alice", "Bob"}, "\x95\xA7\x95 Zorv list", "a\r\nb\r\nc",
                         "compose", std::nullopt);
  recorder_.MailRefused("ZorvBot", {"Carol"}, "Queen", "mailbox full");
  now_ = 15.1;
  recorder_.InstantMessage("ZorvBot", "Alice", "3 was sent", true);
  recorder_.InstantMessage("ZorvBot", "Dave", "3 was sent", false);
  recorder_.MessageBox("America Online", "That message is no longer available.", "information");
  recorder_.Sound("zorv3.wav");
  now_ = 2;
  recorder_.OperatorAction("click", "Server.Picture16", Json::object());
  recorder_.OperatorAction("type", "Chat.Text2", Json{{"text", "hi\tthere"}, {"enter", true}});
  recorder_.Note("the mailbox did not open");
  now_ = 12345.6789;
  recorder_.End("duration");

  EXPECT_THAT(
      TranscriptLines(),
      ElementsAre("[   12.345] room     Alice: !ZorvBot send 3",
                  "[   14.002] mail     ZorvBot -> Alice  \"Elvis\" (forward of \"Elvis\")",
                  "[   14.002] mail     ZorvBot -> Alice, Bob  \"\u2022\u00A7\u2022 Zorv list\" "
                  "(new mail, 3 "
                  "lines)",
                  "[   14.002] refused  ZorvBot -> Carol  \"Queen\": refused, mailbox full",
                  "[   15.100] im       ZorvBot -> Alice: 3 was sent (delivered)",
                  "[   15.100] im       ZorvBot -> Dave: 3 was sent (not delivered)",
                  "[   15.100] msgbox   America Online: That message is no longer available.  "
                  "[information]",
                  "[   15.100] sound    zorv3.wav", "[    2.000] operator click Server.Picture16",
                  "[    2.000] operator type Chat.Text2 enter=true text=\"hi\\tthere\"",
                  "[    2.000] note     the mailbox did not open",
                  "[12345.679] end      the run's time is up"));
}

TEST_F(EventRecorderTest, TranscriptShowsLineEndsAndTabsAsEscapes) {
  recorder_.RoomLine("Alice", "one\r\ntwo\tthree");
  recorder_.MessageBox("Error", "Bob -\r\nCarol -", "stop");
  const std::vector<std::string> lines = TranscriptLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "[    0.000] room     Alice: one\\r\\ntwo\\tthree");
  EXPECT_EQ(lines[1], "[    0.000] msgbox   Error: Bob -\\r\\nCarol -  [stop]");
  for (const std::string& line : lines) EXPECT_THAT(line, StartsWith("[    0.000] "));
}

// Every text is written as the JSON library itself writes it, whichever way the recorder
// takes to get there.
TEST(EventRecorderJsonTest, TextsAreWrittenAsTheJsonLibraryWritesThem) {
  const std::vector<std::string> texts = {
      "",
      "plain words",
      "quote \" backslash \\ slash /",
      "\b\t\n\f\r line ends and tabs",
      std::string("\x01\x1f\x7f NUL \0 in it", 16),
      "Caf\xC3\xA9 \xE2\x80\xA2 and more",      // UTF-8
      "\xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF \xEF\xBF\xBD",  // four bytes, the last code point
      "broken \xC3 UTF-8 \xFF",                 // not UTF-8: replaced
      "overlong \xC0\xAF \xE0\x80\xAF",       // the same
      "surrogate \xED\xA0\x80, past the end \xF4\x90\x80\x80",
      "cut short \xE2\x80",
      std::string(5000, 'x') + "\n" + std::string(5000, 'y'),  // a long body
  };
  // Whatever needs an escape, or is not ASCII, at every place of a word and across words.
  std::vector<std::string> placed = texts;
  for (const std::string mark : {"\"", "\\", "\x1f", "\x7f", "\xC3\xA9", "\xE2\x80", "\xFF"}) {
    for (std::size_t at = 0; at <= 17; ++at) {
      placed.push_back(std::string(at, 'a') + mark + std::string(17 - at, 'b'));
    }
  }
  for (const std::string& text : placed) {
    SCOPED_TRACE(text.substr(0, 40));
    EventRecorder::Record record{1.5, {{"t", 1.5}, {"type", "note"}, {"text", text}}};
    std::ostringstream line;
    EventRecorder::WriteJsonLine(record, line);
    EXPECT_EQ(line.str(), "{\"t\":1.5,\"type\":\"note\",\"text\":" +
                              Json(text).dump(-1, ' ', false, Json::error_handler_t::replace) +
                              "}\n");
  }
}

// Times, truth values, lists and whatever else a record holds are written as the library
// writes them too.
TEST(EventRecorderJsonTest, ValuesAreWrittenAsTheJsonLibraryWritesThem) {
  const std::vector<Json> values = {
      0.0,   2.0,   0.001, 0.1 + 0.2, 36000.123, 1e20, 1e-7, -0.0, 123456789.125,
      true,  false, Json::array(), Json::array({"Member00", "Caf\xC3\xA9", "bad \xFF"}),
      42,    -7,    nullptr, Json::object({{"b", 1}, {"a", "x"}}),
  };
  const auto dump = [](const Json& v) {
    return v.dump(-1, ' ', false, Json::error_handler_t::replace);
  };
  for (const Json& value : values) {
    SCOPED_TRACE(dump(value));
    const Json t = value.is_number_float() ? value : Json(1.5);
    EventRecorder::Record record{1.5, {{"t", t}, {"type", "mail"}, {"to", value}, {"zz", value}}};
    std::ostringstream line;
    EventRecorder::WriteJsonLine(record, line);
    EXPECT_EQ(line.str(), "{\"t\":" + dump(t) + ",\"type\":\"mail\",\"to\":" + dump(value) +
                              ",\"zz\":" + dump(value) + "}\n");
  }
}

}  // namespace
}  // namespace zorv::sim
