#pragma once

#include <cstdint>
#include <filesystem>

#include "app/soak/soak_run.h"

namespace zorv::soak {

// Runs one seed of the soak with restarts in this process, in virtual time: the robot
// journals into `scratch` (made empty first), is killed at the plan's moments and started
// again with --resume on the same directory while the simulated client and service live
// on; then the journal and the mails are checked.
SeedResult RunRestartSeed(std::uint64_t seed, double duration, const std::filesystem::path& scratch);

}  // namespace zorv::soak
