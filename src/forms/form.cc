#include "forms/form.h"

namespace zorv {
namespace {

MenuItem* FindByCaption(const std::vector<std::unique_ptr<MenuItem>>& items,
                        const std::string& caption) {
  for (const auto& item : items) {
    if (item->caption == caption) return item.get();
    if (MenuItem* found = FindByCaption(item->items(), caption)) return found;
  }
  return nullptr;
}

}  // namespace

Control* Form::FindControl(const std::string& control_name) const {
  for (const auto& control : controls_) {
    if (control->name() == control_name) return control.get();
  }
  return nullptr;
}

MenuItem& Form::AddMenu(std::string menu_name, std::string menu_caption) {
  menus_.push_back(std::make_unique<MenuItem>(std::move(menu_name), std::move(menu_caption)));
  return *menus_.back();
}

MenuItem* Form::FindMenuItem(const std::string& item_name) const {
  for (const auto& menu : menus_) {
    if (MenuItem* found = menu->Find(item_name)) return found;
  }
  return nullptr;
}

MenuItem* Form::FindMenuItemByCaption(const std::string& item_caption) const {
  return FindByCaption(menus_, item_caption);
}

}  // namespace zorv
