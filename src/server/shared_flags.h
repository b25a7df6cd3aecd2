#pragma once

namespace zorv {

// Program-wide flags that several of the engine's windows share.
struct SharedFlags {
  bool ChatWindowOpen = false;  // the chat console is open
  bool MailLoaded = false;      // the operator confirmed that the mailbox has loaded
};

}  // namespace zorv
