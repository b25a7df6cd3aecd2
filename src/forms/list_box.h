#pragma once

#include <string>
#include <vector>

#include "forms/control.h"

namespace zorv {

// A list box of the robot's own windows: single-line entries in order and the operator's
// current selection (-1 for none). Entry 0 is the head.
class ListBox : public Control {
 public:
  explicit ListBox(std::string name = "List") : Control(std::move(name)) {}
  const char* kind() const override { return "ListBox"; }

  int ListCount() const { return static_cast<int>(items_.size()); }
  // Entry i, or "" when there is none.
  std::string List(int i) const;
  const std::vector<std::string>& items() const { return items_; }

  void AddItem(std::string item) { items_.push_back(std::move(item)); }
  // Removes entry i; nothing happens when there is none. The selection is cleared when it
  // was on that entry and follows its entry otherwise.
  void RemoveItem(int i);
  void Clear();

  int ListIndex() const { return list_index_; }
  void set_list_index(int i) { list_index_ = (i >= 0 && i < ListCount()) ? i : -1; }
  // The selected entry's text, or "".
  std::string Text() const { return List(list_index_); }

 private:
  std::vector<std::string> items_;
  int list_index_ = -1;
};

}  // namespace zorv
