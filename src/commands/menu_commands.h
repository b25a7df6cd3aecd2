#pragma once

namespace zorv {

class Robot;

// The commands behind the items of the Settings and Pause menus. Each runs as the item's
// click; the ones that work the client yield to the window system while they wait.

// "Rest Server": drops the head of the SEND queue, which may be stuck.
void RestServer(Robot& robot);
// List timing: 0 is "Send List as Asked", 1 to 5 the "Go out in N min.." items. Sets the
// list countdown to `minutes` and checks exactly that item.
void SetListTiming(Robot& robot, int minutes);

enum class MailSourceChoice { kFlashMail, kNewMail };
void SetMailSource(Robot& robot, MailSourceChoice source);

// "Serve Chat ": the caption is the setting; the check mark follows it.
void ToggleServeChat(Robot& robot);
// "Notify Chat": on when off; both modes off (silent) when on.
void ChooseNotifyChat(Robot& robot);
// "IM": always on afterwards, "Notify Chat" off.
void ChooseInstantMessages(Robot& robot);

// "Kill wait": opens the client's About box and closes it again, which ends a stuck busy
// state. Without a client, a stop box says so.
void KillWait(Robot& robot);
// "Advertise": three lines in the room.
void Advertise(Robot& robot);
// "Help": the help text in an information box.
void ShowHelp(Robot& robot);
// "Minimize": the main window.
void MinimizeMainWindow(Robot& robot);
// "Exit": refused while the server runs; otherwise removes the working files, closes the
// mailbox window of the mail source and ends the program.
void ExitProgram(Robot& robot);
// "Pause" / "Unpause", keyed on the item's own caption.
void ToggleMenuPause(Robot& robot);

}  // namespace zorv
