#pragma once

#include <cstdint>
#include <string>

#include "sim/scenario.h"

namespace zorv::soak {

// One seed's random scenario and what the checks need to know of its plan.
struct SoakPlan {
  sim::Scenario scenario;
  // The robot's working files cannot be written (the run's data directory is one where no
  // file can be made).
  bool data_dir_unwritable = false;
  // What the run's data directory holds before the run, where one of the robot's working
  // files will go.
  enum class HostileFile {
    kNone,
    kSearchFileIsDirectory,  // "zorv1.tmp" is a directory: no search results can be written
    kListFileIsDirectory,    // "zorv.tmp" is a directory: no mail list can be written
    kListFileIsFifo,         // "zorv.tmp" is a FIFO nobody writes to
    kListFileLinksToFull,    // "zorv.tmp" is a link to /dev/full
  };
  HostileFile hostile_file = HostileFile::kNone;
  // From here on no fault happens: the client is up, signed on and in the room, the
  // operator leaves the robot alone.
  double healed_at = 0;
  // A member who says nothing before `probe_at`, then asks for mail `probe_mail`; the
  // robot, when it heard the request and was serving, must have forwarded it (or been
  // refused by the service) within `liveness_bound` seconds.
  std::string probe;
  double probe_at = 0;
  int probe_mail = 0;
  double liveness_bound = 0;
  // Whether a fault lasts the whole run (a window kind that never opens), so that serving
  // is not expected to recover.
  bool lasting_fault = false;
};

// The scenario of one seed, `duration` seconds long. The same seed and duration always
// give the same scenario.
SoakPlan MakeSoakPlan(std::uint64_t seed, double duration);

}  // namespace zorv::soak
