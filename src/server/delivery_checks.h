#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/desktop.h"
#include "client/window_locator.h"
#include "platform/event_loop.h"
#include "server/queue_edits.h"

namespace zorv {

struct Engine;

// Whether the request being served has been forwarded in this tick.
enum class Served { kNo, kYes };
enum class CloseBox { kNo, kYes };

// How one look for the client's dead-mail answer is made.
struct DeadMailCheck {
  double pause_before_read = 0;  // seconds, after the box is found and before its text is read
  double pause_before_ok = 0.4;  // seconds, before OK is pressed
  std::string_view spacing;      // blanks between the name and "•" + index in the room line
  CloseBox close_box = CloseBox::kYes;
};

// The robot may be busy elsewhere when the client takes the mail (a room notice running
// inside the click's pause), and find the client gone by the time it looks, the window and
// the box confirming the mail with it. So the window sent is watched from the click on, a
// look every tenth of a second, until its outcome is known.
struct TakenWatch {
  bool seen = false;         // the window was seen gone, or the mail confirmed
  bool with_client = false;  // the window went with the client of the click
  bool ended = false;        // the outcome is known: no more looks
};
// The client's screen when Send was clicked on a mail: the window sent, the client, and
// the answers to earlier mails still up then (Error windows, message boxes), which are
// never this mail's outcome; and the watch on the window sent.
struct SendClick {
  Hwnd window = kNoWindow;
  ClientSession session;
  std::vector<Hwnd> earlier_answers;
  std::shared_ptr<TakenWatch> taken_watch;
  bool IsEarlier(Hwnd answer) const;
};
// Taken just before Send is clicked on `window` (0: nothing is sent).
SendClick BeforeSendClick(Desktop& desk, Hwnd window);

// Looks for the client's message boxes. When one that came after `click` says the mail is
// no longer there (the dead-mail box): presses its OK (closing the box as asked), closes
// the forward window and the mail window the dead mail left open, and says in the room
// Text3 + " " + name in lower case + spacing + "•" + Label2 + "• is dead mail!". Returns
// whether it found a dead mail; any other box is left alone.
bool CheckDeadMail(Engine& engine, std::string_view name, const DeadMailCheck& check,
                   const SendClick& click);

// The end of a sent mail, as the client shows it.
enum class SendOutcome {
  kWindowGone,   // the window sent has gone: the client took the mail
  kClientGone,   // the window went with the client itself (quit or signed off): no delivery
  kErrorWindow,  // the client's Error window is up: a mailbox is full
  kDeadMailBox,  // the dead-mail box is up (only looked for when asked)
  kGaveUp,       // the delivery wait limit ran out
  kStopped,      // the program ended
};
enum class WatchDeadMail { kNo, kYes };

struct SendWatch {
  SendOutcome outcome = SendOutcome::kGaveUp;
  Hwnd window = kNoWindow;  // the window sent
  Hwnd answer = kNoWindow;  // its Error window or dead-mail box
};

// Waits, at most the delivery wait limit, until the window of `click` (the forward or
// compose window whose Send was clicked) has gone or an Error window is up (or, when
// watched, a dead-mail box), one that came after the click. A window gone with the client
// (quit or signed off since the click) is no delivery, unless the click's watch saw it go
// (or the mail confirmed) while the client was still there. A window that stays after the
// client took the mail (its option "Close mail after it has been sent" is not set) is
// closed: the box confirming the mail was sent is pressed, and once the wait has run out a
// window that is not busy sending any more closes when asked. Stop does not end the wait:
// the outcome of a mail sent is handled before serving ends.
SendWatch WaitForSendOutcome(Engine& engine, const SendClick& click, WatchDeadMail watch_dead_mail);

// The blocked name in the text of the client's Error window `error`, read without its
// trailing blanks (BlockedNameFromError).
std::string BlockedName(Desktop& desk, Hwnd error);
// Presses the OK of the Error window `error`, looking again each time, as long as it is
// up; at most the window wait limit, also after Stop. When it stays, the operator is told
// and it is closed, so that it is never taken for a later mail's. Returns whether OK
// closed it.
bool DismissErrorWindow(Engine& engine, Hwnd error);

enum class DeliveryOutcome {
  kDelivered,    // the forward went out (or there was none to wait for)
  kMailboxFull,  // the requester's mailbox is full; the tick ends
  kDeadMail,     // the mail is no longer available; the tick ends
  kGaveUp,       // no outcome within the limit; the tick ends
  kStopped,      // the program ended while waiting; the tick ends
  kClientGone,   // the client quit or signed off before it took the mail; the tick ends
};

// The delivery check of the forward window of `click` (none when no mail was forwarded):
// waits for the outcome and handles a full mailbox (the
// Error window dismissed, the forward window closed, the room told, the request dropped
// when it was not served) and a dead mail whose box came late (as CheckDeadMail does).
// Queue removals happen only while the run of `mark` goes on.
DeliveryOutcome WaitForDelivery(Engine& engine, std::string_view name, Served served,
                                const SendClick& click, RunMark mark);

}  // namespace zorv
