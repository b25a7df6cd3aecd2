#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sim/scenario.h"

namespace zorv::soak {

struct SoakOptions {
  std::uint64_t seeds = 100;
  std::uint64_t first = 1;
  double duration = 3600;  // virtual seconds per seed
  int jobs = 0;            // child processes; 0: one per core
  std::optional<std::string> keep;  // where failing seeds' scenarios are written
  bool worker = false;     // a child: runs its seeds and reports each on stdout
  bool restarts = false;   // kills the robot and starts it again with --resume (RunRestartSeed)
  std::string self;        // this program, for the children
};

// What one seed's run found.
struct SeedResult {
  std::uint64_t seed = 0;
  std::vector<std::string> violations;
  bool liveness_checked = false;
};

// A seed's scenario as its file reads it back (so that a replay is the very run), its
// scratch folder made empty first; nothing, the reason added to `result`, when it does not
// load.
std::optional<sim::Scenario> PrepareSeed(const sim::Scenario& scenario,
                                         const std::filesystem::path& scratch, SeedResult& result);

// Runs one seed's scenario in this process, in virtual time, its working files in
// `scratch` (made empty first).
SeedResult RunSeed(std::uint64_t seed, double duration, const std::filesystem::path& scratch);

// `zorv soak`: runs the seeds, prints a progress line on a terminal and, for each failing
// seed, what broke, its scenario and the command that replays it. Returns 0 when every
// seed passed, 1 otherwise, and 2 (having said why) when the --keep folder cannot be made
// or written to.
int RunSoak(const SoakOptions& options);

}  // namespace zorv::soak
