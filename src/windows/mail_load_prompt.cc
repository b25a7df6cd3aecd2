#include "windows/mail_load_prompt.h"

#include "forms/placement.h"

namespace zorv {

MailLoadPrompt::MailLoadPrompt()
    : Panel3D1(PlacePanel(form, "Panel3D1", "Click when Full mail is load", 0, 0, 2220, 1020)),
      Label1(PlaceLabel(form, "Label1",
                        "    Wait For Mail To          Fully Load Than                   Click me",
                        120, 120, 1980)) {
  Label1.height = 780;
  form.width = 2220;
  form.height = 1020;
}

}  // namespace zorv
