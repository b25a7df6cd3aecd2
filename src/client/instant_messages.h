#pragma once

#include <string_view>

#include "client/desktop.h"

namespace zorv {

// The client's "Send Instant Message" window: the open one, or a new one from the
// Members menu. Waits for it at most the window wait limit; 0 (and a note to the
// operator) when it never came.
Hwnd OpenInstantMessageWindow(Desktop& desk);
// Sends `text` to `recipient`. When the client answers that the recipient cannot receive
// instant messages or is not signed on, the answer is dismissed, the window closed, and
// the room is told: decoration + " " + recipient in lower case + " ims-off but " (or
// " ghosting but ") + text. Such an answer that names another member came too late for
// that member's message: it is dismissed and says nothing about this one.
void SendInstantMessage(Desktop& desk, std::string_view recipient, std::string_view text,
                        std::string_view decoration);
// Sends " Zorv Server" to "$im_on" or "$im_off", which switches the robot's own instant
// messages, and closes the client's acknowledgement unread.
void SwitchInstantMessages(Desktop& desk, std::string_view pseudo_recipient);

}  // namespace zorv
