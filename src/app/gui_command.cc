#include "app/gui_command.h"

#include <iostream>
#include <memory>

#include "app/data_dir.h"
#include "app/interrupt_watch.h"
#include "app/output_paths.h"
#include "app/robot_world.h"
#include "app/run_outputs.h"
#include "app/run_watchers.h"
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
  if (const std::optional<std::string> collision =
          OutputCollision(options.scenario_path, options.events_path, options.state_path,
                          options.data_dir)) {
    std::cerr << "zorv: " << *collision << "\n";
    return 2;
  }
  std::optional<sim::Scenario> scenario = LoadScenarioOrReport(options.scenario_path, std::cerr);
  if (!scenario) return 2;
  if (options.seed) scenario->seed = *options.seed;
  Settings settings;
  if (!UseDataDir(settings, options.data_dir, std::cerr)) return 1;
  RunOutputs outputs(options.events_path, options.state_path);
  if (!outputs.Open(std::cerr)) return 1;
  if (!gui::Session::CanOpen(std::cerr)) return 1;

  gui::Session session;
  EventLoop loop(ClockKind::kSystem, settings);
  RobotWorld run(*scenario, loop, settings, session.front_end());
  Robot& robot = run.robot();
  if (!ScenarioTargetsExist(robot, run.world().scenario(), std::cerr)) return 2;
  // The main window and the status window that docks against it keep their places.
  session.Open(run.world(), DesktopForms(robot), {&robot.server.form, &robot.form3.form});
  session.on_record = [&outputs](const sim::EventRecorder::Record& record) {
    outputs.Count(record);
  };
  outputs.StartStream(run.world().recorder());
  run.on_loaded = [&session] { session.ShowWorldWindows(); };
  run.on_action_begin = [&session] { session.BeginScriptedAction(); };
  run.on_action_end = [&session] { session.EndScriptedAction(); };
  RunWatchers watchers(loop, robot, run.world().recorder());
  if (const int failed = watchers.Start(options.status, options.journal, settings.data_dir,
                                        "gui " + options.scenario_path, std::cerr)) {
    return failed;
  }
  run.PostStart();
  InterruptWatch interrupt(loop);
  session.Run(loop);
  // The program ends: by the robot's Exit, by the viewer's closing or by a signal.
  const std::string end_reason = interrupt.interrupted() ? interrupt.reason() : "exit";
  watchers.End(interrupt.interrupted() ? end_reason : robot.ended() ? "exit" : "closed");
  run.world().recorder().End(end_reason);
  session.Close();
  if (!outputs.Finish(run.world().recorder(), robot, loop.NowSeconds(), end_reason, std::cerr)) {
    return 1;
  }
  return interrupt.interrupted() ? interrupt.exit_code() : 0;
}

}  // namespace zorv
