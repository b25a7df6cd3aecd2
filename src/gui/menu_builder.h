#pragma once

#include <map>

#include <QAction>
#include <QMenu>

#include "forms/menu_item.h"

namespace zorv::gui {

// Fills `qmenu` with the items of `menu`, in order: each caption with its "&" mnemonic,
// check mark and enabled state, a separator for "-", a sub-menu for an item with items
// of its own; invisible items are left out. Returns the menu item behind each action.
std::map<const QAction*, MenuItem*> BuildMenu(MenuItem& menu, QMenu& qmenu);

}  // namespace zorv::gui
