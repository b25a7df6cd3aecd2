#include "app/gui_command.h"

#include <iostream>
#include <memory>

#include "app/data_dir.h"
#include "app/robot_world.h"
#include "app/run_watchers.h"
#include "gui/desktop.h"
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

  gui::Desktop desktop;
  EventLoop loop(ClockKind::kSystem, settings);
  RobotWorld run(*scenario, loop, settings, desktop.front_end());
  Robot& robot = run.robot();
  // The main window and the status window that docks against it keep their places.
  desktop.Open(run.world(), DesktopForms(robot), {&robot.server.form, &robot.form3.form});
  run.on_loaded = [&desktop] { desktop.ShowWorldWindows(); };
  run.on_action_begin = [&desktop] { desktop.BeginScriptedAction(); };
  run.on_action_end = [&desktop] { desktop.EndScriptedAction(); };
  RunWatchers watchers(loop, robot, run.world().recorder());
  if (const int failed = watchers.Start(options.status, options.journal, settings.data_dir,
                                        "gui " + options.scenario_path, std::cerr)) {
    return failed;
  }
  run.PostStart();
  desktop.Run(loop);
  watchers.End(robot.ended() ? "exit" : "closed");
  desktop.Close();
  return 0;
}

}  // namespace zorv
