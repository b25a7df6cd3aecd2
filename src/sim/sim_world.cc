#include "sim/sim_world.h"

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
  service_.set_keep_room_lines(keep);
  client_.set_keep_transcripts(keep);
}

void SimWorld::RunClientEvent(const std::string& action) {
  if (action == "close-room") {
    client_.CloseRoom();
  } else if (action == "open-room") {
    client_.OpenRoom();
  } else if (action == "sign-off") {
    client_.SignOff();
  } else if (action == "sign-on") {
    const std::string name = scenario_.client && !scenario_.client->screen_name.empty()
                                 ? scenario_.client->screen_name
                                 : std::string(kDefaultScreenName);
    client_.SignOn(name);
  } else if (action == "quit") {
    client_.Quit();
  } else if (action == "start") {
    client_.Start();
  }
}

void SimWorld::RunEvent(const ScenarioEvent& event) {
  using Kind = ScenarioEvent::Kind;
  switch (event.kind) {
    case Kind::kSay:
      service_.MemberSays(event.who, event.text);
      break;
    case Kind::kJoin:
      service_.MemberJoins(event.who);
      break;
    case Kind::kLeave:
      service_.MemberLeaves(event.who);
      break;
    case Kind::kMail:
      service_.AddMail(event.mail);
      break;
    case Kind::kClient:
      RunClientEvent(event.text);
      break;
    case Kind::kClick:
    case Kind::kDblClick:
    case Kind::kPress:
    case Kind::kType:
    case Kind::kMenu:
      if (operator_handler_) {
        const OperatorHandler handler = operator_handler_;
        handler(event);
      } else {
        waiting_operator_events_.push_back(event);
      }
      break;
  }
}

}  // namespace zorv::sim
