#include "forms/list_box.h"

namespace zorv {

std::string ListBox::List(int i) const {
  return (i >= 0 && i < ListCount()) ? items_[static_cast<std::size_t>(i)] : std::string();
}

void ListBox::RemoveItem(int i) {
  if (i < 0 || i >= ListCount()) return;
  items_.erase(items_.begin() + i);
  if (list_index_ == i) {
    list_index_ = -1;
  } else if (list_index_ > i) {
    --list_index_;
  }
}

void ListBox::Clear() {
  items_.clear();
  list_index_ = -1;
}

}  // namespace zorv
