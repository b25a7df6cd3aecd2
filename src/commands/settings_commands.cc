// The menu commands that change settings: list timing, mail source, notification mode,
// the chat console option, and the stuck-request reset.

#include <string>

#include "commands/menu_commands.h"
#include "server/engine.h"

namespace zorv {

void RestServer(Engine& engine) {
  if (engine.server.List3.ListCount() > 0) engine.server.List3.RemoveItem(0);
}

void SetListTiming(Engine& engine, int minutes) {
  if (minutes < 0 || minutes > 5) return;
  engine.server.Label25.caption = std::to_string(minutes);
  for (int i = 0; i <= 5; ++i) engine.menu.timing_items[i]->checked = (i == minutes);
}

void SetMailSource(Engine& engine, MailSourceChoice source) {
  engine.menu.itemFlashMail.checked = source == MailSourceChoice::kFlashMail;
  engine.menu.itemNewMail.checked = source == MailSourceChoice::kNewMail;
}

void ToggleServeChat(Engine& engine) {
  MenuItem& item = engine.menu.itemMChat;
  if (item.caption == "Serve Chat ") {
    item.checked = true;
    item.caption = "Serve Chat    ";
  } else if (item.caption == "Serve Chat    ") {
    item.checked = false;
    item.caption = "Serve Chat ";
  }
}

void ChooseNotifyChat(Engine& engine) {
  MenuForm& menu = engine.menu;
  menu.Notchat.checked = !menu.Notchat.checked;
  menu.itemIM.checked = false;
}

void ChooseInstantMessages(Engine& engine) {
  engine.menu.itemIM.checked = true;
  engine.menu.Notchat.checked = false;
}

void MinimizeMainWindow(Engine& engine) {
  engine.server.form.window_state = WindowState::kMinimized;
}

}  // namespace zorv
