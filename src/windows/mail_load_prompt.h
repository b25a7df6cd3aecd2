#pragma once

#include "forms/form.h"

namespace zorv {

// The mail-load prompt "Form2": the operator clicks it once the client's New Mail box has
// loaded.
class MailLoadPrompt {
 public:
  MailLoadPrompt();
  MailLoadPrompt(const MailLoadPrompt&) = delete;
  MailLoadPrompt& operator=(const MailLoadPrompt&) = delete;

  Form form{"Form2"};

  Panel3D& Panel3D1;  // fills the window; caption "Click when Full mail is load" (covered)
  Label& Label1;      // "    Wait For Mail To          Fully Load Than                   Click me"
};

}  // namespace zorv
