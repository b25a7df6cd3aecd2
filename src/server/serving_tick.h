#pragma once

namespace zorv {

struct Engine;

// Whether a section of the serving tick lets the sections after it run.
enum class TickFlow { kGoOn, kEndTick };

// Timer1: the SEND section, then the find section, then the list section; a section that
// ends the tick skips the ones after it, and none starts once the server has stopped. A
// call made while a tick of the same engine is still at work (from inside one of its waits)
// does nothing.
void ServingTick(Engine& engine);
// The SEND section: forwards the requested mail at the head of List3. Every wait for the
// client lasts at most its limit: a request whose windows never came is dropped (the
// operator is told). Stop ends the waits for windows to open (the request stays queued,
// and a window that comes afterwards is closed), not the wait for a sent mail's outcome.
TickFlow ServeSendRequest(Engine& engine);

}  // namespace zorv
