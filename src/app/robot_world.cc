#include "app/robot_world.h"

#include <utility>

#include "app/operator_actions.h"
#include "app/operator_recording.h"

namespace zorv {

RobotWorld::RobotWorld(sim::Scenario scenario, EventLoop& loop, Settings& settings,
                       FrontEnd& front_end)
    : world_(std::move(scenario), loop, settings.private_room_link_prefix),
      desktop_{loop, world_.window_system(), world_.client_library(), front_end, settings},
      robot_(desktop_) {
  ApplyRobotTable(robot_, world_.scenario().robot);
}

void RobotWorld::PostStart() {
  world_.loop().PostTask(Duration::zero(), [this] {
    robot_.Load();
    if (on_loaded) on_loaded();
    world_.set_operator_handler([this](const sim::ScenarioEvent& event) {
      RecordOperatorAction(world_.recorder(), event);
      if (on_action_begin) on_action_begin();
      const bool delivered = DeliverOperatorAction(robot_, event);
      if (on_action_end) on_action_end();
      if (!delivered) {
        world_.recorder().Note("No such control or menu item: " + event.target);
      }
    });
  });
}

void ApplyRobotTable(Robot& robot, const sim::ScenarioRobot& table) {
  RobotExtras extras;
  extras.fair_queue = table.fair_queue;
  extras.member_cap = table.member_cap;
  extras.self_removal = table.self_removal;
  extras.queue_status = table.queue_status;
  extras.position_feedback = table.position_feedback;
  extras.flood_lines = table.flood_lines;
  extras.flood_seconds = table.flood_seconds;
  extras.flood_cooldown = table.flood_cooldown;
  robot.ApplyExtras(extras);
}

std::optional<sim::Scenario> LoadScenarioOrReport(const std::string& path, std::ostream& err) {
  sim::ScenarioLoadResult loaded = sim::LoadScenarioFile(path);
  if (loaded.error) {
    err << "zorv: bad scenario: " << loaded.error->ToString() << "\n";
    return std::nullopt;
  }
  for (const sim::ScenarioError& warning : loaded.warnings) {
    err << "zorv: warning: " << warning.ToString() << "\n";
  }
  return std::move(*loaded.scenario);
}

bool ScenarioTargetsExist(Robot& robot, const sim::Scenario& scenario, std::ostream& err) {
  const std::optional<sim::ScenarioError> problem = CheckOperatorTargets(robot, scenario);
  if (problem) err << "zorv: bad scenario: " << problem->ToString() << "\n";
  return !problem;
}

}  // namespace zorv
