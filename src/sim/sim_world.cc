#include "sim/sim_world.h"

#include <utility>

#include "sim/client_options.h"
#include "sim/world_events.h"

namespace zorv::sim {

Scenario SimWorld::ServicePart(Scenario& scenario) {
  Scenario part;
  part.members = scenario.members;
  part.private_rooms = scenario.private_rooms;
  part.mails = std::move(scenario.mails);
  scenario.mails.clear();
  return part;
}

SimWorld::SimWorld(Scenario scenario, EventLoop& loop, std::string private_room_link_prefix)
    : scenario_(std::move(scenario)),
      loop_(loop),
      recorder_([&loop] { return loop.NowSeconds(); }),
      windows_(loop),
      service_(ServicePart(scenario_), recorder_),
      client_(windows_, windows_, loop, service_,
              ClientOptionsFor(scenario_, private_room_link_prefix)),
      private_room_link_prefix_(std::move(private_room_link_prefix)),
      timeline_(loop, scenario_.events, [this](const ScenarioEvent& event) { RunEvent(event); }) {
  if (scenario_.client) {
    client_.Start();
    client_.SignOn(scenario_.client->screen_name);
    if (scenario_.client->in_room) client_.OpenRoom();
  }
  timeline_.Start();
}

SimWorld::~SimWorld() {
  if (waiting_delivery_ != 0) loop_.CancelTask(waiting_delivery_);
  client_.Quit();
}

void SimWorld::set_operator_handler(OperatorHandler handler) {
  operator_handler_ = std::move(handler);
  DeliverWaitingOperatorEvent();
}

void SimWorld::DeliverWaitingOperatorEvent() {
  waiting_delivery_ = 0;
  if (!operator_handler_ || waiting_operator_events_.empty()) return;
  const ScenarioEvent event = std::move(waiting_operator_events_.front());
  waiting_operator_events_.pop_front();
  if (!waiting_operator_events_.empty()) {
    waiting_delivery_ = loop_.PostTask(Duration::zero(), [this] { DeliverWaitingOperatorEvent(); });
  }
  const OperatorHandler handler = operator_handler_;
  handler(event);
}

void SimWorld::KeepHistory(bool keep) {
  recorder_.set_keep_records(keep);
  service_.set_keep_history(keep);
  client_.set_keep_transcripts(keep);
}

void SimWorld::RunClientEvent(const std::string& action) {
  sim::RunClientEvent(client_, action, SignOnName());
}

std::string SimWorld::SignOnName() const {
  return scenario_.client && !scenario_.client->screen_name.empty()
             ? scenario_.client->screen_name
             : std::string(kDefaultScreenName);
}

void SimWorld::StartSecondClient(const std::string& screen_name) {
  if (second_client_) return;
  second_service_ = std::make_unique<SimService>(Scenario{}, recorder_,
                                                 std::string(kSecondClientRoom));
  second_client_ = std::make_unique<SimClient>(
      windows_, windows_, loop_, *second_service_,
      ClientOptionsFor(scenario_, private_room_link_prefix_));
  second_client_->Start();
  second_client_->SignOn(screen_name);
  second_client_->OpenRoom();
}

void SimWorld::RunEvent(const ScenarioEvent& event) {
  if (RunWorldEvent(service_, client_, event, SignOnName())) return;
  if (event.kind == ScenarioEvent::Kind::kSecondClient) {
    StartSecondClient(event.who);
    return;
  }
  // The operator's actions go to the robot's windows once they are on screen, after those
  // that waited for them.
  if (operator_handler_ && waiting_operator_events_.empty()) {
    const OperatorHandler handler = operator_handler_;
    handler(event);
  } else {
    waiting_operator_events_.push_back(event);
  }
}

}  // namespace zorv::sim
