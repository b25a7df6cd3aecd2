#include "app/state_dump.h"

#include <string>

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

void DumpControls(const Form& form, nlohmann::json& out) {
  for (const auto& control : form.controls()) {
    if (const auto* list = dynamic_cast<const ListBox*>(control.get())) {
      nlohmann::json items = nlohmann::json::array();
      for (const std::string& item : list->items()) items.push_back(Cp1252ToUtf8(item));
      out[list->name()] = std::move(items);
    } else if (const auto* label = dynamic_cast<const Label*>(control.get())) {
      out[label->name()] = Cp1252ToUtf8(label->caption);
    } else if (const auto* box = dynamic_cast<const TextBox*>(control.get())) {
      out[box->name()] = Cp1252ToUtf8(box->text);
    }
  }
}

// The Extras submenu is left out while every extra is off: the dump is then the robot's own.
void DumpMenu(const MenuItem& item, nlohmann::json& out, bool extras_on) {
  if (item.name() == "mnuExtras" && !extras_on) return;
  out[item.name()] = {{"caption", Cp1252ToUtf8(item.caption)},
                      {"checked", item.checked},
                      {"enabled", item.enabled}};
  for (const auto& child : item.items()) DumpMenu(*child, out, extras_on);
}

}  // namespace

nlohmann::json DumpRobotState(Robot& robot) {
  nlohmann::json state = nlohmann::json::object();

  nlohmann::json server = nlohmann::json::object();
  DumpControls(robot.server.form, server);
  server["ServingEnabled"] = robot.server.ServingEnabled;
  server["Timer1"] = robot.server.Timer1.enabled();
  server["Timer2"] = robot.server.Timer2.enabled();
  server["WindowState"] = StateName(robot.server.form.window_state);
  state["Server"] = std::move(server);

  nlohmann::json menus = nlohmann::json::object();
  for (const auto& menu : robot.menu_form.form.menus()) DumpMenu(*menu, menus, robot.engine.extras.any());
  state["MenuForm"] = std::move(menus);

  for (Form* form : robot.Forms()) {
    if (form == &robot.server.form || form == &robot.menu_form.form) continue;
    nlohmann::json window = {{"visible", form->visible}};
    DumpControls(*form, window);
    state[form->name()] = std::move(window);
  }

  state["flags"] = {{"ChatWindowOpen", robot.flags.ChatWindowOpen},
                    {"MailLoaded", robot.flags.MailLoaded}};
  return state;
}

}  // namespace zorv
