#include "server/server_window.h"

#include "forms/placement.h"

namespace zorv {
namespace {

// Data holders lie outside the visible area.
constexpr int kOutside = 5000;

}  // namespace

ServerWindow::ServerWindow(EventLoop& loop)
    : List1(Place<ListBox>(form, "List1", kOutside, 0, 1575, 225)),
      List2(Place<ListBox>(form, "List2", kOutside, 300, 1575, 225, false)),
      List3(Place<ListBox>(form, "List3", kOutside, 600, 1575, 225)),
      List4(Place<ListBox>(form, "List4", 2120, 600, 1575, 225)),
      List5(Place<ListBox>(form, "List5", kOutside, 900, 1575, 225, false)),
      List6(Place<ListBox>(form, "List6", 2115, 1060, 1575, 225)),
      List7(Place<ListBox>(form, "List7", 240, 1060, 1575, 225)),
      List8(Place<ListBox>(form, "List8", kOutside, 1200, 1575, 225, false)),
      List9(Place<ListBox>(form, "List9", kOutside, 1500, 1575, 225, false)),
      List10(Place<ListBox>(form, "List10", kOutside, 1800, 1575, 225, false)),
      List11(Place<ListBox>(form, "List11", kOutside, 2100, 1575, 225, false)),
      List12(Place<ListBox>(form, "List12", kOutside, 2400, 1575, 225, false)),
      List13(Place<ListBox>(form, "List13", 240, 600, 1575, 225)),
      List14(Place<ListBox>(form, "List14", kOutside, 2700, 1575, 225, false)),
      List15(Place<ListBox>(form, "List15", kOutside, 3000, 1575, 225, false)),
      Label2(PlaceLabel(form, "Label2", "", kOutside, 3300, 1500, 225, false)),
      Label3(PlaceLabel(form, "Label3", "Settings", 1720, 1380, 735)),
      Label6(PlaceLabel(form, "Label6", "    People Served", 240, 120, 1575)),
      Label7(PlaceLabel(form, "Label7", "  Waiting on list's", 2160, 120, 1575)),
      Label8(PlaceLabel(form, "Label8", "Click name to ignore", 2160, 840, 1815)),
      Label9(PlaceLabel(form, "Label9", "0 Waiting", kOutside, 3600, 1500)),
      Label10(PlaceLabel(form, "Label10", "0 Completed", kOutside, 3900, 1500)),
      Label11(PlaceLabel(form, "Label11", "0", kOutside, 4200, 500, 225, false)),
      Label14(PlaceLabel(form, "Label14", "1", kOutside, 4500, 500, 225, false)),
      Label15(PlaceLabel(form, "Label15", "Get Mail", 600, 1380, 735)),
      Label16(PlaceLabel(form, "Label16", "0", kOutside, 4800, 1500, 225, false)),
      Label17(PlaceLabel(form, "Label17", "", 0, 0, 15, 300)),
      Label18(PlaceLabel(form, "Label18", "", kOutside, 5100, 500)),
      Label19(PlaceLabel(form, "Label19", "Start", 2880, 1380, 495)),
      Label20(PlaceLabel(form, "Label20", "Label20", kOutside, 5400, 800)),
      Label21(PlaceLabel(form, "Label21", "    Please Wait til Zorv makes your list's", 240, 120,
                         3495, 225, false)),
      Label22(PlaceLabel(form, "Label22", "", kOutside, 5700, 3500)),
      Label23(PlaceLabel(form, "Label23", "Click pup to unignore", 240, 840, 1815)),
      Label25(PlaceLabel(form, "Label25", "", kOutside, 6000, 500)),
      Text1(Place<TextBox>(form, "Text1", kOutside, 6300, 3500, 285)),
      Text2(Place<TextBox>(form, "Text2", kOutside, 6600, 3500, 285)),
      Text3(Place<TextBox>(form, "Text3", kOutside, 6900, 3500, 285)),
      Image3(Place<Picture>(form, "Image3", 0, 0, 3975, 495)),
      Image4(Place<Picture>(form, "Image4", 0, 480, 3975, 1335)),
      Picture1(Place<Picture>(form, "Picture1", 240, 1380, 285, 285)),
      Picture16(Place<Picture>(form, "Picture16", 240, 1380, 285, 285)),
      Picture2(Place<Picture>(form, "Picture2", 1360, 1380, 285, 285)),
      Picture3(Place<Picture>(form, "Picture3", 1360, 1380, 285, 285)),
      Picture4(Place<Picture>(form, "Picture4", 2520, 1380, 285, 285)),
      Picture13(Place<Picture>(form, "Picture13", 2520, 1380, 285, 285)),
      Picture5(Place<Picture>(form, "Picture5", 3360, 1380, 285, 285)),
      Picture19(Place<Picture>(form, "Picture19", 3360, 1380, 285, 285)),
      Picture27(Place<Picture>(form, "Picture27", kOutside, 7200, 285, 285)),
      Timer1(loop),
      Timer2(loop),
      Timer3(loop) {
  form.left = 3405;
  form.top = 1830;
  form.width = 3990;
  form.height = 1830;
  Text2.text = "sent Check your box";
  Text3.text = "\x95\xA7\x95";  // •§•
  Image3.artwork = "banner";
  Image4.artwork = "body";
  for (Picture* normal : {&Picture1, &Picture2, &Picture4, &Picture5}) normal->artwork = "button";
  for (Picture* lit : {&Picture16, &Picture3, &Picture13, &Picture19}) {
    lit->artwork = "button-lit";
  }
  Timer1.set_interval(1);
  Timer2.set_interval(50000);
  Timer3.set_interval(1);
  Timer3.set_enabled(true);
}

}  // namespace zorv
