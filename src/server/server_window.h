#pragma once

#include <string>

#include "forms/form.h"
#include "forms/list_box.h"
#include "platform/event_loop.h"
#include "platform/timer.h"
#include "platform/window_system.h"

namespace zorv {

// The main window "Server" and the server state it holds: queues and logs as list boxes,
// counters and flags as label captions, the operator's texts, the picture buttons, the
// three timers and the chat hook. Control names are the window's designer names.
class ServerWindow {
 public:
  explicit ServerWindow(EventLoop& loop);
  ServerWindow(const ServerWindow&) = delete;
  ServerWindow& operator=(const ServerWindow&) = delete;

  Form form{"Server"};

  ListBox& List1;   // completed log
  ListBox& List2;   // mail list, hidden: "(" + index + ") " + subject
  ListBox& List3;   // SEND queue: name + " - SEND " + argument
  ListBox& List4;   // list queue: names (visible, "  Waiting on list's")
  ListBox& List5;   // find queue: name + ";" + term
  ListBox& List6;   // room members, the pick list for banning (visible)
  ListBox& List7;   // ban list (visible)
  ListBox& List8;   // list-recipients record of this run
  ListBox& List9;   // no data
  ListBox& List10;  // no data
  ListBox& List11;  // no data
  ListBox& List12;  // no data
  ListBox& List13;  // request log (visible, "    People Served")
  ListBox& List14;  // no data
  ListBox& List15;  // requester log

  Label& Label2;   // hidden: argument of the SEND request being served
  Label& Label3;   // "Settings" caption
  Label& Label6;   // heading "    People Served"; a drag area
  Label& Label7;   // heading "  Waiting on list's"; a drag area
  Label& Label8;   // hint and button above the member list
  Label& Label9;   // SEND queue display: count + " Waiting"
  Label& Label10;  // completed display: count + " Completed"
  Label& Label11;  // hidden: "1" while started, "0" stopped (tested by Start)
  Label& Label14;  // hidden: "0" while started, "1" stopped (read by Exit)
  Label& Label15;  // "Get Mail" caption
  Label& Label16;  // hidden: list queue display: count + " Waiting For List"
  Label& Label17;  // drag strip in the top-left corner
  Label& Label18;  // outside the visible area; a drag area
  Label& Label19;  // Start button caption: "Start" or "Stop"
  Label& Label20;  // pause indicator: "Pause" or "  Un"
  Label& Label21;  // wait banner shown while the mail list is built
  Label& Label22;  // outside the visible area: mail list progress text
  Label& Label23;  // "Click pup to unignore"; a drag area
  Label& Label25;  // list countdown in notice ticks: "0" = mail now, "-1" = restart

  TextBox& Text1;  // disclaimer that opens every mail
  TextBox& Text2;  // closing words of the "sent" and list announcements
  TextBox& Text3;  // decoration prefix of the engine's chat lines

  Picture& Image3;     // banner; a drag area
  Picture& Image4;     // body background; a drag area
  Picture& Picture1;   // Get Mail, normal
  Picture& Picture16;  // Get Mail, highlighted: click builds the mail list
  Picture& Picture2;   // Settings, normal
  Picture& Picture3;   // Settings, highlighted: left press opens the Settings menu
  Picture& Picture4;   // Start, normal
  Picture& Picture13;  // Start, highlighted: click starts or stops
  Picture& Picture5;   // Pause menu, normal
  Picture& Picture19;  // Pause menu, highlighted: left press opens the Pause menu
  Picture& Picture27;  // outside the visible area: click toggles pause

  Timer Timer1;  // 1 ms, disabled until Start: the serving tick
  Timer Timer2;  // 50 000 ms, disabled until Start: room notices and list countdown
  Timer Timer3;  // 1 ms, always enabled: housekeeping

  HookId ChatHook = 0;          // the transcript hook, attached at Start
  bool ServingEnabled = false;  // requests are taken from the chat
};

}  // namespace zorv
