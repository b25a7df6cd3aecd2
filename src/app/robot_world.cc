#include "app/robot_world.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "app/operator_actions.h"
#include "platform/text.h"

namespace zorv {
namespace {

const char* ActionName(sim::ScenarioEvent::Kind kind) {
  using Kind = sim::ScenarioEvent::Kind;
  switch (kind) {
    case Kind::kClick:
      return "click";
    case Kind::kDblClick:
      return "dblclick";
    case Kind::kPress:
      return "press";
    case Kind::kType:
      return "type";
    case Kind::kMenu:
      return "menu";
    default:
      return "other";
  }
}

// The operator event's keys besides its action and target, in UTF-8.
nlohmann::json OperatorFields(const sim::ScenarioEvent& event) {
  nlohmann::json fields = nlohmann::json::object();
  if (event.item) fields["item"] = Cp1252ToUtf8(*event.item);
  if (event.kind == sim::ScenarioEvent::Kind::kType) {
    fields["text"] = Cp1252ToUtf8(event.text);
    fields["enter"] = event.enter;
  }
  return fields;
}

}  // namespace

RobotWorld::RobotWorld(sim::Scenario scenario, EventLoop& loop, Settings& settings,
                       FrontEnd& front_end)
    : world_(std::move(scenario), loop, settings.private_room_link_prefix),
      desktop_{loop, world_.window_system(), world_.client_library(), front_end, settings},
      robot_(desktop_) {}

void RobotWorld::PostStart() {
  world_.loop().PostTask(Duration::zero(), [this] {
    robot_.Load();
    if (on_loaded) on_loaded();
    world_.set_operator_handler([this](const sim::ScenarioEvent& event) {
      world_.recorder().OperatorAction(ActionName(event.kind), Cp1252ToUtf8(event.target),
                                       OperatorFields(event));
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
