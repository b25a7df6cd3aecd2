#pragma once

#include "app/simulation_run.h"

namespace zorv {

// `zorv simulate --client-process`: the robot in real time against the simulated client
// and service in a process of their own (zorv-client, started from beside this program,
// waited for, and ended with the scenario). The event stream is both processes' records
// merged in time order; the state dump is the robot's. A client that dies or stops
// answering leaves the robot running, with notes. Windows only: elsewhere it says so and
// returns 1.
int RunClientProcessSimulation(const SimulationOptions& options);

}  // namespace zorv
