#pragma once

namespace zorv {

struct Engine;

// Before a new mail is written: every mail window left from earlier is asked to close.
// One that stays is still busy sending a mail whose wait ran out; its answer (an Error
// window, a dead-mail box, the box confirming it was sent) would be taken for the new
// mail's, so it is waited for, at most the delivery wait limit, and the answer closed with
// a note. Does nothing, and takes no time, when no such window is left.
void SettleEarlierMails(Engine& engine);

}  // namespace zorv
