#include "app/operator_actions.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "forms/list_box.h"
#include "robot/robot.h"
#include "sim/nearest_name.h"

namespace zorv {
namespace {

// Highlighted pictures and the normal picture under each of them.
struct PicturePair {
  const char* form;
  const char* highlighted;
  const char* normal;
};
constexpr PicturePair kPicturePairs[] = {
    {"Server", "Picture16", "Picture1"}, {"Server", "Picture3", "Picture2"},
    {"Server", "Picture13", "Picture4"}, {"Server", "Picture19", "Picture5"},
    {"Bust", "Picture1", "Picture2"},    {"Bust", "Picture3", "Picture4"},
};

void MoveMouseOver(Control& control) {
  if (const auto move = control.on_mouse_move) move(0, 0, 0);
}

void HoverNormalPicture(Form& form, const std::string& control_name) {
  for (const PicturePair& pair : kPicturePairs) {
    if (form.name() == pair.form && control_name == pair.highlighted) {
      if (Control* normal = form.FindControl(pair.normal)) MoveMouseOver(*normal);
    }
  }
}

bool SelectItem(Control& control, const std::optional<std::string>& item) {
  if (!item) return true;
  auto* list = dynamic_cast<ListBox*>(&control);
  if (list == nullptr) return false;
  for (int i = 0; i < list->ListCount(); ++i) {
    if (list->List(i) == *item) {
      list->set_list_index(i);
      return true;
    }
  }
  list->set_list_index(-1);
  return true;  // a click beside the entries selects nothing
}

MenuItem* FindMenuPick(Robot& robot, const std::string& target) {
  MenuItem* item = robot.menu_form.form.FindMenuItem(target);
  if (item == nullptr) item = robot.menu_form.form.FindMenuItemByCaption(target);
  return item;
}

bool RunMenuPick(Robot& robot, const std::string& target) {
  MenuItem* item = FindMenuPick(robot, target);
  if (item == nullptr) return false;
  item->Click();
  return true;
}

// A control named "Form.Control" of the robot's windows.
struct ControlTarget {
  Form* form = nullptr;
  Control* control = nullptr;
  std::string control_name;
};

ControlTarget FindControlTarget(Robot& robot, const std::string& target) {
  ControlTarget found;
  const std::size_t dot = target.find('.');
  if (dot == std::string::npos) return found;
  found.form = robot.FindForm(target.substr(0, dot));
  if (found.form == nullptr) return found;
  found.control_name = target.substr(dot + 1);
  found.control = found.form->FindControl(found.control_name);
  return found;
}

void AddMenuNames(const MenuItem& item, std::vector<std::string>& names) {
  names.push_back(item.name());
  if (!item.is_separator() && !item.caption.empty()) names.push_back(item.caption);
  names.insert(names.end(), item.other_captions.begin(), item.other_captions.end());
  for (const auto& sub : item.items()) AddMenuNames(*sub, names);
}

// What a scripted action may aim at: every "Form.Control", or every menu item's name and
// caption.
std::vector<std::string> ValidTargets(Robot& robot, sim::ScenarioEvent::Kind kind) {
  std::vector<std::string> names;
  if (kind == sim::ScenarioEvent::Kind::kMenu) {
    for (const auto& menu : robot.menu_form.form.menus()) AddMenuNames(*menu, names);
    return names;
  }
  for (Form* form : robot.Forms()) {
    for (const auto& control : form->controls()) {
      names.push_back(form->name() + "." + control->name());
    }
  }
  return names;
}

// What is wrong with the target of one scripted action, or "".
std::string TargetProblem(Robot& robot, const sim::ScenarioEvent& event) {
  using Kind = sim::ScenarioEvent::Kind;
  const auto nearest = [&] {
    const std::string name = sim::NearestName(event.target, ValidTargets(robot, event.kind));
    return name.empty() ? std::string() : fmt::format(" (did you mean \"{}\"?)", name);
  };
  if (event.kind == Kind::kMenu) {
    const std::vector<std::string> names = ValidTargets(robot, event.kind);
    if (std::find(names.begin(), names.end(), event.target) != names.end()) return "";
    return fmt::format("\"{}\" is neither the name nor the caption of a menu item{}",
                       event.target, nearest());
  }
  const ControlTarget target = FindControlTarget(robot, event.target);
  if (target.control == nullptr) {
    return fmt::format("\"{}\" is no control of the robot's windows{}", event.target,
                       nearest());
  }
  if (event.kind == Kind::kType && dynamic_cast<TextBox*>(target.control) == nullptr) {
    return fmt::format("\"{}\" is no text box: only a text box can be typed into",
                       event.target);
  }
  if (event.item && dynamic_cast<ListBox*>(target.control) == nullptr) {
    return fmt::format("\"{}\" is no list box: only a list box has an item to pick",
                       event.target);
  }
  return "";
}

}  // namespace

bool IsOperatorAction(const sim::ScenarioEvent& event) {
  using Kind = sim::ScenarioEvent::Kind;
  return event.kind == Kind::kClick || event.kind == Kind::kDblClick ||
         event.kind == Kind::kPress || event.kind == Kind::kType || event.kind == Kind::kMenu;
}

std::optional<sim::ScenarioError> CheckOperatorTargets(Robot& robot,
                                                       const sim::Scenario& scenario) {
  for (const sim::ScenarioEvent& event : scenario.events) {
    if (!IsOperatorAction(event)) continue;
    std::string problem = TargetProblem(robot, event);
    if (problem.empty()) continue;
    return sim::ScenarioError{
        scenario.file, event.line,
        fmt::format("event[{}].{}", event.number, sim::ActionKey(event.kind)),
        std::move(problem)};
  }
  return std::nullopt;
}

bool DeliverOperatorAction(Robot& robot, const sim::ScenarioEvent& event) {
  using Kind = sim::ScenarioEvent::Kind;
  if (event.kind == Kind::kMenu) return RunMenuPick(robot, event.target);

  const ControlTarget target = FindControlTarget(robot, event.target);
  if (target.control == nullptr) return false;
  Form* form = target.form;
  Control* control = target.control;
  const std::string& control_name = target.control_name;

  switch (event.kind) {
    case Kind::kClick:
      HoverNormalPicture(*form, control_name);
      if (!SelectItem(*control, event.item)) return false;
      if (const auto down = control->on_mouse_down) down(MouseButton::kLeft, 0, 0);
      if (const auto up = control->on_mouse_up) up(MouseButton::kLeft, 0, 0);
      if (const auto click = control->on_click) click();
      return true;
    case Kind::kDblClick:
      if (!SelectItem(*control, event.item)) return false;
      if (const auto dbl = control->on_dbl_click) dbl();
      return true;
    case Kind::kPress:
      HoverNormalPicture(*form, control_name);
      if (const auto down = control->on_mouse_down) down(MouseButton::kLeft, 0, 0);
      if (const auto up = control->on_mouse_up) up(MouseButton::kLeft, 0, 0);
      return true;
    case Kind::kType: {
      auto* box = dynamic_cast<TextBox*>(control);
      if (box == nullptr) return false;
      box->text = event.text;
      box->sel_start = static_cast<int>(box->text.size());
      if (event.enter) {
        int key = 13;
        if (const auto press = box->on_key_press) press(key);
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace zorv
