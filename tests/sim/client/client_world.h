#pragma once

#include <string>

#include "client_driver.h"
#include "platform/event_loop.h"
#include "platform/settings.h"
#include "sim/sim_world.h"

namespace zorv::sim::testing {

// A virtual-time loop, a world built from a scenario, and a driver for its client.
struct ClientWorld {
  explicit ClientWorld(const Scenario& scenario)
      : world(scenario, loop), driver(world.window_system(), loop) {}

  SimService& service() { return world.service(); }
  SimClient& client() { return world.client(); }
  EventRecorder& recorder() { return world.recorder(); }
  SimWindowSystem& windows() { return world.window_system(); }

  // AOLGetList into a buffer of blanks; "" when nothing was written.
  std::string MemberAt(int position) {
    std::string buffer(256, ' ');
    world.client_library().AOLGetList(position, buffer.data(), buffer.size());
    const auto nul = buffer.find('\0');
    return nul == std::string::npos ? std::string() : buffer.substr(0, nul);
  }

  Settings settings;
  EventLoop loop{ClockKind::kVirtual, settings};
  SimWorld world;
  ClientDriver driver;
};

}  // namespace zorv::sim::testing
