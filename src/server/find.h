#pragma once

#include "server/tick_flow.h"

namespace zorv {

struct Engine;

// The find section of the serving tick: answers the head of List5 (name + ";" + term).
// Every entry of the mail list whose upper-cased text is like "*" + term + "*" goes into
// the results file zorv1.tmp, which is mailed to the member in lower case, in numbered
// parts when it is longer than one mail carries; no match is told in the room. A search
// whose client windows never came is dropped (the operator is told); one interrupted by
// Stop stays queued. Ends the tick when nothing was found or a mailbox was full.
TickFlow ServeFindRequest(Engine& engine);

}  // namespace zorv
