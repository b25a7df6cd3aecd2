#include "app/state_dump.h"

#include <map>
#include <memory>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "forms/list_box.h"
#include "platform/text.h"
#include "robot/robot.h"

namespace zorv {
namespace {

const char* StateName(WindowState state) {
  switch (state) {
    case WindowState::kMinimized:
      return "minimized";
    case WindowState::kMaximized:
      return "maximized";
    case WindowState::kNormal:
      break;
  }
  return "normal";
}

// A value of the dump: a flag, a code-page 1252 text, a list box's entries (read where
// they are when written) or an object of named values in key order.
struct Value;
using Object = std::map<std::string, Value>;
struct Value {
  std::variant<bool, std::string, ListEntries, std::unique_ptr<Object>> v;
};

Object& NewObject(Object& parent, const std::string& key) {
  auto object = std::make_unique<Object>();
  Object& made = *object;
  parent[key] = Value{std::move(object)};
  return made;
}

void DumpControls(const Form& form, Object& out) {
  for (const auto& control : form.controls()) {
    if (const auto* list = dynamic_cast<const ListBox*>(control.get())) {
      out[list->name()] = Value{list->items()};
    } else if (const auto* label = dynamic_cast<const Label*>(control.get())) {
      out[label->name()] = Value{label->caption};
    } else if (const auto* box = dynamic_cast<const TextBox*>(control.get())) {
      out[box->name()] = Value{box->text};
    }
  }
}

// The Extras submenu is left out while every extra is off: the dump is then the robot's own.
void DumpMenu(const MenuItem& item, Object& out, bool extras_on) {
  if (item.name() == "mnuExtras" && !extras_on) return;
  Object& entry = NewObject(out, item.name());
  entry["caption"] = Value{item.caption};
  entry["checked"] = Value{item.checked};
  entry["enabled"] = Value{item.enabled};
  for (const auto& child : item.items()) DumpMenu(*child, out, extras_on);
}

// A text as a JSON string, escaped as the rest of the program's JSON is.
void WriteText(const std::string& cp1252, std::ostream& out) {
  out << nlohmann::json(Cp1252ToUtf8(cp1252)).dump();
}

void Indent(int depth, std::ostream& out) {
  for (int i = 0; i < depth; ++i) out << ' ';
}

void WriteValue(const Value& value, int depth, std::ostream& out);

void WriteObject(const Object& object, int depth, std::ostream& out) {
  if (object.empty()) {
    out << "{}";
    return;
  }
  out << "{\n";
  bool first = true;
  for (const auto& [key, value] : object) {
    if (!first) out << ",\n";
    first = false;
    Indent(depth + 1, out);
    out << nlohmann::json(key).dump() << ": ";
    WriteValue(value, depth + 1, out);
  }
  out << '\n';
  Indent(depth, out);
  out << '}';
}

void WriteValue(const Value& value, int depth, std::ostream& out) {
  if (const bool* flag = std::get_if<bool>(&value.v)) {
    out << (*flag ? "true" : "false");
  } else if (const std::string* text = std::get_if<std::string>(&value.v)) {
    WriteText(*text, out);
  } else if (const ListEntries* entries = std::get_if<ListEntries>(&value.v)) {
    if (entries->empty()) {
      out << "[]";
      return;
    }
    out << "[\n";
    bool first = true;
    for (const std::string& entry : *entries) {
      if (!first) out << ",\n";
      first = false;
      Indent(depth + 1, out);
      WriteText(entry, out);
    }
    out << '\n';
    Indent(depth, out);
    out << ']';
  } else {
    WriteObject(*std::get<std::unique_ptr<Object>>(value.v), depth, out);
  }
}

}  // namespace

void WriteRobotState(Robot& robot, std::ostream& out) {
  Object state;

  Object& server = NewObject(state, "Server");
  DumpControls(robot.server.form, server);
  server["ServingEnabled"] = Value{robot.server.ServingEnabled};
  server["Timer1"] = Value{robot.server.Timer1.enabled()};
  server["Timer2"] = Value{robot.server.Timer2.enabled()};
  server["WindowState"] = Value{std::string(StateName(robot.server.form.window_state))};

  Object& menus = NewObject(state, "MenuForm");
  const bool extras_on = robot.extras().any();
  for (const auto& menu : robot.menu_form.form.menus()) DumpMenu(*menu, menus, extras_on);

  for (Form* form : robot.Forms()) {
    if (form == &robot.server.form || form == &robot.menu_form.form) continue;
    Object& window = NewObject(state, form->name());
    window["visible"] = Value{form->visible};
    DumpControls(*form, window);
  }

  Object& flags = NewObject(state, "flags");
  flags["ChatWindowOpen"] = Value{robot.flags.ChatWindowOpen};
  flags["MailLoaded"] = Value{robot.flags.MailLoaded};

  WriteObject(state, 0, out);
}

}  // namespace zorv
