#pragma once

#include <string>

#include "client_driver.h"

namespace zorv::sim::testing {

// The steps of working the client's mail windows, as the robot takes them.

// Opens a mailbox through the Mail menu and waits for its window.
Hwnd OpenMailbox(ClientDriver& d, MailBox box, int generation);
// Selects the mail at `index` of an open mailbox, opens it and waits for its window
// (the parent of "Forward").
Hwnd OpenMail(ClientDriver& d, Hwnd mailbox, MailBox box, int index);
// Presses Forward in the open mail and waits for the forward window.
Hwnd PressForward(ClientDriver& d, Hwnd mail_window);
// The body of a forward (`compose` false) or compose window.
Hwnd BodyOf(ClientDriver& d, Hwnd editor, int generation, bool compose);
// Fills an editor's To, Subject and body and presses Send.
void FillAndSend(ClientDriver& d, Hwnd editor, int generation, bool compose, const std::string& to,
                 const std::string& subject, const std::string& body);
// Opens a mailbox, opens mail `index`, forwards it to `to` with the mail window's caption
// as subject; returns the forward window.
Hwnd ForwardMail(ClientDriver& d, MailBox box, int index, const std::string& to, int generation);
// Opens "Mail Preferences" through the preferences window and sets both options.
void SetMailPreferences(ClientDriver& d, int generation, bool confirm, bool close);
// The message of the frontmost "America Online" box ("" for none).
std::string MessageBoxText(ClientDriver& d);

}  // namespace zorv::sim::testing
