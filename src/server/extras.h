#pragma once

#include <string>
#include <vector>

#include "forms/list_box.h"

namespace zorv {

// Extras beyond the robot's own behaviour, all off by default: with every one of them off
// the robot queues, serves and says exactly what it always has.
struct RobotExtras {
  // The SEND queue is served round-robin across members, in arrival order within each.
  bool fair_queue = false;
  // At most this many queued SENDs per member; a request past it is not queued (0: no cap).
  int member_cap = 0;
  // "!name remove" drops all of the speaker's queued requests, "!name remove 3" one SEND.
  bool self_removal = false;
  // "!name queue" answers with the SEND queue's length and the speaker's places in it.
  bool queue_status = false;
  // A SEND or find let into its queue is told its place there.
  bool position_feedback = false;
  // More than flood_lines requests of one member within flood_seconds put that member on
  // the ban list for flood_cooldown seconds (flood_lines or flood_cooldown 0: off).
  int flood_lines = 0;
  int flood_seconds = 10;
  int flood_cooldown = 300;

  bool flood_ignore_on() const { return flood_lines > 0 && flood_seconds > 0 && flood_cooldown > 0; }
  bool any() const {
    return fair_queue || member_cap > 0 || self_removal || queue_status || position_feedback ||
           flood_ignore_on();
  }
};

// The cap the "Member Cap" menu item switches on.
inline constexpr int kMenuMemberCap = 3;
// What the "Flood Ignore" menu item switches on.
inline constexpr int kMenuFloodLines = 6;
inline constexpr int kMenuFloodSeconds = 10;
inline constexpr int kMenuFloodCooldown = 300;

// Whose turn it is under the fair queue: the members in the order they were last served
// (upper case, the longest-waiting first). A member never served goes before them all.
struct FairTurns {
  std::vector<std::string> served;  // most recently served last

  void Served(const std::string& name);
};

// Which entry of the SEND queue is served next: the head, or under the fair queue the
// earliest entry of the member whose turn it is. -1 for an empty queue.
int NextSendIndex(const ListBox& queue, const RobotExtras& extras, const FairTurns& turns);

// How many SENDs of `member` (compared without regard to case) the queue holds.
int QueuedSendsOf(const ListBox& queue, const std::string& member);

}  // namespace zorv
