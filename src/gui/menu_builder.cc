#include "gui/menu_builder.h"

#include "gui/qt_text.h"

namespace zorv::gui {
namespace {

void AddItems(MenuItem& menu, QMenu& qmenu, std::map<const QAction*, MenuItem*>& actions) {
  for (const auto& item : menu.items()) {
    if (!item->visible) continue;
    if (item->is_separator()) {
      qmenu.addSeparator();
      continue;
    }
    if (!item->items().empty()) {
      QMenu* sub = qmenu.addMenu(ToQString(item->caption));
      sub->setEnabled(item->enabled);
      actions[sub->menuAction()] = item.get();
      AddItems(*item, *sub, actions);
      continue;
    }
    QAction* action = qmenu.addAction(ToQString(item->caption));
    action->setEnabled(item->enabled);
    // Only a checked item shows a box, as the platform's menus draw no empty ones.
    action->setCheckable(item->checked);
    action->setChecked(item->checked);
    actions[action] = item.get();
  }
}

}  // namespace

std::map<const QAction*, MenuItem*> BuildMenu(MenuItem& menu, QMenu& qmenu) {
  std::map<const QAction*, MenuItem*> actions;
  AddItems(menu, qmenu, actions);
  return actions;
}

}  // namespace zorv::gui
