#pragma once

#include "server/tick_flow.h"

namespace zorv {

struct Engine;

// The list section of the serving tick. When Label25 reads "0" it mails the mail list
// file to everybody in List4 at once, in numbered parts when the file is longer than one
// mail carries, tells the room who got which part, moves the recipients to List1 and
// restarts the countdown; when it reads "-1" it only restarts the countdown; otherwise it
// does nothing. Members whose mailbox is full are dropped from List4 and the others get
// the interrupted part again. When the client's windows do not come (or the file cannot
// be read) the waiting members stay queued for the next countdown and the operator is told.
TickFlow ServeListMailing(Engine& engine);
// Label25 from the checked list-timing item ("Send List as Asked" leaves it as it is).
void RestartListCountdown(Engine& engine);

}  // namespace zorv
