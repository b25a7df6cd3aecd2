// The event stream's writer: records whose texts are any code-page 1252 bytes (the fields
// that take UTF-8 get those bytes as UTF-8) are written as lines of strict JSON, one per
// record, that read back to the same bytes; the readable transcript has one line per record.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/text.h"
#include "sim/event_recorder.h"

namespace {

using Json = nlohmann::json;

[[noreturn]] void Fail(const std::string& what, const std::string& line) {
  std::fprintf(stderr, "%s\n%s\n", what.c_str(), line.c_str());
  std::abort();
}

// What one record should read back as: its type and each field's code-page 1252 bytes.
struct Expected {
  std::string type;
  std::map<std::string, std::string> texts;
  std::map<std::string, std::vector<std::string>> lists;
};

class Writer {
 public:
  explicit Writer(FuzzedDataProvider& input) : input_(input) {}

  std::string Bytes() { return input_.ConsumeRandomLengthString(64); }
  std::vector<std::string> Names() {
    std::vector<std::string> names(input_.ConsumeIntegralInRange<std::size_t>(0, 3));
    for (std::string& name : names) name = Bytes();
    return names;
  }

  // Makes one record of a kind the input picks and returns what it should read back as.
  Expected One(zorv::sim::EventRecorder& recorder) {
    Expected e;
    const auto text = [&](const char* key) { return e.texts[key] = Bytes(); };
    switch (input_.ConsumeIntegralInRange(0, 8)) {
      case 0: {
        e.type = "room";
        const std::string who = text("who");
        recorder.RoomLine(who, text("text"));
        break;
      }
      case 1: {
        e.type = "mail";
        const std::string from = text("from");
        const std::vector<std::string> to = e.lists["to"] = Names();
        const std::string subject = text("subject");
        const std::string body = text("body");
        const std::string via = text("via");
        std::optional<std::string> forwarded;
        if (input_.ConsumeBool()) forwarded = text("forwarded");
        recorder.MailAccepted(from, to, subject, body, zorv::Cp1252ToUtf8(via), forwarded);
        break;
      }
      case 2: {
        e.type = "mail_refused";
        const std::string from = text("from");
        const std::vector<std::string> to = e.lists["to"] = Names();
        const std::string subject = text("subject");
        recorder.MailRefused(from, to, subject, zorv::Cp1252ToUtf8(text("reason")));
        break;
      }
      case 3: {
        e.type = "im";
        const std::string from = text("from");
        const std::string to = text("to");
        recorder.InstantMessage(from, to, text("text"), input_.ConsumeBool());
        break;
      }
      case 4: {
        e.type = "msgbox";
        const std::string title = text("title");
        const std::string body = text("text");
        recorder.MessageBox(title, body, zorv::Cp1252ToUtf8(text("icon")));
        break;
      }
      case 5:
        e.type = "sound";
        recorder.Sound(text("file"));
        break;
      case 6: {
        e.type = "operator";
        const std::string action = text("action");
        const std::string target = text("target");
        Json fields = Json::object();
        for (int n = input_.ConsumeIntegralInRange(0, 3); n > 0; --n) {
          const std::string key = Bytes();
          const std::string value = Bytes();
          // The writer's own keys are not the caller's to give.
          if (key == "t" || key == "type" || key == "action" || key == "target") continue;
          fields[zorv::Cp1252ToUtf8(key)] = zorv::Cp1252ToUtf8(value);
          e.texts[key] = value;
        }
        recorder.OperatorAction(zorv::Cp1252ToUtf8(action), zorv::Cp1252ToUtf8(target), fields);
        break;
      }
      case 7:
        e.type = "note";
        recorder.Note(text("text"));
        break;
      default:
        e.type = "end";
        recorder.End(zorv::Cp1252ToUtf8(text("reason")));
        break;
    }
    return e;
  }

 private:
  FuzzedDataProvider& input_;
};

void Check(const std::string& line, const Expected& expected) {
  Json event;
  try {
    event = Json::parse(line);  // strict: no comments, no trailing commas, valid UTF-8
  } catch (const Json::exception& error) {
    Fail(std::string("an event line is not strict JSON: ") + error.what(), line);
  }
  if (!event.is_object() || line.rfind("{\"t\":", 0) != 0) Fail("not an object led by t", line);
  if (!event["t"].is_number() || event.value("type", "") != expected.type) {
    Fail("t or type wrong, expected type " + expected.type, line);
  }
  for (const auto& [key, bytes] : expected.texts) {
    const auto it = event.find(zorv::Cp1252ToUtf8(key));
    if (it == event.end() || !it->is_string()) Fail("field missing: " + key, line);
    if (zorv::Utf8ToCp1252(it->get<std::string>()) != bytes) {
      Fail("field does not read back to its bytes: " + key, line);
    }
  }
  for (const auto& [key, names] : expected.lists) {
    const auto it = event.find(key);
    if (it == event.end() || !it->is_array() || it->size() != names.size()) {
      Fail("list missing or of another length: " + key, line);
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (!(*it)[i].is_string() || zorv::Utf8ToCp1252((*it)[i].get<std::string>()) != names[i]) {
        Fail("list entry does not read back to its bytes: " + key, line);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  double now = 0;
  zorv::sim::EventRecorder recorder([&now] { return now; });
  std::ostringstream stream;
  recorder.StreamTo(&stream);
  Writer writer(input);

  std::vector<Expected> expected;
  bool ended = false;
  while (input.remaining_bytes() > 0 && expected.size() < 64) {
    now += input.ConsumeFloatingPointInRange<double>(0, 1e6);
    Expected e = writer.One(recorder);
    // Nothing is recorded after the end.
    if (!ended) expected.push_back(std::move(e));
    ended = ended || expected.back().type == "end";
  }

  std::istringstream lines(stream.str());
  std::string line;
  std::size_t n = 0;
  while (std::getline(lines, line)) {
    if (n >= expected.size()) Fail("more lines than records", line);
    Check(line, expected[n++]);
  }
  if (n != expected.size()) Fail("fewer lines than records", stream.str());

  for (const zorv::sim::EventRecorder::Record& record : recorder.records()) {
    const std::string readable = zorv::sim::EventRecorder::FormatReadable(record);
    if (readable.find_first_of("\r\n") != std::string::npos) Fail("a readable line breaks", readable);
  }
  return 0;
}
