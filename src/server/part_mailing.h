#pragma once

#include <string_view>

#include "server/delivery_checks.h"
#include "server/mail_composer.h"

namespace zorv {

struct Engine;

// The steps that the list mail-out and the search results share for each part they mail.

// Fills in the compose window's subject and body, sends it, and waits for its outcome
// (the dead-mail box is not looked for: a new mail cannot be dead).
SendWatch SendMailPart(Engine& engine, const ComposedMail& mail, std::string_view subject,
                       std::string_view body);
// After the client refused a part for a full mailbox and its Error window is dealt with:
// closes the compose window and gives the focus back to the chat console.
void CloseRefusedPart(Engine& engine, Hwnd compose_window);
// After the client did not finish sending a part in time: closes its compose window.
void CloseUnsentPart(Engine& engine, Hwnd compose_window);

}  // namespace zorv
