#pragma once

#include <cstdint>
#include <optional>

#include "client/client_frame.h"
#include "platform/busy_scope.h"
#include "platform/event_loop.h"

namespace zorv {

struct Engine;

// How the robot follows the client it serves through its restarts.
struct ClientFollow {
  // Another client's frame the operator was told of (it is told once a frame).
  ClientFrameId noted_other{};
  // The client came back: its room's transcript is still to be hooked (while the server
  // runs) and the mailbox serving reads from still to be opened (while there is a mail
  // list).
  bool hook_pending = false;
  bool mailbox_pending = false;
  // The window tree's serial at the last look that left nothing to do.
  std::uint64_t settled_at = 0;
  // The next look for another client's frame (a walk of the desktop's windows): at most
  // one a second.
  Duration next_other_look{};
  // Opening the mailbox of a client that came back; posted, so the housekeeping goes on.
  BusyScope resuming{"client resume"};
  TaskId resume_task = 0;
};

// Housekeeping's look at the client (Timer3): tells the operator, once, of another client's
// frame (never taken) and of the bound client going away; takes the next client frame
// once the bound one has gone, then hooks its room and opens the mailbox again as soon as
// the client is signed on, before anything more is served.
void FollowClient(Engine& engine);
// Whether serving waits for the client: it is gone, or came back and its mailbox is not
// open yet. Queued requests stay queued meanwhile.
bool ServingWaitsForClient(Engine& engine);
// Cancels a posted resume (the robot goes away).
void CancelClientResume(Engine& engine);

}  // namespace zorv
