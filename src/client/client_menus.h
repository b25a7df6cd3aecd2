#pragma once

#include <string_view>

#include "client/desktop.h"

namespace zorv {

// The three search the frame's menus as `Desktop::client_menus` keeps them, which reads
// them again only when the frame or its menus changed; each sends an item of the menus
// as they are when it is sent.
//
// Runs the item of the frame's menu whose caption begins with `item`, inside the menu
// whose caption begins with `menu_name` (both exact, case included; "&" and the TAB and
// accelerator are part of a caption). Yields once per caption read. Returns false, having
// sent nothing, when the menu or the item is not there.
bool RunMenuCommand(Desktop& desk, std::string_view item, std::string_view menu_name);
// Runs the first item, in menu order, whose first 29 characters contain `text` without
// regard to case. Yields after each item looked at.
bool RunFirstMenuItemContaining(Desktop& desk, std::string_view text);
// Runs every item whose first 49 characters contain `text` (exact case), in menu order,
// without yielding in between. Returns how many were run.
int RunMenuItemsContaining(Desktop& desk, std::string_view text);

}  // namespace zorv
