#include "sim/sim_window_system.h"

#include <algorithm>
#include <memory>
#include <utility>

// The simulated window system's menus: menus and their items, a window's menu, and the
// by-position and by-command lookups.

namespace zorv::sim {

Hmenu SimWindowSystem::CreateMenu() { return menus_.Add(std::make_unique<Menu>()); }

bool SimWindowSystem::DestroyMenu(Hmenu menu) {
  Menu* m = menus_.Find(menu);
  if (m == nullptr || m->destroying) return false;
  m->destroying = true;
  ++menu_serial_;
  for (const MenuItemInfo& item : m->items) {
    if (item.popup != kNoMenu) DestroyMenu(item.popup);
  }
  menus_.Remove(menu);
  // Nothing may name the menu any more, however long its handle stays unused.
  windows_.ForEach([menu](Hwnd, Window& w) {
    if (w.menu == menu) w.menu = kNoMenu;
  });
  menus_.ForEach([menu](Hmenu, Menu& other) {
    for (MenuItemInfo& item : other.items) {
      if (item.popup == menu) item.popup = kNoMenu;
    }
  });
  return true;
}

bool SimWindowSystem::AppendMenu(Hmenu menu, unsigned flags, unsigned id_or_popup,
                                 std::string_view text) {
  const Menu* m = menus_.Find(menu);
  if (m == nullptr) return false;
  return InsertMenu(menu, static_cast<unsigned>(m->items.size()), flags, id_or_popup, text);
}

bool SimWindowSystem::InsertMenu(Hmenu menu, unsigned position, unsigned flags,
                                 unsigned id_or_popup, std::string_view text) {
  Menu* m = menus_.Find(menu);
  if (m == nullptr) return false;
  MenuItemInfo item;
  item.flags = flags & ~kMfByPosition;
  if (flags & kMfPopup) {
    if (id_or_popup > 0xFFFF || menus_.Find(static_cast<Hmenu>(id_or_popup)) == nullptr) {
      return false;
    }
    item.popup = static_cast<Hmenu>(id_or_popup);
  } else {
    item.id = id_or_popup;
  }
  if (!(flags & kMfSeparator)) item.text = std::string(text);
  const std::size_t at = std::min<std::size_t>(position, m->items.size());
  m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
  ++menu_serial_;
  return true;
}

bool SimWindowSystem::FindByCommand(Hmenu menu, unsigned id, std::vector<Hmenu>& visited,
                                    MenuItemRef& found) const {
  const Menu* m = menus_.Find(menu);
  if (m == nullptr || std::find(visited.begin(), visited.end(), menu) != visited.end()) {
    return false;
  }
  visited.push_back(menu);
  for (std::size_t i = 0; i < m->items.size(); ++i) {
    const MenuItemInfo& item = m->items[i];
    if (item.flags & kMfPopup) {
      if (FindByCommand(item.popup, id, visited, found)) return true;
    } else if (item.id == id) {
      found = MenuItemRef{menu, i};
      return true;
    }
  }
  return false;
}

std::optional<SimWindowSystem::MenuItemRef> SimWindowSystem::FindMenuItem(
    Hmenu menu, unsigned item, unsigned flags) const {
  const Menu* m = menus_.Find(menu);
  if (m == nullptr) return std::nullopt;
  if (flags & kMfByPosition) {
    if (item >= m->items.size()) return std::nullopt;
    return MenuItemRef{menu, item};
  }
  std::vector<Hmenu> visited;
  MenuItemRef found;
  if (!FindByCommand(menu, item, visited, found)) return std::nullopt;
  return found;
}

bool SimWindowSystem::RemoveMenu(Hmenu menu, unsigned item, unsigned flags) {
  const std::optional<MenuItemRef> ref = FindMenuItem(menu, item, flags);
  if (!ref) return false;
  std::vector<MenuItemInfo>& items = menus_.Find(ref->menu)->items;
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(ref->index));
  ++menu_serial_;
  return true;
}

bool SimWindowSystem::SetMenu(Hwnd window, Hmenu menu) {
  Window* w = windows_.Find(window);
  if (w == nullptr) return false;
  if (menu != kNoMenu && menus_.Find(menu) == nullptr) return false;
  w->menu = menu;
  ++menu_serial_;
  return true;
}

Hmenu SimWindowSystem::GetMenu(Hwnd window) {
  const Window* w = windows_.Find(window);
  return w ? w->menu : kNoMenu;
}

Hmenu SimWindowSystem::GetSubMenu(Hmenu menu, int position) {
  const Menu* m = menus_.Find(menu);
  if (m == nullptr || position < 0 || static_cast<std::size_t>(position) >= m->items.size()) {
    return kNoMenu;
  }
  return m->items[static_cast<std::size_t>(position)].popup;
}

int SimWindowSystem::GetMenuItemCount(Hmenu menu) {
  const Menu* m = menus_.Find(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

unsigned SimWindowSystem::GetMenuItemID(Hmenu menu, int position) {
  const Menu* m = menus_.Find(menu);
  if (m == nullptr || position < 0 || static_cast<std::size_t>(position) >= m->items.size()) {
    return kNoMenuItemId;
  }
  const MenuItemInfo& item = m->items[static_cast<std::size_t>(position)];
  return (item.flags & kMfPopup) ? kNoMenuItemId : item.id;
}

int SimWindowSystem::GetMenuString(Hmenu menu, unsigned item, char* buffer, int max_count,
                                   unsigned flags) {
  const std::optional<MenuItemRef> ref = FindMenuItem(menu, item, flags);
  if (!ref || buffer == nullptr || max_count <= 0) return 0;
  const MenuItemInfo& entry = menus_.Find(ref->menu)->items[ref->index];
  if (entry.flags & kMfSeparator) {
    buffer[0] = '\0';
    return 0;
  }
  return CopyText(entry.text, buffer, static_cast<std::size_t>(max_count));
}

std::vector<MenuItemInfo> SimWindowSystem::MenuItems(Hmenu menu) const {
  const Menu* m = menus_.Find(menu);
  return m ? m->items : std::vector<MenuItemInfo>();
}

}  // namespace zorv::sim
