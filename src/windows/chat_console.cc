#include "windows/chat_console.h"

#include "forms/placement.h"

namespace zorv {

ChatConsole::ChatConsole()
    : Panel3D1(PlacePanel(form, "Panel3D1", "", 0, 0, 6255, 3270)),
      Text1(Place<TextBox>(form, "Text1", 120, 120, 6015, 2535)),
      Panel3D2(PlacePanel(form, "Panel3D2", "", 0, 2760, 6255, 510)),
      Text2(Place<TextBox>(form, "Text2", 120, 2850, 5055, 285)),
      Panel3D3(PlacePanel(form, "Panel3D3", "Exit", 5280, 2850, 855, 285)) {
  form.width = 6255;
  form.height = 3270;
}

}  // namespace zorv
