#pragma once

#include <string>

#include "sim/scenario.h"

namespace zorv::soak {

// A scenario as a scenario file (TOML, UTF-8) that loads back to the same scenario: what
// the soak writes for a failing seed, so that `zorv simulate` replays it.
std::string ScenarioToToml(const sim::Scenario& scenario);

}  // namespace zorv::soak
