#pragma once

#include <string>

#include "platform/event_loop.h"
#include "platform/window_host.h"
#include "platform/window_system.h"
#include "sim/client/sim_client.h"
#include "sim/event_recorder.h"
#include "sim/scenario.h"
#include "sim/service/sim_service.h"
#include "sim/timeline_cursor.h"

namespace zorv::sim {

// The client's half of a scenario on any window system: the recorder, the service and the
// chat client (started, signed on and in the room as the scenario says) on the given
// host, and the timeline of members' and client events. Operator actions are left out:
// the robot, in a process of its own, plays those. What the client host of
// `--client-process` runs.
class HostedWorld {
 public:
  HostedWorld(const Scenario& scenario, EventLoop& loop, WindowHost& host, WindowSystem& windows,
              std::string private_room_link_prefix = "aol://2719:2-2-");
  HostedWorld(const HostedWorld&) = delete;
  HostedWorld& operator=(const HostedWorld&) = delete;
  ~HostedWorld();

  EventRecorder& recorder() { return recorder_; }
  SimService& service() { return service_; }
  SimClient& client() { return client_; }

 private:
  void RunEvent(const ScenarioEvent& event);

  Scenario scenario_;
  EventRecorder recorder_;
  SimService service_;
  SimClient client_;
  TimelineCursor timeline_;
};

}  // namespace zorv::sim
