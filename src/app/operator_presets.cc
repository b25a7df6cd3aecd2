#include "app/operator_presets.h"

#include "app/robot_world.h"
#include "robot/robot.h"

namespace zorv {
namespace {

void SetNotification(MenuForm& menus, PresetNotification wanted) {
  switch (wanted) {
    case PresetNotification::kChat:
      if (!menus.Notchat.checked) menus.Notchat.Click();
      break;
    case PresetNotification::kInstantMessage:
      menus.itemIM.Click();
      break;
    case PresetNotification::kSilent:
      // "Notify Chat" clicked while checked unchecks both; from "IM" it takes two clicks.
      if (!menus.Notchat.checked) menus.Notchat.Click();
      menus.Notchat.Click();
      break;
  }
}

}  // namespace

void ApplyOperatorPresets(Robot& robot, const OperatorPresets& presets) {
  if (presets.robot) ApplyRobotTable(robot, *presets.robot);
  MenuForm& menus = robot.menu_form;
  if (presets.list_timing) menus.timing_items[*presets.list_timing]->Click();
  if (presets.mail_source) {
    (*presets.mail_source == PresetMailSource::kNewMail ? menus.itemNewMail : menus.itemFlashMail)
        .Click();
  }
  if (presets.notification) SetNotification(menus, *presets.notification);
  if (presets.disclaimer) robot.server.Text1.text = *presets.disclaimer;
  if (presets.closing_words) robot.server.Text2.text = *presets.closing_words;
  if (presets.decoration) robot.server.Text3.text = *presets.decoration;
}

}  // namespace zorv
