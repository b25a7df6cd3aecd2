#pragma once

#include <string>
#include <string_view>

#include "sim/client/sim_client.h"
#include "sim/scenario.h"
#include "sim/service/sim_service.h"

namespace zorv::sim {

// A client event of the timeline ("close-room", "open-room", "sign-off", "sign-on", "quit",
// "start"); a sign-on uses `screen_name`.
void RunClientEvent(SimClient& client, std::string_view action, const std::string& screen_name);

// A member's or the client's event of the timeline (say, join, leave, mail, client).
// Returns false for the operator's actions, which are not the world's to run.
bool RunWorldEvent(SimService& service, SimClient& client, const ScenarioEvent& event,
                   const std::string& screen_name);

}  // namespace zorv::sim
