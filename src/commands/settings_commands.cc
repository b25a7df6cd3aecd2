// The menu commands that change settings: list timing, mail source, notification mode,
// the chat console option, and the stuck-request reset.

#include <string>

#include "commands/menu_commands.h"
#include "server/robot.h"

namespace zorv {

void RestServer(Robot& robot) {
  if (robot.server.List3.ListCount() > 0) robot.server.List3.RemoveItem(0);
}

void SetListTiming(Robot& robot, int minutes) {
  if (minutes < 0 || minutes > 5) return;
  robot.server.Label25.caption = std::to_string(minutes);
  for (int i = 0; i <= 5; ++i) robot.menu_form.timing_items[i]->checked = (i == minutes);
}

void SetMailSource(Robot& robot, MailSourceChoice source) {
  robot.menu_form.itemFlashMail.checked = source == MailSourceChoice::kFlashMail;
  robot.menu_form.itemNewMail.checked = source == MailSourceChoice::kNewMail;
}

void ToggleServeChat(Robot& robot) {
  MenuItem& item = robot.menu_form.itemMChat;
  if (item.caption == "Serve Chat ") {
    item.checked = true;
    item.caption = "Serve Chat    ";
  } else if (item.caption == "Serve Chat    ") {
    item.checked = false;
    item.caption = "Serve Chat ";
  }
}

void ChooseNotifyChat(Robot& robot) {
  MenuForm& menu = robot.menu_form;
  menu.Notchat.checked = !menu.Notchat.checked;
  menu.itemIM.checked = false;
}

void ChooseInstantMessages(Robot& robot) {
  robot.menu_form.itemIM.checked = true;
  robot.menu_form.Notchat.checked = false;
}

void MinimizeMainWindow(Robot& robot) {
  robot.server.form.window_state = WindowState::kMinimized;
}

}  // namespace zorv
