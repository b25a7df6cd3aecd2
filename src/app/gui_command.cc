#include "app/gui_command.h"

#include <iostream>

#include "app/data_dir.h"
#include "app/robot_world.h"
#include "gui/session.h"
#include "platform/event_loop.h"
#include "platform/settings.h"
#include "robot/robot.h"

namespace zorv {

std::vector<Form*> DesktopForms(Robot& robot) {
  std::vector<Form*> forms;
  for (Form* form : robot.Forms()) {
    if (form != &robot.menu_form.form) forms.push_back(form);
  }
  return forms;
}

int RunGuiCommand(const GuiCommandOptions& options) {
  std::optional<sim::Scenario> scenario = LoadScenarioOrReport(options.scenario_path, std::cerr);
  if (!scenario) return 2;
  Settings settings;
  if (options.data_dir) {
    settings.data_dir = *options.data_dir;
    if (!MakeDataDir(*options.data_dir, std::cerr)) return 1;
  }

  gui::Session session;
  EventLoop loop(ClockKind::kSystem, settings);
  RobotWorld run(*scenario, loop, settings, session.front_end());
  Robot& robot = run.robot();
  if (!ScenarioTargetsExist(robot, run.world().scenario(), std::cerr)) return 2;
  // The main window and the status window that docks against it keep their places.
  session.Open(run.world(), DesktopForms(robot), {&robot.server.form, &robot.form3.form});
  run.on_loaded = [&session] { session.ShowWorldWindows(); };
  run.on_action_begin = [&session] { session.BeginScriptedAction(); };
  run.on_action_end = [&session] { session.EndScriptedAction(); };
  run.PostStart();
  session.Run(loop);
  session.Close();
  return 0;
}

}  // namespace zorv
