#pragma once

#include "server/tick_flow.h"

namespace zorv {

struct Engine;

// Timer1: the SEND section, then the find section, then the list section; a section that
// ends the tick skips the ones after it, and none starts once the server has stopped. A
// call made while a tick of the same engine is still at work (from inside one of its waits)
// does nothing, and so does one made while Get Mail rebuilds the mail list.
void ServingTick(Engine& engine);

}  // namespace zorv
