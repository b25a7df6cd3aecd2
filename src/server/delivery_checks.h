#pragma once

#include <string>
#include <string_view>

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

// Looks for the client's message boxes. When one says the mail is no longer there (the
// dead-mail box): presses its OK (closing the box as asked), closes the forward window and
// the mail window the dead mail left open, and says in the room Text3 + " " + name in
// lower case + spacing + "•" + Label2 + "• is dead mail!". Returns whether it found a
// dead mail; any other box is left alone.
bool CheckDeadMail(Engine& engine, std::string_view name, const DeadMailCheck& check);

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
};

// Waits, at most the delivery wait limit, until `sent` (the forward or compose window
// whose Send was clicked) has gone or the client's Error window is up (or, when
// watched, the dead-mail box is up). A window gone with the client (quit or signed off)
// is no delivery. Stop does not end the wait: the outcome of a mail sent is handled
// before serving ends.
// `session` is the client when Send was clicked: a client that quit and started again, or
// signed off and on again, meanwhile took nothing.
SendWatch WaitForSendOutcome(Engine& engine, Hwnd sent, const ClientSession& session,
                             WatchDeadMail watch_dead_mail);

// The client's dead-mail box is up.
bool DeadMailBoxIsUp(Desktop& desk);

// The blocked name in the text of the client's Error window that is up, read without its
// trailing blanks (BlockedNameFromError).
std::string BlockedName(Desktop& desk);
// Presses the Error window's OK, looking again each time, as long as the frame has an
// Error window; at most the window wait limit (the operator is told when it stays), also
// after Stop. Returns whether it has gone.
bool DismissErrorWindow(Engine& engine);

enum class DeliveryOutcome {
  kDelivered,    // the forward went out (or there was none to wait for)
  kMailboxFull,  // the requester's mailbox is full; the tick ends
  kDeadMail,     // the mail is no longer available; the tick ends
  kGaveUp,       // no outcome within the limit; the tick ends
  kStopped,      // the program ended while waiting; the tick ends
  kClientGone,   // the client quit or signed off before it took the mail; the tick ends
};

// The delivery check of the forward window `sent` (none when no mail was forwarded):
// waits for the outcome and handles a full mailbox (the
// Error window dismissed, the forward window closed, the room told, the request dropped
// when it was not served) and a dead mail whose box came late (as CheckDeadMail does).
// Queue removals happen only while the run of `mark` goes on.
DeliveryOutcome WaitForDelivery(Engine& engine, std::string_view name, Served served,
                                Hwnd sent, const ClientSession& session, RunMark mark);

}  // namespace zorv
