#pragma once

#include "server/tick_flow.h"

namespace zorv {

struct Engine;

// The SEND section: forwards the requested mail at the head of List3. Every wait for the
// client lasts at most its limit: a request whose windows never came is dropped (the
// operator is told). Stop ends the waits for windows to open (the request stays queued,
// and a window that comes afterwards is closed), not the wait for a sent mail's outcome.
TickFlow ServeSendRequest(Engine& engine);

}  // namespace zorv
