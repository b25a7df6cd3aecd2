#include "sim/scenario.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>
#include <utility>

#include <fmt/format.h>
#include <toml++/toml.h>

#include "platform/screen_name.h"
#include "platform/text.h"
#include "sim/scenario_pieces.h"
#include "sim/scenario_reader.h"

namespace zorv::sim {
namespace {

constexpr std::string_view kSingleTables[] = {"run", "client", "robot"};
// In the order they are read.
constexpr std::string_view kArraysOfTables[] = {"mail", "member", "private_room", "event"};
constexpr std::string_view kScreenName = "a screen name (letters, digits and blanks)";

// The keys `table` takes (an event's `mail` takes those of "mail").
const std::vector<std::string_view>& KeysOf(std::string_view table) {
  for (const ScenarioTableKeys& entry : ScenarioKeys()) {
    if (entry.table == table) return entry.keys;
  }
  static const std::vector<std::string_view> kNone;
  return kNone;
}

}  // namespace

bool ScenarioReader::Name(const toml::node& node, const std::string& key, std::string* out) {
  if (!String(node, key, out, kScreenName)) return false;
  if (!IsScreenName(*out)) return Wrong(node, key, kScreenName);
  return true;
}

bool ScenarioReader::RequiredName(const TomlTable& t, std::string_view key, std::string* out) {
  const toml::node* node = t.Find(key);
  if (!node) return Missing(t, key, kScreenName);
  return Name(*node, t.KeyPath(key), out);
}

bool ScenarioReader::Seconds(const toml::node& node, const std::string& key, double* out,
                             std::string_view expected) {
  const std::optional<double> value = Number(node);
  if (!value || *value < 0 || *value > kLongestRunSeconds) return Wrong(node, key, expected);
  *out = *value;
  return true;
}

bool ScenarioReader::ReadRun(const TomlTable& t, Scenario* scenario) {
  if (!CheckKeys(t, KeysOf("run"))) return false;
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

bool ScenarioReader::ReadLatency(const toml::node& node, const std::string& key,
                                 ScenarioClient* client) {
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

bool ScenarioReader::ReadSpikes(const toml::node& node, const std::string& key,
                                ScenarioClient* client) {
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

bool ScenarioReader::ReadNeverOpens(const toml::node& node, const std::string& key,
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

bool ScenarioReader::ReadClient(const TomlTable& t, ScenarioClient* client) {
  if (!CheckKeys(t, KeysOf("client"))) {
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

bool ScenarioReader::ReadMail(const TomlTable& t, ScenarioMail* mail) {
  if (!CheckKeys(t, KeysOf("mail"))) return false;
  if (!RequiredString(t, "subject", &mail->subject, "a string")) return false;
  constexpr std::string_view kBoxes[] = {"flashmail", "new", "both"};
  std::size_t box = 0;
  if (!OptionalWord(t, "box", kBoxes, &box)) return false;
  mail->box = std::array{MailBox::kFlashMail, MailBox::kNew, MailBox::kBoth}[box];
  return OptionalBool(t, "dead", &mail->dead);
}

bool ScenarioReader::ReadMember(const TomlTable& t, ScenarioMember* member) {
  if (!CheckKeys(t, KeysOf("member"))) return false;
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

bool ScenarioReader::ReadPrivateRoom(const TomlTable& t, ScenarioPrivateRoom* room) {
  if (!CheckKeys(t, KeysOf("private_room"))) return false;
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

bool ScenarioReader::ReadRobot(const TomlTable& t, ScenarioRobot* robot) {
  if (!CheckKeys(t, KeysOf("robot"))) {
    return false;
  }
  if (!OptionalBool(t, "fair_queue", &robot->fair_queue) ||
      !OptionalBool(t, "position_feedback", &robot->position_feedback) ||
      !OptionalBool(t, "self_removal", &robot->self_removal) ||
      !OptionalBool(t, "queue_status", &robot->queue_status)) {
    return false;
  }
  return OptionalWholeNumber(t, "member_cap", 1000, "a whole number from 0 (no cap) to 1000",
                             &robot->member_cap) &&
         OptionalWholeNumber(t, "flood_lines", 1000, "a whole number from 0 (off) to 1000",
                             &robot->flood_lines) &&
         OptionalWholeNumber(t, "flood_seconds", 3600,
                             "a whole number of seconds from 0 (off) to 3600",
                             &robot->flood_seconds) &&
         OptionalWholeNumber(t, "flood_cooldown", 86400,
                             "a whole number of seconds from 0 (off) to 86400",
                             &robot->flood_cooldown);
}

bool ScenarioReader::ReadSingle(std::string_view name, const TomlTable& t, Scenario* scenario) {
  if (name == "run") return ReadRun(t, scenario);
  if (name == "robot") return ReadRobot(t, &scenario->robot);
  scenario->client.emplace();
  return ReadClient(t, &*scenario->client);
}

bool ScenarioReader::ReadEntry(std::string_view name, const TomlTable& t, Scenario* scenario) {
  if (name == "mail") return ReadMail(t, &scenario->mails.emplace_back());
  if (name == "private_room") return ReadPrivateRoom(t, &scenario->private_rooms.emplace_back());
  if (name == "event") {
    ScenarioEvent event;
    event.number = static_cast<int>(scenario->events.size()) + 1;
    if (!ReadEvent(t, scenario->duration, &event)) return false;
    scenario->events.push_back(event);
    return true;
  }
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

std::optional<Scenario> ScenarioReader::Read(const toml::table& root) {
  if (!CheckKeys(TomlTable{root, ""}, KeysOf(""))) {
    return std::nullopt;
  }
  Scenario scenario;
  scenario.file = file();

  for (std::string_view name : kSingleTables) {
    if (const toml::table* table = TopTable(root, name)) {
      if (!ReadSingle(name, TomlTable{*table, std::string(name)}, &scenario)) return std::nullopt;
    }
    if (error()) return std::nullopt;
  }
  // Each array of tables, with its entries named "mail[1]", "mail[2]"… in messages.
  for (std::string_view name : kArraysOfTables) {
    const toml::array* array = TopArray(root, name);
    if (error()) return std::nullopt;
    if (!array) continue;
    for (std::size_t i = 0; i < array->size(); ++i) {
      const TomlTable t{*(*array)[i].as_table(), fmt::format("{}[{}]", name, i + 1)};
      if (!ReadEntry(name, t, &scenario)) return std::nullopt;
    }
  }
  scenario.events.SortByTime();
  return scenario;
}

std::optional<Scenario> ScenarioReader::ReadPieces(std::string_view document,
                                                   const std::vector<DocumentPiece>& pieces,
                                                   bool* read_whole) {
  *read_whole = true;
  const auto known = [](const auto& names, std::string_view key) {
    return std::find(std::begin(names), std::end(names), key) != std::end(names);
  };
  std::size_t entries[std::size(kArraysOfTables)] = {};
  std::size_t event_bytes = 0;  // more than the events' texts take
  for (const DocumentPiece& piece : pieces) {
    const std::string_view key = piece.Key(document);
    if (key == "event") event_bytes += piece.size;
    if (key.empty()) continue;
    if (piece.array ? !known(kArraysOfTables, key) : !known(kSingleTables, key)) {
      return std::nullopt;
    }
    if (piece.array) {
      ++entries[std::find(std::begin(kArraysOfTables), std::end(kArraysOfTables), key) -
                std::begin(kArraysOfTables)];
    }
  }
  const auto parse = [&](const DocumentPiece& piece) -> std::optional<toml::table> {
    try {
      return toml::parse(piece.Text(document), file());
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
      if (pieces[i].Key(document) != name) continue;
      parsed[i] = true;
      std::optional<toml::table> root = parse(pieces[i]);
      if (!root) return std::nullopt;
      set_line_offset(static_cast<int>(pieces[i].first_line) - 1);
      if (!read(*root)) return false;
    }
    return true;
  };

  Scenario scenario;
  scenario.file = file();
  scenario.mails.reserve(entries[0]);
  scenario.members.reserve(entries[1]);
  scenario.private_rooms.reserve(entries[2]);
  scenario.events.reserve(entries[3], event_bytes);
  for (std::string_view name : kSingleTables) {
    const std::optional<bool> ok = read_all(name, [&](const toml::table& root) {
      const toml::table& table = *root.get(name)->as_table();
      return ReadSingle(name, TomlTable{table, std::string(name)}, &scenario);
    });
    if (!ok) return std::nullopt;
    if (!*ok) return fail();
  }
  for (std::string_view name : kArraysOfTables) {
    std::size_t index = 0;
    const std::optional<bool> ok = read_all(name, [&](const toml::table& root) {
      const toml::table& entry = *root.get(name)->as_array()->get(0)->as_table();
      return ReadEntry(name, TomlTable{entry, fmt::format("{}[{}]", name, ++index)}, &scenario);
    });
    if (!ok) return std::nullopt;
    if (!*ok) return fail();
  }
  *read_whole = false;
  scenario.events.SortByTime();
  return scenario;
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
      {"event", EventKeys()},
      {"robot",
       {"fair_queue", "member_cap", "self_removal", "queue_status", "position_feedback",
        "flood_lines", "flood_seconds", "flood_cooldown"}},
  };
  return kTables;
}

ScenarioLoadResult LoadScenarioText(const std::string& text, const std::string& file_name) {
  ScenarioLoadResult result;
  // A large scenario is read a table at a time: its whole tree would take many times the
  // file's size.
  if (const std::optional<std::vector<DocumentPiece>> pieces = CutAtTopLevelTables(text)) {
    ScenarioReader reader(file_name);
    bool read_whole = false;
    result.scenario = reader.ReadPieces(text, *pieces, &read_whole);
    if (!read_whole) {
      if (!result.scenario) {
        result.error = reader.error().value_or(ScenarioError{file_name, 0, "", "cannot be read"});
      } else {
        result.warnings = reader.Warnings();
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
  ScenarioReader reader(file_name);
  result.scenario = reader.Read(root);
  if (!result.scenario) {
    result.error = reader.error().value_or(ScenarioError{file_name, 0, "", "cannot be read"});
  } else {
    result.warnings = reader.Warnings();
  }
  return result;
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
