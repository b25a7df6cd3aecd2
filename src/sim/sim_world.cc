#include "sim/sim_world.h"
#include "sim/world_events.h"


#include <utility>

namespace zorv::sim {

ClientOptions SimWorld::OptionsFor(const Scenario& scenario, std::string prefix) {
  ClientOptions options;
  options.seed = static_cast<std::uint64_t>(scenario.seed);
  options.private_room_link_prefix = std::move(prefix);
  if (scenario.client) {
    options.generation = scenario.client->generation;
    options.latency_min = scenario.client->latency_min;
    options.latency_max = scenario.client->latency_max;
    options.spike_chance = scenario.client->spike_chance;
    options.spike_latency = scenario.client->spike_latency;
    options.never_opens = scenario.client->never_opens;
  }
  return options;
}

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
              OptionsFor(scenario_, std::move(private_room_link_prefix))) {
  if (scenario_.client) {
    client_.Start();
    client_.SignOn(scenario_.client->screen_name);
    if (scenario_.client->in_room) client_.OpenRoom();
  }
  timeline_tasks_.reserve(scenario_.events.size());
  for (std::size_t i = 0; i < scenario_.events.size(); ++i) {
    timeline_tasks_.push_back(loop_.PostTaskAt(Seconds(scenario_.events[i].at),
                                               [this, i] { RunEvent(scenario_.events[i]); }));
  }
}

SimWorld::~SimWorld() {
  for (TaskId id : timeline_tasks_) loop_.CancelTask(id);
  client_.Quit();
}

void SimWorld::set_operator_handler(OperatorHandler handler) {
  operator_handler_ = std::move(handler);
  while (operator_handler_ && !waiting_operator_events_.empty()) {
    const ScenarioEvent event = std::move(waiting_operator_events_.front());
    waiting_operator_events_.pop_front();
    operator_handler_(event);
  }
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

void SimWorld::RunEvent(const ScenarioEvent& event) {
  if (RunWorldEvent(service_, client_, event, SignOnName())) return;
  // The operator's actions go to the robot's windows once they are on screen.
  if (operator_handler_) {
    const OperatorHandler handler = operator_handler_;
    handler(event);
  } else {
    waiting_operator_events_.push_back(event);
  }
}

}  // namespace zorv::sim
