#include "sim/event_recorder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "platform/text.h"

namespace zorv::sim {
namespace {

using Json = nlohmann::json;

// A record of `type`, its fields to be put straight in: a brace list of pairs would make an
// array of each pair first, and copy every value from the list.
Json NewRecord(const char* type) {
  Json event(Json::value_t::object);
  event["type"] = type;
  return event;
}

Json Utf8List(const std::vector<std::string>& cp1252) {
  Json list = Json::array();
  for (const std::string& s : cp1252) list.push_back(Cp1252ToUtf8(s));
  return list;
}

// The fields of each type in the order a reader expects them, after "t" and "type".
// Fields not named here follow in alphabetical order.
struct FieldOrder {
  std::string_view type;
  std::array<std::string_view, 6> fields;
};
constexpr FieldOrder kFieldOrders[] = {
    {"room", {"who", "text"}},
    {"mail", {"from", "to", "subject", "body", "via", "forwarded"}},
    {"mail_refused", {"from", "to", "subject", "reason"}},
    {"im", {"from", "to", "text", "delivered"}},
    {"msgbox", {"title", "text", "icon"}},
    {"sound", {"file"}},
    {"operator", {"action", "target"}},
    {"note", {"text"}},
    {"end", {"reason"}},
};

// Whether `text` is well-formed UTF-8: no overlong forms, no surrogates, nothing past
// U+10FFFF, no sequence cut short.
bool IsUtf8(std::string_view text) {
  for (std::size_t i = FirstNonAscii(text); i < text.size(); i = FirstNonAscii(text, i)) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (text.size() - i < length) return false;
    const auto second = static_cast<unsigned char>(text[i + 1]);
    if (second < low || second > high) return false;
    for (std::size_t k = 2; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

// How many bytes from `from` on need no escape in a JSON string (none below 0x20, no quote,
// no backslash). Eight bytes at a time, by the usual tests for a byte below a bound and for
// a byte equal to one.
std::size_t PlainRun(std::string_view text, std::size_t from) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u, kHighBits = 0x8080808080808080u;
  const auto has_zero = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighBits; };
  std::size_t i = from;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    const std::uint64_t below_blank = (word - kOnes * 0x20) & ~word & kHighBits;
    if (below_blank | has_zero(word ^ (kOnes * '"')) | has_zero(word ^ (kOnes * '\\'))) break;
  }
  for (; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x20 || b == '"' || b == '\\') break;
  }
  return i - from;
}

// Appends `text` as a JSON string, byte for byte as the serializer writes it (control
// characters escaped, the rest as it stands), for well-formed UTF-8: the serializer decodes
// every byte, which costs most in long mail bodies. False, and nothing appended, for text
// that is not UTF-8 (the serializer replaces what is broken).
bool AppendUtf8String(std::string_view text, std::string& out) {
  if (!IsUtf8(text)) return false;
  out += '"';
  std::size_t plain = 0;  // where the bytes that need no escape begin
  for (std::size_t i = PlainRun(text, 0); i < text.size(); i += 1 + PlainRun(text, i + 1)) {
    const auto b = static_cast<unsigned char>(text[i]);
    out.append(text.data() + plain, i - plain);
    plain = i + 1;
    constexpr std::string_view kEscapes[][2] = {{"\"", "\\\""}, {"\\", "\\\\"}, {"\b", "\\b"},
                                               {"\t", "\\t"},  {"\n", "\\n"},   {"\f", "\\f"},
                                               {"\r", "\\r"}};
    const auto named = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                    [b](const auto& e) { return e[0][0] == static_cast<char>(b); });
    if (named != std::end(kEscapes)) {
      out += (*named)[1];
    } else {
      constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
    }
  }
  out.append(text.data() + plain, text.size() - plain);
  out += '"';
  return true;
}

// Writes `value` where `out` ends as the serializer does (compact, broken UTF-8 replaced).
// Strings, lists of them, truth values and times are written by hand: they are nearly
// every value there is, and a serializer is made only for the rest.
void DumpValue(const Json& value, std::string& out) {
  switch (value.type()) {
    case Json::value_t::string:
      if (AppendUtf8String(value.get_ref<const std::string&>(), out)) return;
      break;
    case Json::value_t::boolean:
      out += value.get<bool>() ? "true" : "false";
      return;
    case Json::value_t::number_float: {
      const double x = value.get<double>();
      if (!std::isfinite(x)) {
        out += "null";
        return;
      }
      // The serializer's own shortest form.
      std::array<char, 64> digits;
      const char* end = nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), x);
      out.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
      return;
    }
    case Json::value_t::array: {
      out += '[';
      for (std::size_t i = 0; i < value.size(); ++i) {
        if (i > 0) out += ',';
        DumpValue(value[i], out);
      }
      out += ']';
      return;
    }
    default:
      break;
  }
  nlohmann::detail::serializer<Json> serializer(
      nlohmann::detail::output_adapter<char, std::string>(out), ' ',
      Json::error_handler_t::replace);
  serializer.dump(value, false, false, 0);
}

// Writes `event` as one JSON object: "t" and "type" first, then its type's fields in their
// order, then any others in alphabetical order (the order of the object's own keys). Each
// value is dumped where it stands, so no ordered copy of the record is made.
void WriteOrdered(const Json& event, std::string& out) {
  const auto key = [&out](std::string_view name) {
    out += '"';
    out += name;
    out += "\":";
  };
  out += '{';
  key("t");
  const auto t = event.find("t");
  DumpValue(t != event.end() ? *t : Json(0.0), out);
  out += ',';
  key("type");
  const auto type_it = event.find("type");
  const std::string_view type = type_it != event.end() && type_it->is_string()
                                    ? std::string_view(type_it->get_ref<const std::string&>())
                                    : std::string_view();
  DumpValue(Json(type), out);
  const FieldOrder* order = nullptr;
  for (const FieldOrder& candidate : kFieldOrders) {
    if (candidate.type == type) order = &candidate;
  }
  const auto ordered = [order](std::string_view name) {
    if (order == nullptr) return false;
    for (std::string_view field : order->fields) {
      if (field.empty()) break;  // the rest of the array is padding, not an empty key
      if (field == name) return true;
    }
    return false;
  };
  std::size_t written = 2;  // "t" and "type", when the record has them
  if (order != nullptr) {
    for (std::string_view field : order->fields) {
      if (field.empty()) break;
      const auto it = event.find(field);
      if (it == event.end()) continue;
      out += ',';
      key(field);
      DumpValue(*it, out);
      ++written;
    }
  }
  // The keys left over, when there are any: a record of a known type seldom has them.
  if (written < event.size() + (t == event.end()) + (type_it == event.end())) {
    for (const auto& [name, value] : event.items()) {
      if (name == "t" || name == "type" || ordered(name)) continue;
      out += ',';
      DumpValue(Json(name), out);
      out += ':';
      DumpValue(value, out);
    }
  }
  out += '}';
}

// A text on one terminal line: line ends, tabs and other control characters become
// visible escapes.
std::string OneLine(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b == '\r') {
      out += "\\r";
    } else if (b == '\n') {
      out += "\\n";
    } else if (b == '\t') {
      out += "\\t";
    } else if (b < 0x20 || b == 0x7F) {
      out += fmt::format("\\x{:02X}", b);
    } else if (b == 0xC2 && i + 1 < utf8.size() &&
               static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
      // U+0080..U+009F: the control characters that stand for unassigned bytes.
      out += fmt::format("\\x{:02X}", static_cast<unsigned char>(utf8[++i]));
    } else {
      out += static_cast<char>(b);
    }
  }
  return out;
}

std::string Text(const Json& event, const char* key) {
  const auto it = event.find(key);
  if (it == event.end() || !it->is_string()) return "";
  return OneLine(it->get<std::string>());
}

std::string Recipients(const Json& event) {
  const auto it = event.find("to");
  if (it == event.end()) return "";
  if (it->is_string()) return OneLine(it->get<std::string>());
  std::string out;
  for (const Json& name : *it) {
    if (!out.empty()) out += ", ";
    out += name.is_string() ? OneLine(name.get<std::string>()) : name.dump();
  }
  return out;
}

std::size_t LineCount(const std::string& text) {
  if (text.empty()) return 0;
  std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  if (text.back() != '\n') ++lines;
  return lines;
}

std::string Describe(const Json& event, const std::string& type) {
  if (type == "room") {
    const std::string who = Text(event, "who");
    return who.empty() ? Text(event, "text") : fmt::format("{}: {}", who, Text(event, "text"));
  }
  if (type == "mail") {
    std::string how;
    if (event.contains("forwarded")) {
      how = fmt::format("forward of \"{}\"", Text(event, "forwarded"));
    } else {
      const std::size_t lines = LineCount(event.value("body", ""));
      how = fmt::format("new mail, {} line{}", lines, lines == 1 ? "" : "s");
    }
    return fmt::format("{} -> {}  \"{}\" ({})", Text(event, "from"), Recipients(event),
                       Text(event, "subject"), how);
  }
  if (type == "mail_refused") {
    return fmt::format("{} -> {}  \"{}\": refused, {}", Text(event, "from"), Recipients(event),
                       Text(event, "subject"), Text(event, "reason"));
  }
  if (type == "im") {
    return fmt::format("{} -> {}: {} ({})", Text(event, "from"), Text(event, "to"),
                       Text(event, "text"),
                       event.value("delivered", false) ? "delivered" : "not delivered");
  }
  if (type == "msgbox") {
    return fmt::format("{}: {}  [{}]", Text(event, "title"), Text(event, "text"),
                       Text(event, "icon"));
  }
  if (type == "sound") return Text(event, "file");
  if (type == "operator") {
    std::string out = fmt::format("{} {}", Text(event, "action"), Text(event, "target"));
    for (const auto& [key, value] : event.items()) {
      if (key == "t" || key == "type" || key == "action" || key == "target") continue;
      out += fmt::format(" {}={}", OneLine(key),
                         OneLine(value.dump(-1, ' ', false, Json::error_handler_t::replace)));
    }
    return out;
  }
  if (type == "note") return Text(event, "text");
  if (type == "end") {
    const std::string reason = Text(event, "reason");
    if (reason == "duration") return "the run's time is up";
    if (reason == "exit") return "the program exited";
    return reason;
  }
  return OneLine(event.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// The column label of each type; at most 8 characters.
std::string_view Label(const std::string& type) {
  if (type == "mail_refused") return "refused";
  return type;
}

}  // namespace

EventRecorder::EventRecorder(std::function<double()> now) : now_(std::move(now)) {}

void EventRecorder::Add(Json event) {
  // "end" is the last record; whatever comes after it is not part of the run.
  if (ended_) return;
  ended_ = event.value("type", "") == "end";
  const double t = std::round(now_() * 1000.0) / 1000.0;
  event["t"] = t;
  Record made{t, std::move(event)};
  if (stream_ != nullptr) {
    // One line buffer for the run: most records fit in what the longest before them took.
    line_.clear();
    WriteOrdered(made.event, line_);
    line_ += '\n';
    stream_->write(line_.data(), static_cast<std::streamsize>(line_.size()));
  }
  if (!keep_records_) {
    if (on_record_) on_record_(made);
    if (watcher_) watcher_(made);
    return;
  }
  records_.push_back(std::move(made));
  if (on_record_) on_record_(records_.back());
  if (watcher_) watcher_(records_.back());
}

void EventRecorder::RoomLine(const std::string& who, const std::string& text) {
  Json event = NewRecord("room");
  event["who"] = Cp1252ToUtf8(who);
  event["text"] = Cp1252ToUtf8(text);
  Add(std::move(event));
}

void EventRecorder::MailAccepted(const std::string& from, const std::vector<std::string>& to,
                                 const std::string& subject, const std::string& body,
                                 const std::string& via,
                                 const std::optional<std::string>& forwarded) {
  Json event = NewRecord("mail");
  event["from"] = Cp1252ToUtf8(from);
  event["to"] = Utf8List(to);
  event["subject"] = Cp1252ToUtf8(subject);
  event["body"] = Cp1252ToUtf8(body);
  event["via"] = via;
  if (forwarded) event["forwarded"] = Cp1252ToUtf8(*forwarded);
  Add(std::move(event));
}

void EventRecorder::MailRefused(const std::string& from, const std::vector<std::string>& to,
                                const std::string& subject, const std::string& reason) {
  Json event = NewRecord("mail_refused");
  event["from"] = Cp1252ToUtf8(from);
  event["to"] = Utf8List(to);
  event["subject"] = Cp1252ToUtf8(subject);
  event["reason"] = reason;
  Add(std::move(event));
}

void EventRecorder::InstantMessage(const std::string& from, const std::string& to,
                                   const std::string& text, bool delivered) {
  Json event = NewRecord("im");
  event["from"] = Cp1252ToUtf8(from);
  event["to"] = Cp1252ToUtf8(to);
  event["text"] = Cp1252ToUtf8(text);
  event["delivered"] = delivered;
  Add(std::move(event));
}

void EventRecorder::MessageBox(const std::string& title, const std::string& text,
                               const std::string& icon) {
  Json event = NewRecord("msgbox");
  event["title"] = Cp1252ToUtf8(title);
  event["text"] = Cp1252ToUtf8(text);
  event["icon"] = icon;
  Add(std::move(event));
}

void EventRecorder::Sound(const std::string& file) {
  Json event = NewRecord("sound");
  event["file"] = Cp1252ToUtf8(file);
  Add(std::move(event));
}

void EventRecorder::OperatorAction(const std::string& action, const std::string& target,
                                   const nlohmann::json& fields) {
  Json event = {{"type", "operator"}, {"action", action}, {"target", target}};
  if (fields.is_object()) {
    for (const auto& [key, value] : fields.items()) {
      if (!event.contains(key) && key != "t") event[key] = value;
    }
  }
  Add(std::move(event));
}

void EventRecorder::Note(const std::string& text) {
  Json event = NewRecord("note");
  event["text"] = Cp1252ToUtf8(text);
  Add(std::move(event));
}

void EventRecorder::End(const std::string& reason) {
  Json event = NewRecord("end");
  event["reason"] = reason;
  Add(std::move(event));
}

std::vector<nlohmann::json> EventRecorder::OfType(const std::string& type) const {
  std::vector<Json> out;
  for (const Record& record : records_) {
    if (record.event.value("type", "") == type) out.push_back(record.event);
  }
  return out;
}

void EventRecorder::WriteJsonLine(const Record& record, std::ostream& out) {
  std::string line;
  line.reserve(256);
  WriteOrdered(record.event, line);
  line += '\n';
  out.write(line.data(), static_cast<std::streamsize>(line.size()));
}

void EventRecorder::WriteJsonLines(std::ostream& out) const {
  for (const Record& record : records_) WriteJsonLine(record, out);
}

std::string EventRecorder::FormatReadable(const Record& record) {
  const std::string type = record.event.value("type", "");
  return fmt::format("[{:9.3f}] {:<8} {}", record.t, Label(type), Describe(record.event, type));
}

void EventRecorder::WriteTranscript(std::ostream& out) const {
  for (const Record& record : records_) out << FormatReadable(record) << '\n';
}

}  // namespace zorv::sim
