#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "forms/control.h"
#include "forms/menu_item.h"

namespace zorv {

enum class WindowState { kNormal, kMinimized, kMaximized };

// One of the robot's own windows: its name, caption, placement in twips, on-screen state,
// and the controls and menus it owns, each found by its designer name.
class Form {
 public:
  explicit Form(std::string name) : name_(std::move(name)) {}
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& name() const { return name_; }

  std::string caption;
  int left = 0;    // twips
  int top = 0;     // twips
  int width = 0;   // twips
  int height = 0;  // twips
  bool visible = false;
  bool topmost = false;
  WindowState window_state = WindowState::kNormal;
  // The desktop's close button (a dialog border's); the handler hides the window if it
  // will. Null: closing from the desktop is refused.
  std::function<void()> on_close;

  // Adds a control of type T named `name`; names are unique within a form.
  template <typename T>
  T& Add(std::string control_name) {
    static_assert(std::is_base_of_v<Control, T>);
    auto control = std::make_unique<T>(std::move(control_name));
    T& added = *control;
    controls_.push_back(std::move(control));
    return added;
  }
  // The control with that name, or null.
  Control* FindControl(const std::string& control_name) const;
  const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

  // A top-level menu of the window (its items are the pop-up's).
  MenuItem& AddMenu(std::string menu_name, std::string menu_caption);
  // The menu item with that name at any depth, or null.
  MenuItem* FindMenuItem(const std::string& item_name) const;
  // The first menu item, in menu order, whose caption is exactly `caption`, or null.
  MenuItem* FindMenuItemByCaption(const std::string& item_caption) const;
  const std::vector<std::unique_ptr<MenuItem>>& menus() const { return menus_; }

 private:
  std::string name_;
  std::vector<std::unique_ptr<Control>> controls_;
  std::vector<std::unique_ptr<MenuItem>> menus_;
};

}  // namespace zorv
