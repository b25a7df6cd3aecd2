#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

#include <fmt/format.h>

#include "sim/scenario_reader.h"

namespace zorv::sim {
namespace {

// What an action's reader gets: the event's table, the action key's value and its name in
// messages.
struct ActionValue {
  const TomlTable& table;
  const toml::node& node;
  std::string key;
};
using ActionReader = bool (*)(ScenarioReader& r, const ActionValue& v, ScenarioEvent* event);

// One action an event may take: its key, its kind, the keys that may go with it and how
// it is read. An event has exactly one action key.
struct EventAction {
  std::string_view key;
  ScenarioEvent::Kind kind;
  std::array<std::string_view, 2> companions;  // "" for none
  ActionReader read;
};

constexpr std::string_view kClientActions[] = {"close-room", "open-room", "sign-off",
                                               "sign-on",    "quit",      "start"};

bool ReadSay(ScenarioReader& r, const ActionValue& v, ScenarioEvent* event) {
  if (!r.String(v.node, v.key, &event->text)) return false;
  return r.RequiredName(v.table, "who", &event->who);
}

bool ReadMember(ScenarioReader& r, const ActionValue& v, ScenarioEvent* event) {
  return r.Name(v.node, v.key, &event->who);
}

bool ReadMailAction(ScenarioReader& r, const ActionValue& v, ScenarioEvent* event) {
  const toml::table* mail = v.node.as_table();
  if (!mail) return r.Wrong(v.node, v.key, "a table like [[mail]]: { subject = \"...\" }");
  return r.ReadMail(TomlTable{*mail, v.key}, &event->mail);
}

bool ReadClientAction(ScenarioReader& r, const ActionValue& v, ScenarioEvent* event) {
  std::size_t index = 0;
  if (!r.OptionalWord(v.table, "client", kClientActions, &index)) return false;
  event->text = std::string(kClientActions[index]);
  return true;
}

bool ReadMenu(ScenarioReader& r, const ActionValue& v, ScenarioEvent* event) {
  constexpr std::string_view kExpected = "a menu item's name or caption (a non-empty string)";
  if (!r.String(v.node, v.key, &event->target, kExpected)) return false;
  return !event->target.empty() || r.Wrong(v.node, v.key, kExpected);
}

// A control of the robot's windows, "Form.Control".
bool ReadTarget(ScenarioReader& r, const ActionValue& v, ScenarioEvent* event) {
  constexpr std::string_view kExpected =
      "a control named \"Form.Control\", like \"Server.Picture16\"";
  std::string& out = event->target;
  if (!r.String(v.node, v.key, &out, kExpected)) return false;
  const std::size_t dot = out.find('.');
  if (dot == 0 || dot == std::string::npos || dot + 1 == out.size() ||
      out.find('.', dot + 1) != std::string::npos || out.find(' ') != std::string::npos) {
    return r.Wrong(v.node, v.key, kExpected);
  }
  return true;
}

bool ReadClick(ScenarioReader& r, const ActionValue& v, ScenarioEvent* event) {
  if (!ReadTarget(r, v, event)) return false;
  const toml::node* item = v.table.Find("item");
  if (!item) return true;
  event->item.emplace();
  return r.String(*item, v.table.KeyPath("item"), &*event->item);
}

bool ReadDblClick(ScenarioReader& r, const ActionValue& v, ScenarioEvent* event) {
  if (!ReadTarget(r, v, event)) return false;
  event->item.emplace();
  return r.RequiredString(v.table, "item", &*event->item,
                          "the list entry to double-click (a string)");
}

bool ReadType(ScenarioReader& r, const ActionValue& v, ScenarioEvent* event) {
  if (!ReadTarget(r, v, event)) return false;
  if (!r.RequiredString(v.table, "text", &event->text, "the text to put in the box (a string)")) {
    return false;
  }
  return r.OptionalBool(v.table, "enter", &event->enter);
}

using Kind = ScenarioEvent::Kind;
constexpr EventAction kEventActions[] = {
    {"say", Kind::kSay, {"who"}, ReadSay},
    {"join", Kind::kJoin, {}, ReadMember},
    {"leave", Kind::kLeave, {}, ReadMember},
    {"mail", Kind::kMail, {}, ReadMailAction},
    {"client", Kind::kClient, {}, ReadClientAction},
    {"click", Kind::kClick, {"item"}, ReadClick},
    {"dblclick", Kind::kDblClick, {"item"}, ReadDblClick},
    {"press", Kind::kPress, {}, ReadTarget},
    {"type", Kind::kType, {"text", "enter"}, ReadType},
    {"menu", Kind::kMenu, {}, ReadMenu},
    {"second_client", Kind::kSecondClient, {}, ReadMember},
};

bool GoesWith(const EventAction& action, std::string_view companion) {
  return std::find(action.companions.begin(), action.companions.end(), companion) !=
         action.companions.end();
}


// "click or dblclick": the actions a companion key goes with.
std::string ActionsWith(std::string_view companion) {
  std::vector<std::string_view> names;
  for (const EventAction& action : kEventActions) {
    if (GoesWith(action, companion)) names.push_back(action.key);
  }
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    out += i == 0 ? "" : (i + 1 == names.size() ? " or " : ", ");
    out += names[i];
  }
  return out;
}

struct FoundAction {
  const EventAction* action;
  const toml::node* node;
};

// The action keys of an event in the order they stand in the file.
std::vector<FoundAction> ActionsIn(const TomlTable& t) {
  std::vector<FoundAction> found;
  for (const EventAction& action : kEventActions) {
    if (const toml::node* node = t.Find(action.key)) found.push_back({&action, node});
  }
  std::stable_sort(found.begin(), found.end(), [](const FoundAction& a, const FoundAction& b) {
    const auto& pa = a.node->source().begin;
    const auto& pb = b.node->source().begin;
    return pa.line != pb.line ? pa.line < pb.line : pa.column < pb.column;
  });
  return found;
}

// Exactly one action key, or the problem.
bool CheckOneAction(ScenarioReader& r, const TomlTable& t, const std::vector<FoundAction>& found) {
  if (found.size() == 1) return true;
  std::string message;
  if (found.empty()) {
    std::string all;
    for (const EventAction& action : kEventActions) {
      all += (all.empty() ? "" : ", ") + std::string(action.key);
    }
    message = fmt::format("an event needs exactly one action key ({}), found none", all);
  } else {
    std::string names;
    for (const FoundAction& f : found) {
      names += (names.empty() ? "" : ", ") + std::string(f.action->key);
    }
    message =
        fmt::format("an event needs exactly one action key, found {}: {}", found.size(), names);
  }
  const int line = found.size() > 1 ? r.LineOf(found[1].node->source()) : r.LineOf(t);
  return r.Fail(line, t.path, std::move(message));
}

// A key that goes with another action than this one is a mistake.
bool CheckCompanions(ScenarioReader& r, const TomlTable& t, const EventAction& action) {
  for (const EventAction& other : kEventActions) {
    for (std::string_view companion : other.companions) {
      if (companion.empty() || GoesWith(action, companion)) continue;
      const toml::node* node = t.Find(companion);
      if (!node) continue;
      return r.Fail(r.LineOf(node->source()), t.KeyPath(companion),
                    fmt::format("\"{}\" goes with {}, not with {}", companion,
                                ActionsWith(companion), action.key));
    }
  }
  return true;
}

}  // namespace

std::vector<std::string_view> EventKeys() {
  std::vector<std::string_view> keys = {"at"};
  for (const EventAction& action : kEventActions) keys.push_back(action.key);
  for (const EventAction& action : kEventActions) {
    for (std::string_view companion : action.companions) {
      if (!companion.empty() && std::find(keys.begin(), keys.end(), companion) == keys.end()) {
        keys.push_back(companion);
      }
    }
  }
  return keys;
}

std::string_view ActionKey(ScenarioEvent::Kind kind) {
  for (const EventAction& action : kEventActions) {
    if (action.kind == kind) return action.key;
  }
  return "";
}

void ScenarioReader::NotePastTheEnd(int line, std::string key, double at, double duration) {
  if (events_past_the_end_++ == 0) {
    first_past_the_end_ = DocumentError{
        file(), line, std::move(key),
        fmt::format("{} is past the end of the run (duration = {})", at, duration)};
  }
}

std::vector<DocumentError> ScenarioReader::Warnings() const {
  if (events_past_the_end_ == 0) return {};
  DocumentError warning = first_past_the_end_;
  warning.message += events_past_the_end_ == 1
                         ? ": the event never happens"
                         : fmt::format(": this event and {} more never happen",
                                       events_past_the_end_ - 1);
  return {std::move(warning)};
}

bool ScenarioReader::ReadEvent(const TomlTable& t, double duration, ScenarioEvent* event) {
  static const std::vector<std::string_view> kKeys = EventKeys();
  if (!CheckKeys(t, kKeys)) return false;
  event->line = LineOf(t);
  constexpr std::string_view kAtExpected =
      "the time in seconds from the start (a number >= 0 and at most 100000000)";
  const toml::node* at = t.Find("at");
  if (!at) return Missing(t, "at", kAtExpected);
  if (!Seconds(*at, t.KeyPath("at"), &event->at, kAtExpected)) return false;
  if (event->at > duration) {
    NotePastTheEnd(LineOf(at->source()), t.KeyPath("at"), event->at, duration);
  }

  const std::vector<FoundAction> found = ActionsIn(t);
  if (!CheckOneAction(*this, t, found)) return false;
  const EventAction& action = *found[0].action;
  if (!CheckCompanions(*this, t, action)) return false;
  event->kind = action.kind;
  return action.read(*this, ActionValue{t, *found[0].node, t.KeyPath(action.key)}, event);
}

}  // namespace zorv::sim
