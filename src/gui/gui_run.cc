#include "gui/gui_run.h"

#include <iostream>
#include <string>
#include <string_view>

#include <QApplication>

#include "app/robot_world.h"
#include "gui/qt_front_end.h"
#include "gui/qt_idle.h"
#include "gui/world_viewer.h"
#include "platform/event_loop.h"
#include "platform/settings.h"

namespace zorv::gui {
namespace {

const char* IconName(MessageBoxIcon icon) {
  return icon == MessageBoxIcon::kStop ? "stop" : "information";
}

}  // namespace

int RunGui(const GuiOptions& options) {
  std::optional<sim::Scenario> scenario = LoadScenarioOrReport(options.scenario_path, std::cerr);
  if (!scenario) return 2;

  int argc = 1;
  char program[] = "zorv";
  char* argv[] = {program, nullptr};
  QApplication application(argc, argv);
  QApplication::setApplicationName("zorv");

  Settings settings;
  if (options.data_dir) settings.data_dir = *options.data_dir;
  EventLoop loop(ClockKind::kSystem, settings);
  QtFrontEnd front_end;
  RobotWorld run(*scenario, loop, settings, front_end);
  sim::SimWorld& world = run.world();
  Robot& robot = run.robot();

  WorldViewer viewer(world);
  world.recorder().set_on_record([&viewer](const sim::EventRecorder::Record& record) {
    std::cout << sim::EventRecorder::FormatReadable(record) << "\n" << std::flush;
    viewer.AddRecord(record);
  });
  front_end.on_message_box = [&world](std::string_view title, std::string_view text,
                                      MessageBoxIcon icon) {
    world.recorder().MessageBox(std::string(title), std::string(text), IconName(icon));
  };
  front_end.on_sound = [&world](const std::string& file) { world.recorder().Sound(file); };
  front_end.on_note = [&world, &viewer](const std::string& text) {
    viewer.ShowNote(text);
    world.recorder().Note(text);
  };
  viewer.on_closed = [&loop] { loop.Quit(); };

  // The hidden carrier of the pop-up menus is never on the screen.
  for (Form* form : robot.Forms()) {
    if (form != &robot.menu_form.form) front_end.AddForm(*form);
  }
  viewer.show();
  loop.SetIdleHandler([](Duration max_wait) { ProcessQtEvents(max_wait); });
  run.PostStart();
  loop.RunUntil(EventLoop::kNever);

  // The windows go before the forms they show.
  loop.SetIdleHandler({});
  front_end.RemoveForms();
  front_end.on_note = nullptr;
  world.recorder().set_on_record({});
  return 0;
}

}  // namespace zorv::gui
