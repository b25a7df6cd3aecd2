#include "sim/hosted_world.h"

#include <utility>

#include "sim/sim_world.h"

namespace zorv::sim {
namespace {

ClientOptions OptionsFor(const Scenario& scenario, std::string prefix) {
  ClientOptions options;
  options.seed = static_cast<std::uint64_t>(scenario.seed);
  options.private_room_link_prefix = std::move(prefix);
  if (scenario.client) {
    options.generation = scenario.client->generation;
    options.latency_min = scenario.client->latency_min;
    options.latency_max = scenario.client->latency_max;
  }
  return options;
}

}  // namespace

HostedWorld::HostedWorld(const Scenario& scenario, EventLoop& loop, WindowHost& host,
                         WindowSystem& windows, std::string private_room_link_prefix)
    : scenario_(scenario),
      recorder_([&loop] { return loop.NowSeconds(); }),
      service_(scenario_, recorder_),
      client_(host, windows, loop, service_,
              OptionsFor(scenario_, std::move(private_room_link_prefix))) {
  if (scenario_.client) {
    client_.Start();
    client_.SignOn(scenario_.client->screen_name);
    if (scenario_.client->in_room) client_.OpenRoom();
  }
  for (const ScenarioEvent& event : scenario_.events) {
    loop.PostTaskAt(Seconds(event.at), [this, alive = std::weak_ptr<int>(alive_), event] {
      if (!alive.expired()) RunEvent(event);
    });
  }
}

HostedWorld::~HostedWorld() { client_.Quit(); }

void HostedWorld::RunEvent(const ScenarioEvent& event) {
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
      if (event.text == "close-room") client_.CloseRoom();
      if (event.text == "open-room") client_.OpenRoom();
      if (event.text == "sign-off") client_.SignOff();
      if (event.text == "sign-on") {
        client_.SignOn(scenario_.client && !scenario_.client->screen_name.empty()
                           ? scenario_.client->screen_name
                           : std::string(SimWorld::kDefaultScreenName));
      }
      if (event.text == "quit") client_.Quit();
      if (event.text == "start") client_.Start();
      break;
    default:  // the operator's actions happen in the robot's process
      break;
  }
}

}  // namespace zorv::sim
