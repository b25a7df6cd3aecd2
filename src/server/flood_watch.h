#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/event_loop.h"

namespace zorv {

struct Engine;

// Flood ignore: who asked the robot what lately, and who is on the ban list (List7) for a
// cool-down. Times are the event loop's, never the wall clock's.
struct FloodWatch {
  struct Ignored {
    std::string name;  // the entry the robot put on List7
    TimePoint until{};
  };
  // Upper-case member name -> times of that member's requests still inside the window.
  std::map<std::string, std::deque<TimePoint>> recent;
  std::vector<Ignored> ignored;
  // The posted look that lets the next member back in; 0 when none is posted.
  TaskId expiry = 0;
};

// Counts one request of `speaker` (a line addressed to the robot). One past the limit puts
// the speaker on List7 for the cool-down, tells them so and returns true: the request is
// dropped with the rest. False, and nothing counted, while flood ignore is off.
bool FloodTrips(Engine& engine, const std::string& speaker);

// Takes the members whose cool-down is over off List7 (one entry each: a ban the operator
// gave besides stays), and posts the look for the next one.
void ExpireFloodIgnores(Engine& engine);

// Lets every flood-ignored member back in at once and forgets the counts: at Stop, and when
// flood ignore is switched off.
void EndFloodIgnores(Engine& engine);

// Withdraws the posted look; the robot calls it as it goes away.
void CancelFloodExpiry(Engine& engine);

}  // namespace zorv
