#pragma once

#include <string>

#include "sim/client/sim_client.h"
#include "sim/scenario.h"

namespace zorv::sim {

// The chat client's options of a scenario: its seed, its [client] table and the private
// rooms' link prefix. Both the client of the robot's own process and the one hosted in a
// process of its own are built from this, so that a scenario plays the same either way.
ClientOptions ClientOptionsFor(const Scenario& scenario, std::string private_room_link_prefix);

}  // namespace zorv::sim
