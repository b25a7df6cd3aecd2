#include "app/robot_world.h"

#include <utility>

#include "app/operator_actions.h"
#include "app/operator_recording.h"
#include "commands/menu_commands.h"

namespace zorv {

RobotWorld::RobotWorld(sim::Scenario scenario, EventLoop& loop, Settings& settings,
                       FrontEnd& front_end)
    : world_(std::move(scenario), loop, settings.private_room_link_prefix),
      desktop_{loop, world_.window_system(), world_.client_library(), front_end, settings},
      robot_(desktop_) {
  const sim::ScenarioRobot& extras = world_.scenario().robot;
  robot_.engine.extras.fair_queue = extras.fair_queue;
  robot_.engine.extras.member_cap = extras.member_cap;
  robot_.engine.extras.self_removal = extras.self_removal;
  robot_.engine.extras.queue_status = extras.queue_status;
  robot_.engine.extras.position_feedback = extras.position_feedback;
  robot_.engine.extras.flood_lines = extras.flood_lines;
  robot_.engine.extras.flood_seconds = extras.flood_seconds;
  robot_.engine.extras.flood_cooldown = extras.flood_cooldown;
  ShowExtras(robot_.engine);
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

std::optional<sim::Scenario> LoadScenarioOrReport(const std::string& path, std::ostream& err) {
  sim::ScenarioLoadResult loaded = sim::LoadScenarioFile(path);
  if (loaded.error) {
    err << "zorv: bad scenario: " << loaded.error->ToString() << "\n";
    return std::nullopt;
  }
  return std::move(*loaded.scenario);
}

}  // namespace zorv
