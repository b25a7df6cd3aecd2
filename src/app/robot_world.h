#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "client/desktop.h"
#include "forms/front_end.h"
#include "platform/event_loop.h"
#include "platform/settings.h"
#include "robot/robot.h"
#include "sim/scenario.h"
#include "sim/sim_world.h"

namespace zorv {

// The robot on the scenario's simulated world, on one loop: its platform is the world's
// window system and client library, the given front end and the settings.
class RobotWorld {
 public:
  RobotWorld(sim::Scenario scenario, EventLoop& loop, Settings& settings, FrontEnd& front_end);
  RobotWorld(const RobotWorld&) = delete;
  RobotWorld& operator=(const RobotWorld&) = delete;

  sim::SimWorld& world() { return world_; }
  Robot& robot() { return robot_; }

  // Posts the program's start: the main window's load step. Once it has finished, the
  // scenario's operator actions are recorded and delivered to the robot's windows in order
  // (those scripted earlier are held until then); an action on a control or menu item that
  // does not exist is recorded as a note.
  void PostStart();

  // Told once the load step has finished, and around each scripted operator action (a
  // front end that must not wait for a person meanwhile). Optional.
  std::function<void()> on_loaded;
  std::function<void()> on_action_begin;
  std::function<void()> on_action_end;

 private:
  sim::SimWorld world_;
  Desktop desktop_;
  Robot robot_;
};

// Switches the robot's extras as a [robot] table says and checks them in the Extras menu.
void ApplyRobotTable(Robot& robot, const sim::ScenarioRobot& table);

// Loads a scenario file; for a bad one prints "zorv: bad scenario: FILE:LINE: KEY: ..."
// to `err` and returns nothing. Warnings are printed as "zorv: warning: ...".
std::optional<sim::Scenario> LoadScenarioOrReport(const std::string& path, std::ostream& err);

// Whether every scripted operator action of the scenario aims at a control or menu item
// the robot has (CheckOperatorTargets); otherwise prints "zorv: bad scenario: ..." to `err`.
// Done once the robot is built, before the run starts.
bool ScenarioTargetsExist(Robot& robot, const sim::Scenario& scenario, std::ostream& err);

}  // namespace zorv
