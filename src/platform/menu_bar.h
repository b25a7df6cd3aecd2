#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window_types.h"

namespace zorv {

// An item of a pop-up menu as the menu functions read it: its whole caption ("" for a
// separator; "&" markers and TAB + accelerator kept) and GetMenuItemID's answer.
struct MenuBarItem {
  std::string caption;
  unsigned id = kNoMenuItemId;
};

// An entry of a window's menu bar with the items of its pop-up menu (none when the entry
// opens no pop-up).
struct MenuBarEntry {
  std::string caption;
  std::vector<MenuBarItem> items;
};

// A window's menu bar and its pop-up menus, read at one moment, with the window system's
// MenuSerial of that moment.
struct MenuBar {
  std::vector<MenuBarEntry> menus;
  std::uint64_t serial = 0;
};

}  // namespace zorv
