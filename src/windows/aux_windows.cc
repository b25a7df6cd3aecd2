#include <string>

#include "forms/placement.h"
#include "windows/chat_console.h"
#include "windows/customize_window.h"
#include "windows/mail_load_prompt.h"
#include "windows/room_buster_window.h"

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

RoomBusterWindow::RoomBusterWindow(EventLoop& loop)
    : Panel3D1(PlacePanel(form, "Panel3D1", "", 0, 0, 1740, 1230)),
      Image1(Place<Picture>(form, "Image1", 0, 0, 1740, 1230)),
      Text1(Place<TextBox>(form, "Text1", 120, 120, 1500, 285)),
      Label1(PlaceLabel(form, "Label1", "Start", 480, 480, 600)),
      Picture2(Place<Picture>(form, "Picture2", 120, 480, 285, 285)),
      Picture1(Place<Picture>(form, "Picture1", 120, 480, 285, 285)),
      Label2(PlaceLabel(form, "Label2", "Exit", 1320, 480, 400)),
      Picture4(Place<Picture>(form, "Picture4", 960, 480, 285, 285)),
      Picture3(Place<Picture>(form, "Picture3", 960, 480, 285, 285)),
      Label3(PlaceLabel(form, "Label3", "Attempts", 120, 840, 800)),
      Label4(PlaceLabel(form, "Label4", "0", 960, 840, 600)),
      Timer1(loop) {
  form.width = 1740;
  form.height = 1230;
  Image1.artwork = "body";
  Picture2.artwork = "button";
  Picture4.artwork = "button";
  Picture1.artwork = "button-lit";
  Picture3.artwork = "button-lit";
  Picture1.visible = false;
  Picture3.visible = false;
  Timer1.set_interval(1);
}

CustomizeWindow::CustomizeWindow()
    : Image1(Place<Picture>(form, "Image1", 0, 0, 3000, 375)),
      Image2(Place<Picture>(form, "Image2", 0, 375, 3000, 2025)),
      Label1(PlaceLabel(form, "Label1", "   Customize Ormvale server", 120, 60, 2400)),
      Label11(PlaceLabel(form, "Label11", "X", 2760, 60, 200)),
      Text1(Place<TextBox>(form, "Text1", 120, 480, 2760, 855)),
      Label3(PlaceLabel(form, "Label3", "      Your acsii", 120, 1440, 1335)),
      Text3(Place<TextBox>(form, "Text3", 1500, 1440, 1380, 285)),
      Label4(PlaceLabel(form, "Label4", " \x8B\x9B", 120, 1800, 400)),
      Label5(PlaceLabel(form, "Label5", " \x8B\x8B", 600, 1800, 400)),
      Label6(PlaceLabel(form, "Label6", "  \x95", 1080, 1800, 400)),
      Label7(PlaceLabel(form, "Label7", " \xA7", 1560, 1800, 400)),
      Label8(PlaceLabel(form, "Label8", " \xAE", 2040, 1800, 400)),
      Label9(PlaceLabel(form, "Label9", " \xD7", 2520, 1800, 400)),
      Label10(PlaceLabel(form, "Label10", " After mail sent", 120, 2100, 1335)),
      Text2(Place<TextBox>(form, "Text2", 1500, 2100, 1380, 285)) {
  form.width = 3000;
  form.height = 2400;
  Image1.artwork = "banner";
  Image2.artwork = "body";
  Text3.text = "\x95\xA7\x95";  // •§•
  Text2.text = "Has been Sent";
}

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
