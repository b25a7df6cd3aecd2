#pragma once

#include "client/desktop.h"
#include "server/shared_flags.h"
#include "windows/mail_load_prompt.h"

namespace zorv {

// What the mail-load prompt works with: its own window, the shared flags (MailLoaded)
// and the desktop.
struct MailLoadPromptContext {
  MailLoadPrompt& form2;
  SharedFlags& flags;
  Desktop& desk;
};

// Wires the prompt: a click on its label or panel sets MailLoaded and hides it.
void WireMailLoadPrompt(MailLoadPromptContext& ctx);
// Shows the prompt centred (once) and keeps it on top.
void ShowMailLoadPrompt(MailLoadPromptContext& ctx);

}  // namespace zorv
