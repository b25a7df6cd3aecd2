#include "sim/scenario.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <utility>

#include <fmt/format.h>
#include <toml++/toml.h>

#include "platform/screen_name.h"
#include "platform/text.h"
#include "sim/scenario_pieces.h"

namespace zorv::sim {
namespace {

constexpr std::string_view kActionKeys[] = {"say",   "join",     "leave", "mail", "client",
                                            "click", "dblclick", "press", "type", "menu"};
constexpr std::string_view kClientActions[] = {"close-room", "open-room", "sign-off",
                                               "sign-on",    "quit",      "start"};

int SourceLine(const toml::source_region& region) { return static_cast<int>(region.begin.line); }

constexpr std::string_view kSingleTables[] = {"run", "client", "robot"};
// In the order they are read.
constexpr std::string_view kArraysOfTables[] = {"mail", "member", "private_room", "event"};

// Edit distance, for "did you mean" hints on misspelt keys.
std::size_t Distance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + cost});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The keys `table` takes (an event's `mail` takes those of "mail").
const std::vector<std::string_view>& KeysOf(std::string_view table) {
  for (const ScenarioTableKeys& entry : ScenarioKeys()) {
    if (entry.table == table) return entry.keys;
  }
  static const std::vector<std::string_view> kNone;
  return kNone;
}

std::string JoinKeys(const std::vector<std::string_view>& keys) {
  std::string out;
  for (std::string_view key : keys) {
    if (!out.empty()) out += ", ";
    out += key;
  }
  return out;
}

// `utf8` with each control character (C0, DEL and C1) written as \\u and four hex digits.
std::string VisibleControls(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    const auto next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0;
    if (byte < 0x20 || byte == 0x7F) {
      out += fmt::format("\\u{:04x}", byte);
    } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
      out += fmt::format("\\u{:04x}", next);
      ++i;
    } else {
      out += utf8[i];
    }
  }
  return out;
}

// The first character of `utf8` that code page 1252 lacks, as "'X' (U+XXXX)", or "" when
// every character has a byte.
std::string FirstCharacterWithoutByte(std::string_view utf8) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    std::size_t length = 1;
    if (lead >= 0xF0) {
      length = 4;
    } else if (lead >= 0xE0) {
      length = 3;
    } else if (lead >= 0xC0) {
      length = 2;
    }
    length = std::min(length, utf8.size() - i);
    const std::string_view character = utf8.substr(i, length);
    if (character != "?" && Utf8ToCp1252(character) == "?") {
      std::uint32_t code_point = length == 1 ? lead : lead & (0x7F >> length);
      for (std::size_t k = 1; k < length; ++k) {
        code_point = (code_point << 6) | (static_cast<unsigned char>(character[k]) & 0x3F);
      }
      return fmt::format("'{}' (U+{:04X})", character, code_point);
    }
    i += length;
  }
  return "";
}

// Reads one scenario document; the first problem found ends the reading.
class Reader {
 public:
  explicit Reader(std::string file) : file_(std::move(file)) {}

  const std::optional<ScenarioError>& error() const { return error_; }

  bool Fail(int line, std::string key, std::string message) {
    if (!error_) error_ = ScenarioError{file_, line, std::move(key), std::move(message)};
    return false;
  }

  std::optional<Scenario> Read(const toml::table& root);
  // Reads the document a top-level table at a time, so that only one table's tree is held
  // at once. Nullopt with `*read_whole` set when the whole document must be read instead:
  // a piece that does not parse (the whole reading reports that as the file's error), or
  // a shape that the pieces do not give exactly.
  std::optional<Scenario> ReadPieces(const std::vector<DocumentPiece>& pieces, bool* read_whole);

 private:
  // One table of the document and its name in messages ("client", "event[3]").
  struct Table {
    const toml::table& table;
    std::string path;

    std::string KeyPath(std::string_view key) const {
      return path.empty() ? std::string(key) : path + "." + std::string(key);
    }
    const toml::node* Find(std::string_view key) const { return table.get(key); }
  };

  // A line of the document: the pieces read one at a time are offset.
  int LineOf(const toml::source_region& region) const {
    const int line = SourceLine(region);
    return line > 0 ? line + line_offset_ : line;
  }
  int LineOf(const Table& t) const { return LineOf(t.table.source()); }

  // Unknown keys are errors: a misspelt key must not be ignored.
  bool CheckKeys(const Table& t, std::string_view table) {
    const std::vector<std::string_view>& known = KeysOf(table);
    for (auto&& [key, node] : t.table) {
      if (std::find(known.begin(), known.end(), key.str()) != known.end()) continue;
      std::string message = "unknown key";
      std::string_view closest;
      std::size_t best = 3;
      for (std::string_view candidate : known) {
        const std::size_t d = Distance(key.str(), candidate);
        if (d < best) {
          best = d;
          closest = candidate;
        }
      }
      if (!closest.empty()) {
        message += fmt::format(" (did you mean \"{}\"?)", closest);
      } else {
        message += fmt::format(" (expected one of: {})", JoinKeys(known));
      }
      const int line = SourceLine(key.source()) > 0 ? LineOf(key.source()) : LineOf(node.source());
      return Fail(line, t.KeyPath(key.str()), std::move(message));
    }
    return true;
  }

  bool Missing(const Table& t, std::string_view key, std::string_view expected) {
    return Fail(LineOf(t), t.KeyPath(key), fmt::format("missing; expected {}", expected));
  }

  bool Wrong(const toml::node& node, const std::string& key, std::string_view expected) {
    return Fail(LineOf(node.source()), key, fmt::format("expected {}", expected));
  }

  // A TOML string, converted to code page 1252.
  bool String(const toml::node& node, const std::string& key, std::string* out,
              std::string_view expected = "a string") {
    const auto* value = node.as_string();
    if (!value) return Wrong(node, key, expected);
    const std::string& utf8 = value->get();
    const std::string lacking = FirstCharacterWithoutByte(utf8);
    if (!lacking.empty()) {
      return Fail(
          LineOf(node.source()), key,
          fmt::format("the character {} is not in code page 1252, which all texts use", lacking));
    }
    *out = Utf8ToCp1252(utf8);
    return true;
  }

  bool OptionalString(const Table& t, std::string_view key, std::string* out) {
    const toml::node* node = t.Find(key);
    return !node || String(*node, t.KeyPath(key), out);
  }

  bool RequiredString(const Table& t, std::string_view key, std::string* out,
                      std::string_view expected) {
    const toml::node* node = t.Find(key);
    if (!node) return Missing(t, key, expected);
    return String(*node, t.KeyPath(key), out, expected);
  }

  bool Name(const toml::node& node, const std::string& key, std::string* out) {
    constexpr std::string_view kExpected = "a screen name (letters, digits and blanks)";
    if (!String(node, key, out, kExpected)) return false;
    if (!IsScreenName(*out)) return Wrong(node, key, kExpected);
    return true;
  }

  bool RequiredName(const Table& t, std::string_view key, std::string* out) {
    const toml::node* node = t.Find(key);
    if (!node) return Missing(t, key, "a screen name (a non-empty string)");
    return Name(*node, t.KeyPath(key), out);
  }

  bool OptionalBool(const Table& t, std::string_view key, bool* out) {
    const toml::node* node = t.Find(key);
    if (!node) return true;
    const auto* value = node->as_boolean();
    if (!value) return Wrong(*node, t.KeyPath(key), "true or false");
    *out = value->get();
    return true;
  }

  // One of a few words; `*out` becomes the index of the word found.
  template <std::size_t N>
  bool OptionalWord(const Table& t, std::string_view key, const std::string_view (&words)[N],
                    std::size_t* out) {
    const toml::node* node = t.Find(key);
    if (!node) return true;
    std::string expected;
    for (std::size_t i = 0; i < N; ++i) {
      expected += i == 0 ? "" : (i + 1 == N ? " or " : ", ");
      expected += fmt::format("\"{}\"", words[i]);
    }
    const auto* value = node->as_string();
    if (value) {
      for (std::size_t i = 0; i < N; ++i) {
        if (value->get() == words[i]) {
          *out = i;
          return true;
        }
      }
    }
    return Wrong(*node, t.KeyPath(key), expected);
  }

  // A finite number (integer or float).
  static std::optional<double> Number(const toml::node& node) {
    double value = 0;
    if (const auto* i = node.as_integer()) {
      value = static_cast<double>(i->get());
    } else if (const auto* f = node.as_floating_point()) {
      value = f->get();
    } else {
      return std::nullopt;
    }
    if (!std::isfinite(value)) return std::nullopt;
    return value;
  }

  bool Seconds(const toml::node& node, const std::string& key, double* out,
               std::string_view expected) {
    const std::optional<double> value = Number(node);
    if (!value || *value < 0 || *value > kLongestRunSeconds) return Wrong(node, key, expected);
    *out = *value;
    return true;
  }

  // A table, or an array of tables, at the top of the document.
  const toml::table* TopTable(const toml::table& root, std::string_view key) {
    const toml::node* node = root.get(key);
    if (!node) return nullptr;
    const toml::table* table = node->as_table();
    if (!table) Wrong(*node, std::string(key), fmt::format("a table [{}]", key));
    return table;
  }

  const toml::array* TopArray(const toml::table& root, std::string_view key) {
    const toml::node* node = root.get(key);
    if (!node) return nullptr;
    const toml::array* array = node->as_array();
    if (!array || !array->is_array_of_tables()) {
      Wrong(*node, std::string(key), fmt::format("an array of tables, written [[{}]]", key));
      return nullptr;
    }
    return array;
  }

  bool ReadRun(const Table& t, Scenario* scenario);
  bool ReadClient(const Table& t, ScenarioClient* client);
  bool ReadRobot(const Table& t, ScenarioRobot* robot);
  // An optional whole number of [robot] from 0 to `most`.
  bool RobotNumber(const Table& t, std::string_view key, int most, std::string_view expected,
                   int* out);
  bool ReadLatency(const toml::node& node, const std::string& key, ScenarioClient* client);
  bool ReadSpikes(const toml::node& node, const std::string& key, ScenarioClient* client);
  bool ReadNeverOpens(const toml::node& node, const std::string& key, ScenarioClient* client);
  bool ReadMail(const Table& t, ScenarioMail* mail);
  bool ReadMember(const Table& t, ScenarioMember* member);
  bool ReadPrivateRoom(const Table& t, ScenarioPrivateRoom* room);
  bool ReadEvent(const Table& t, ScenarioEvent* event);
  bool ReadTarget(const toml::node& node, const std::string& key, std::string* out);
  // One [run] or [client] table.
  bool ReadSingle(std::string_view name, const Table& t, Scenario* scenario);
  // One entry of an array of tables, e.g. "mail[3]".
  bool ReadEntry(std::string_view name, const Table& t, Scenario* scenario);

  std::string file_;
  std::optional<ScenarioError> error_;
  int line_offset_ = 0;
  std::unordered_set<std::string> member_names_;  // ScreenNameKey, for the duplicate check
};

bool Reader::ReadRun(const Table& t, Scenario* scenario) {
  if (!CheckKeys(t, "run")) return false;
  if (const toml::node* node = t.Find("seed")) {
    const auto* value = node->as_integer();
    if (!value || value->get() < 0) return Wrong(*node, t.KeyPath("seed"), "a whole number >= 0");
    scenario->seed = static_cast<long>(value->get());
  }
  if (const toml::node* node = t.Find("duration")) {
    const std::optional<double> value = Number(*node);
    if (!value || *value <= 0 || *value > kLongestRunSeconds) {
      return Wrong(*node, t.KeyPath("duration"),
                   "a number of seconds greater than 0 and at most 100000000");
    }
    scenario->duration = *value;
  }
  return true;
}

bool Reader::ReadLatency(const toml::node& node, const std::string& key, ScenarioClient* client) {
  constexpr std::string_view kExpected =
      "a number of seconds >= 0 or a range [min, max] with 0 <= min <= max, at most "
      "100000000";
  if (const std::optional<double> fixed = Number(node)) {
    if (*fixed < 0 || *fixed > kLongestRunSeconds) return Wrong(node, key, kExpected);
    client->latency_min = client->latency_max = *fixed;
    return true;
  }
  const toml::array* range = node.as_array();
  if (!range || range->size() != 2) return Wrong(node, key, kExpected);
  const std::optional<double> min = Number((*range)[0]);
  const std::optional<double> max = Number((*range)[1]);
  if (!min || !max || *min < 0 || *min > *max || *max > kLongestRunSeconds) {
    return Wrong(node, key, kExpected);
  }
  client->latency_min = *min;
  client->latency_max = *max;
  return true;
}

bool Reader::ReadSpikes(const toml::node& node, const std::string& key, ScenarioClient* client) {
  constexpr std::string_view kExpected =
      "[chance, seconds]: a chance from 0 to 1 and a latency >= 0, at most 100000000";
  const toml::array* pair = node.as_array();
  if (!pair || pair->size() != 2) return Wrong(node, key, kExpected);
  const std::optional<double> chance = Number((*pair)[0]);
  const std::optional<double> latency = Number((*pair)[1]);
  if (!chance || !latency || *chance < 0 || *chance > 1 || *latency < 0 ||
      *latency > kLongestRunSeconds) {
    return Wrong(node, key, kExpected);
  }
  client->spike_chance = *chance;
  client->spike_latency = *latency;
  return true;
}

bool Reader::ReadNeverOpens(const toml::node& node, const std::string& key,
                            ScenarioClient* client) {
  std::string expected = "a list of window kinds from";
  for (const char* kind : kWindowKinds) expected += fmt::format(" \"{}\"", kind);
  const toml::array* kinds = node.as_array();
  if (!kinds) return Wrong(node, key, expected);
  for (std::size_t i = 0; i < kinds->size(); ++i) {
    const auto* kind = (*kinds)[i].as_string();
    const bool known = kind && std::find_if(std::begin(kWindowKinds), std::end(kWindowKinds),
                                            [&](const char* k) { return kind->get() == k; }) !=
                                   std::end(kWindowKinds);
    if (!known) return Wrong((*kinds)[i], fmt::format("{}[{}]", key, i + 1), expected);
    client->never_opens.push_back(kind->get());
  }
  return true;
}

bool Reader::ReadClient(const Table& t, ScenarioClient* client) {
  if (!CheckKeys(t, "client")) {
    return false;
  }
  if (const toml::node* node = t.Find("generation")) {
    const auto* value = node->as_integer();
    if (!value || (value->get() != 3 && value->get() != 25)) {
      return Wrong(*node, t.KeyPath("generation"), "3 or 25");
    }
    client->generation = static_cast<int>(value->get());
  }
  if (!OptionalString(t, "screen_name", &client->screen_name)) return false;
  if (!OptionalBool(t, "in_room", &client->in_room)) return false;
  if (const toml::node* node = t.Find("latency")) {
    if (!ReadLatency(*node, t.KeyPath("latency"), client)) return false;
  }
  if (const toml::node* node = t.Find("latency_spikes")) {
    if (!ReadSpikes(*node, t.KeyPath("latency_spikes"), client)) return false;
  }
  if (const toml::node* node = t.Find("never_opens")) {
    if (!ReadNeverOpens(*node, t.KeyPath("never_opens"), client)) return false;
  }
  return true;
}

bool Reader::ReadMail(const Table& t, ScenarioMail* mail) {
  if (!CheckKeys(t, "mail")) return false;
  if (!RequiredString(t, "subject", &mail->subject, "a string")) return false;
  constexpr std::string_view kBoxes[] = {"flashmail", "new", "both"};
  std::size_t box = 0;
  if (!OptionalWord(t, "box", kBoxes, &box)) return false;
  mail->box = std::array{MailBox::kFlashMail, MailBox::kNew, MailBox::kBoth}[box];
  return OptionalBool(t, "dead", &mail->dead);
}

bool Reader::ReadMember(const Table& t, ScenarioMember* member) {
  if (!CheckKeys(t, "member")) return false;
  if (!RequiredName(t, "name", &member->name)) return false;
  if (!OptionalBool(t, "in_room", &member->in_room)) return false;
  constexpr std::string_view kMailboxes[] = {"ok", "full"};
  std::size_t mailbox = 0;
  if (!OptionalWord(t, "mailbox", kMailboxes, &mailbox)) return false;
  member->mailbox = mailbox == 0 ? MailboxState::kOk : MailboxState::kFull;
  constexpr std::string_view kIms[] = {"on", "off", "offline"};
  std::size_t ims = 0;
  if (!OptionalWord(t, "ims", kIms, &ims)) return false;
  member->ims = std::array{ImState::kOn, ImState::kOff, ImState::kOffline}[ims];
  return true;
}

bool Reader::ReadPrivateRoom(const Table& t, ScenarioPrivateRoom* room) {
  if (!CheckKeys(t, "private_room")) return false;
  if (!RequiredName(t, "name", &room->name)) return false;
  if (const toml::node* node = t.Find("full_for")) {
    const auto* value = node->as_integer();
    if (!value || value->get() < 0 || value->get() > 1'000'000) {
      return Wrong(*node, t.KeyPath("full_for"), "a whole number >= 0");
    }
    room->full_for = static_cast<int>(value->get());
  }
  if (const toml::node* node = t.Find("members")) {
    const toml::array* names = node->as_array();
    if (!names) return Wrong(*node, t.KeyPath("members"), "a list of screen names");
    for (std::size_t i = 0; i < names->size(); ++i) {
      if (!Name((*names)[i], fmt::format("{}[{}]", t.KeyPath("members"), i + 1),
                &room->members.emplace_back())) {
        return false;
      }
    }
  }
  return true;
}

bool Reader::ReadTarget(const toml::node& node, const std::string& key, std::string* out) {
  constexpr std::string_view kExpected =
      "a control named \"Form.Control\", like \"Server.Picture16\"";
  if (!String(node, key, out, kExpected)) return false;
  const std::size_t dot = out->find('.');
  if (dot == 0 || dot == std::string::npos || dot + 1 == out->size() ||
      out->find('.', dot + 1) != std::string::npos || out->find(' ') != std::string::npos) {
    return Wrong(node, key, kExpected);
  }
  return true;
}

bool Reader::ReadEvent(const Table& t, ScenarioEvent* event) {
  if (!CheckKeys(t, "event")) {
    return false;
  }
  event->line = LineOf(t);
  constexpr std::string_view kAtExpected =
      "the time in seconds from the start (a number >= 0 and at most 100000000)";
  const toml::node* at = t.Find("at");
  if (!at) return Missing(t, "at", kAtExpected);
  if (!Seconds(*at, t.KeyPath("at"), &event->at, kAtExpected)) return false;

  // The action keys in the order they stand in the file.
  std::vector<std::pair<std::string_view, const toml::node*>> actions;
  for (std::string_view key : kActionKeys) {
    if (const toml::node* node = t.Find(key)) actions.emplace_back(key, node);
  }
  std::stable_sort(actions.begin(), actions.end(), [](const auto& a, const auto& b) {
    const auto& pa = a.second->source().begin;
    const auto& pb = b.second->source().begin;
    return pa.line != pb.line ? pa.line < pb.line : pa.column < pb.column;
  });
  if (actions.size() != 1) {
    std::string message;
    if (actions.empty()) {
      message =
          "an event needs exactly one action key (say, join, leave, mail, client, click, "
          "dblclick, press, type, menu), found none";
    } else {
      std::string found;
      for (const auto& [name, node] : actions) {
        found += (found.empty() ? "" : ", ") + std::string(name);
      }
      message =
          fmt::format("an event needs exactly one action key, found {}: {}", actions.size(), found);
    }
    const int line = actions.size() > 1 ? LineOf(actions[1].second->source()) : LineOf(t);
    return Fail(line, t.path, std::move(message));
  }
  const std::string_view action = actions[0].first;
  const toml::node& value = *actions[0].second;
  const std::string key = t.KeyPath(action);

  // The companion keys each action allows; any other one is a mistake.
  static constexpr std::string_view kWith[] = {"who", "item", "text", "enter"};
  const auto allowed = [&](std::string_view companion) {
    if (companion == "who") return action == "say";
    if (companion == "item") return action == "click" || action == "dblclick";
    return action == "type";  // text, enter
  };
  for (std::string_view companion : kWith) {
    const toml::node* node = t.Find(companion);
    if (!node || allowed(companion)) continue;
    const char* goes_with = companion == "who"    ? "say"
                            : companion == "item" ? "click or dblclick"
                                                  : "type";
    return Fail(LineOf(node->source()), t.KeyPath(companion),
                fmt::format("\"{}\" goes with {}, not with {}", companion, goes_with, action));
  }

  if (action == "say") {
    event->kind = ScenarioEvent::Kind::kSay;
    if (!String(value, key, &event->text)) return false;
    return RequiredName(t, "who", &event->who);
  }
  if (action == "join" || action == "leave") {
    event->kind = action == "join" ? ScenarioEvent::Kind::kJoin : ScenarioEvent::Kind::kLeave;
    return Name(value, key, &event->who);
  }
  if (action == "mail") {
    event->kind = ScenarioEvent::Kind::kMail;
    const toml::table* mail = value.as_table();
    if (!mail) return Wrong(value, key, "a table like [[mail]]: { subject = \"...\" }");
    return ReadMail(Table{*mail, key}, &event->mail);
  }
  if (action == "client") {
    event->kind = ScenarioEvent::Kind::kClient;
    std::size_t index = 0;
    if (!OptionalWord(t, "client", kClientActions, &index)) return false;
    event->text = std::string(kClientActions[index]);
    return true;
  }
  if (action == "menu") {
    event->kind = ScenarioEvent::Kind::kMenu;
    constexpr std::string_view kExpected = "a menu item's name or caption (a non-empty string)";
    if (!String(value, key, &event->target, kExpected)) return false;
    if (event->target.empty()) return Wrong(value, key, kExpected);
    return true;
  }

  // click, dblclick, press, type: a control of the robot's windows.
  if (!ReadTarget(value, key, &event->target)) return false;
  if (action == "click") {
    event->kind = ScenarioEvent::Kind::kClick;
    if (const toml::node* item = t.Find("item")) {
      event->item.emplace();
      return String(*item, t.KeyPath("item"), &*event->item);
    }
    return true;
  }
  if (action == "dblclick") {
    event->kind = ScenarioEvent::Kind::kDblClick;
    event->item.emplace();
    return RequiredString(t, "item", &*event->item, "the list entry to double-click (a string)");
  }
  if (action == "press") {
    event->kind = ScenarioEvent::Kind::kPress;
    return true;
  }
  event->kind = ScenarioEvent::Kind::kType;
  if (!RequiredString(t, "text", &event->text, "the text to put in the box (a string)")) {
    return false;
  }
  return OptionalBool(t, "enter", &event->enter);
}

bool Reader::ReadRobot(const Table& t, ScenarioRobot* robot) {
  if (!CheckKeys(t, "robot")) {
    return false;
  }
  if (!OptionalBool(t, "fair_queue", &robot->fair_queue) ||
      !OptionalBool(t, "position_feedback", &robot->position_feedback) ||
      !OptionalBool(t, "self_removal", &robot->self_removal) ||
      !OptionalBool(t, "queue_status", &robot->queue_status)) {
    return false;
  }
  return RobotNumber(t, "member_cap", 1000, "a whole number from 0 (no cap) to 1000",
                     &robot->member_cap) &&
         RobotNumber(t, "flood_lines", 1000, "a whole number from 0 (off) to 1000",
                     &robot->flood_lines) &&
         RobotNumber(t, "flood_seconds", 3600, "a whole number of seconds from 0 (off) to 3600",
                     &robot->flood_seconds) &&
         RobotNumber(t, "flood_cooldown", 86400,
                     "a whole number of seconds from 0 (off) to 86400", &robot->flood_cooldown);
}

bool Reader::RobotNumber(const Table& t, std::string_view key, int most,
                         std::string_view expected, int* out) {
  const toml::node* node = t.Find(key);
  if (!node) return true;
  const auto* value = node->as_integer();
  if (!value || value->get() < 0 || value->get() > most) {
    return Wrong(*node, t.KeyPath(key), expected);
  }
  *out = static_cast<int>(value->get());
  return true;
}

bool Reader::ReadSingle(std::string_view name, const Table& t, Scenario* scenario) {
  if (name == "run") return ReadRun(t, scenario);
  if (name == "robot") return ReadRobot(t, &scenario->robot);
  scenario->client.emplace();
  return ReadClient(t, &*scenario->client);
}

bool Reader::ReadEntry(std::string_view name, const Table& t, Scenario* scenario) {
  if (name == "mail") return ReadMail(t, &scenario->mails.emplace_back());
  if (name == "private_room") return ReadPrivateRoom(t, &scenario->private_rooms.emplace_back());
  if (name == "event") return ReadEvent(t, &scenario->events.emplace_back());
  ScenarioMember member;
  if (!ReadMember(t, &member)) return false;
  if (!member_names_.insert(ScreenNameKey(member.name)).second) {
    return Fail(LineOf(t.Find("name")->source()), t.KeyPath("name"),
                fmt::format("\"{}\" is already a member (names are compared without "
                            "regard to case and blanks)",
                            Cp1252ToUtf8(member.name)));
  }
  scenario->members.push_back(std::move(member));
  return true;
}

void SortTimeline(Scenario& scenario) {
  std::stable_sort(scenario.events.begin(), scenario.events.end(),
                   [](const ScenarioEvent& a, const ScenarioEvent& b) { return a.at < b.at; });
}

std::optional<Scenario> Reader::Read(const toml::table& root) {
  if (!CheckKeys(Table{root, ""}, "")) {
    return std::nullopt;
  }
  Scenario scenario;
  scenario.file = file_;

  for (std::string_view name : kSingleTables) {
    if (const toml::table* table = TopTable(root, name)) {
      if (!ReadSingle(name, Table{*table, std::string(name)}, &scenario)) return std::nullopt;
    }
    if (error_) return std::nullopt;
  }
  // Each array of tables, with its entries named "mail[1]", "mail[2]"… in messages.
  for (std::string_view name : kArraysOfTables) {
    const toml::array* array = TopArray(root, name);
    if (error_) return std::nullopt;
    if (!array) continue;
    for (std::size_t i = 0; i < array->size(); ++i) {
      const Table t{*(*array)[i].as_table(), fmt::format("{}[{}]", name, i + 1)};
      if (!ReadEntry(name, t, &scenario)) return std::nullopt;
    }
  }
  SortTimeline(scenario);
  return scenario;
}

std::optional<Scenario> Reader::ReadPieces(const std::vector<DocumentPiece>& pieces,
                                           bool* read_whole) {
  *read_whole = true;
  const auto known = [](const auto& names, std::string_view key) {
    return std::find(std::begin(names), std::end(names), key) != std::end(names);
  };
  std::size_t entries[std::size(kArraysOfTables)] = {};
  for (const DocumentPiece& piece : pieces) {
    if (piece.key.empty()) continue;
    if (piece.array ? !known(kArraysOfTables, piece.key) : !known(kSingleTables, piece.key)) {
      return std::nullopt;
    }
    if (piece.array) {
      ++entries[std::find(std::begin(kArraysOfTables), std::end(kArraysOfTables), piece.key) -
                std::begin(kArraysOfTables)];
    }
  }
  const auto parse = [&](const DocumentPiece& piece) -> std::optional<toml::table> {
    try {
      return toml::parse(piece.text, file_);
    } catch (const toml::parse_error&) {
      return std::nullopt;
    }
  };
  // What stands before the first table: comments and blank lines only.
  if (const std::optional<toml::table> top = parse(pieces.front()); !top || !top->empty()) {
    return std::nullopt;
  }
  std::vector<bool> parsed(pieces.size(), false);
  // A problem of the scenario counts only when the whole document parses; otherwise the
  // whole reading reports where it does not.
  const auto fail = [&]() -> std::optional<Scenario> {
    for (std::size_t i = 1; i < pieces.size(); ++i) {
      if (!parsed[i] && !parse(pieces[i])) return std::nullopt;
    }
    *read_whole = false;
    return std::nullopt;
  };
  // Reads every piece named `name` in document order; `read` gets the parsed root.
  const auto read_all = [&](std::string_view name, auto&& read) -> std::optional<bool> {
    for (std::size_t i = 1; i < pieces.size(); ++i) {
      if (pieces[i].key != name) continue;
      parsed[i] = true;
      std::optional<toml::table> root = parse(pieces[i]);
      if (!root) return std::nullopt;
      line_offset_ = pieces[i].first_line - 1;
      if (!read(*root)) return false;
    }
    return true;
  };

  Scenario scenario;
  scenario.file = file_;
  scenario.mails.reserve(entries[0]);
  scenario.members.reserve(entries[1]);
  scenario.private_rooms.reserve(entries[2]);
  scenario.events.reserve(entries[3]);
  for (std::string_view name : kSingleTables) {
    const std::optional<bool> ok = read_all(name, [&](const toml::table& root) {
      return ReadSingle(name, Table{*root.get(name)->as_table(), std::string(name)}, &scenario);
    });
    if (!ok) return std::nullopt;
    if (!*ok) return fail();
  }
  for (std::string_view name : kArraysOfTables) {
    std::size_t index = 0;
    const std::optional<bool> ok = read_all(name, [&](const toml::table& root) {
      const toml::table& entry = *root.get(name)->as_array()->get(0)->as_table();
      return ReadEntry(name, Table{entry, fmt::format("{}[{}]", name, ++index)}, &scenario);
    });
    if (!ok) return std::nullopt;
    if (!*ok) return fail();
  }
  *read_whole = false;
  SortTimeline(scenario);
  return scenario;
}

}  // namespace

std::string ScenarioError::ToString() const {
  std::string out = file;
  if (line > 0) out += fmt::format(":{}", line);
  out += ": ";
  if (!key.empty()) out += key + ": ";
  out += message;
  // The file's own text (a key, a name, a character) is shown, never obeyed by a terminal.
  return VisibleControls(out);
}

ScenarioLoadResult LoadScenarioText(const std::string& text, const std::string& file_name) {
  ScenarioLoadResult result;
  // A large scenario is read a table at a time: its whole tree would take many times the
  // file's size.
  if (const std::optional<std::vector<DocumentPiece>> pieces = CutAtTopLevelTables(text)) {
    Reader reader(file_name);
    bool read_whole = false;
    result.scenario = reader.ReadPieces(*pieces, &read_whole);
    if (!read_whole) {
      if (!result.scenario) {
        result.error = reader.error().value_or(ScenarioError{file_name, 0, "", "cannot be read"});
      }
      return result;
    }
  }
  toml::table root;
  try {
    root = toml::parse(text, file_name);
  } catch (const toml::parse_error& e) {
    result.error = ScenarioError{file_name, SourceLine(e.source()), "",
                                 fmt::format("not valid TOML: {}", e.description())};
    return result;
  }
  Reader reader(file_name);
  result.scenario = reader.Read(root);
  if (!result.scenario) {
    result.error = reader.error().value_or(ScenarioError{file_name, 0, "", "cannot be read"});
  }
  return result;
}

const std::vector<ScenarioTableKeys>& ScenarioKeys() {
  static const std::vector<ScenarioTableKeys> kTables = {
      {"", {"run", "client", "robot", "mail", "member", "private_room", "event"}},
      {"run", {"seed", "duration"}},
      {"client",
       {"generation", "screen_name", "in_room", "latency", "latency_spikes", "never_opens"}},
      {"mail", {"subject", "box", "dead"}},
      {"member", {"name", "in_room", "mailbox", "ims"}},
      {"private_room", {"name", "full_for", "members"}},
      {"event",
       {"at", "say", "who", "join", "leave", "mail", "client", "click", "dblclick", "press",
        "type", "menu", "item", "text", "enter"}},
      {"robot",
       {"fair_queue", "member_cap", "self_removal", "queue_status", "position_feedback",
        "flood_lines", "flood_seconds", "flood_cooldown"}},
  };
  return kTables;
}

ScenarioLoadResult LoadScenarioFile(const std::string& path) {
  // Read once, straight into the text the parser reads.
  std::error_code error;
  std::string text;
  std::ifstream in;
  const bool directory = std::filesystem::is_directory(path, error);
  errno = 0;
  if (!directory) in.open(path, std::ios::binary);
  const int open_error = errno;
  if (in) {
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error) {
      text.resize(static_cast<std::size_t>(size));
      in.read(text.data(), static_cast<std::streamsize>(text.size()));
      text.resize(static_cast<std::size_t>(in.gcount()));
    }
    // Whatever the size did not tell (a file that grew, a pipe).
    if (!in.bad()) {
      in.clear();
      text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  if (!in.is_open() || in.bad()) {
    // What the user can mend: a wrong name, a folder given for a file, a missing right.
    const std::string why = directory         ? "it is a directory, not a file"
                            : in.is_open()    ? "a read error"
                            : open_error != 0 ? std::generic_category().message(open_error)
                                              : "it cannot be opened";
    ScenarioLoadResult result;
    result.error = ScenarioError{path, 0, "", "cannot read the file: " + why};
    return result;
  }
  return LoadScenarioText(text, path);
}

}  // namespace zorv::sim
