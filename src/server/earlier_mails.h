#pragma once

namespace zorv {

struct Engine;

// Before a new mail is written: every mail window left from earlier is asked to close, and
// the client's answers to mails then up (Error windows, dead-mail boxes, boxes confirming
// a mail was sent) are closed with a note: none is the new mail's. A window that stays is
// still busy sending a mail whose wait ran out; it is waited for, at most the delivery
// wait limit, and its answer closed likewise. Does nothing, and takes no time, when no
// mail window is left.
void SettleEarlierMails(Engine& engine);

}  // namespace zorv
