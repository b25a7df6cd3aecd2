#include "forms/menu_item.h"

namespace zorv {

MenuItem& MenuItem::AddItem(std::string name, std::string item_caption) {
  items_.push_back(std::make_unique<MenuItem>(std::move(name), std::move(item_caption)));
  return *items_.back();
}

MenuItem* MenuItem::Find(const std::string& wanted) {
  if (name_ == wanted) return this;
  for (const auto& item : items_) {
    if (MenuItem* found = item->Find(wanted)) return found;
  }
  return nullptr;
}

void MenuItem::Click() {
  if (!enabled || !visible) return;
  // The handler may replace itself.
  if (const std::function<void()> handler = on_click) handler();
}

}  // namespace zorv
