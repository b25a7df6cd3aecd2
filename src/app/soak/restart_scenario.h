#pragma once

#include <cstdint>
#include <vector>

#include "sim/scenario.h"

namespace zorv::soak {

// One seed of the soak with restarts: a busy room on a healthy client, and the moments
// the robot is killed and how long each new robot takes to come up.
struct RestartPlan {
  sim::Scenario scenario;
  struct Kill {
    double at = 0;             // virtual seconds
    double restart_after = 0;  // until the next robot is started
  };
  std::vector<Kill> kills;  // in time order, none overlapping the restart before it
};

// The plan of one seed, `duration` seconds long; the same seed and duration always give
// the same plan.
RestartPlan MakeRestartPlan(std::uint64_t seed, double duration);

// What the operator does after each start of the robot: Get Mail, then Start.
inline constexpr double kGetMailAfterLoad = 1.5;
inline constexpr double kStartAfterLoad = 8;

}  // namespace zorv::soak
