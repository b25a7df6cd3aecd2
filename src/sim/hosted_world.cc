#include "sim/hosted_world.h"

#include <utility>

#include "sim/client_options.h"
#include "sim/sim_world.h"
#include "sim/world_events.h"

namespace zorv::sim {

HostedWorld::HostedWorld(const Scenario& scenario, EventLoop& loop, WindowHost& host,
                         WindowSystem& windows, std::string private_room_link_prefix)
    : scenario_(scenario),
      recorder_([&loop] { return loop.NowSeconds(); }),
      service_(scenario_, recorder_),
      client_(host, windows, loop, service_,
              ClientOptionsFor(scenario_, std::move(private_room_link_prefix))),
      timeline_(loop, scenario_.events, [this](const ScenarioEvent& event) { RunEvent(event); }) {
  if (scenario_.client) {
    client_.Start();
    client_.SignOn(scenario_.client->screen_name);
    if (scenario_.client->in_room) client_.OpenRoom();
  }
  timeline_.Start();
}

HostedWorld::~HostedWorld() { client_.Quit(); }

void HostedWorld::RunEvent(const ScenarioEvent& event) {
  // The operator's actions happen in the robot's process.
  RunWorldEvent(service_, client_, event,
                scenario_.client && !scenario_.client->screen_name.empty()
                    ? scenario_.client->screen_name
                    : std::string(SimWorld::kDefaultScreenName));
}

}  // namespace zorv::sim
