#pragma once

#include "client/desktop.h"
#include "platform/window_types.h"

namespace zorv {

// The client's About box, whose opening and closing frees a client stuck in a wait.

// Runs the client's first menu item about itself; false when it has none.
bool OpenAboutBox(Desktop& desk);
// The client's first modal window (the About box once asked for), or 0.
Hwnd FindClientModal(Desktop& desk);

}  // namespace zorv
