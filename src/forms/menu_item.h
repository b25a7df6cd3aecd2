#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zorv {

// An item of one of the robot's menus: designer name, caption ("-" is a separator), check
// mark and enabled state (which are the robot's settings), its command, and the items of
// its sub-menu in order.
class MenuItem {
 public:
  MenuItem(std::string name, std::string initial_caption)
      : caption(std::move(initial_caption)), name_(std::move(name)) {}
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;

  const std::string& name() const { return name_; }
  bool is_separator() const { return caption == "-"; }

  std::string caption;
  // The captions it shows in its other states ("Unpause" for "Pause"): a script may aim at
  // one, and picking it does nothing while the item shows another.
  std::vector<std::string> other_captions;
  bool checked = false;
  bool enabled = true;
  bool visible = true;
  std::function<void()> on_click;

  MenuItem& AddItem(std::string name, std::string item_caption);
  const std::vector<std::unique_ptr<MenuItem>>& items() const { return items_; }
  // This item or the first below it (depth first) with that name, or null.
  MenuItem* Find(const std::string& name);
  // Runs the command as a click of the operator does: nothing for a disabled item.
  void Click();

 private:
  std::string name_;
  std::vector<std::unique_ptr<MenuItem>> items_;
};

}  // namespace zorv
