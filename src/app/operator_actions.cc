#include "app/operator_actions.h"

#include <string>
#include <utility>

#include "forms/list_box.h"
#include "robot/robot.h"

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

bool RunMenuPick(Robot& robot, const std::string& target) {
  MenuItem* item = robot.menu_form.form.FindMenuItem(target);
  if (item == nullptr) item = robot.menu_form.form.FindMenuItemByCaption(target);
  if (item == nullptr) return false;
  item->Click();
  return true;
}

}  // namespace

bool DeliverOperatorAction(Robot& robot, const sim::ScenarioEvent& event) {
  using Kind = sim::ScenarioEvent::Kind;
  if (event.kind == Kind::kMenu) return RunMenuPick(robot, event.target);

  const std::size_t dot = event.target.find('.');
  if (dot == std::string::npos) return false;
  Form* form = robot.FindForm(event.target.substr(0, dot));
  if (form == nullptr) return false;
  const std::string control_name = event.target.substr(dot + 1);
  Control* control = form->FindControl(control_name);
  if (control == nullptr) return false;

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
