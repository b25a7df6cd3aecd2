#pragma once

#include "forms/form.h"

namespace zorv {

// Program-wide flags that several of the robot's windows share.
struct SharedFlags {
  bool ChatWindowOpen = false;  // the chat console is open
  bool MailLoaded = false;      // the operator confirmed that the mailbox has loaded
  Form* chat_window = nullptr;  // the chat console, which gets the focus back after a line
};

}  // namespace zorv
