#pragma once

namespace zorv {

struct Engine;
class CommandHost;

// The commands behind the items of the Settings and Pause menus. Each runs as the item's
// click; the ones that work the client yield to the window system while they wait.

// "Rest Server": drops the head of the SEND queue, which may be stuck.
void RestServer(Engine& engine);
// List timing: 0 is "Send List as Asked", 1 to 5 the "Go out in N min.." items. Sets the
// list countdown to `minutes` and checks exactly that item.
void SetListTiming(Engine& engine, int minutes);

enum class MailSourceChoice { kFlashMail, kNewMail };
void SetMailSource(Engine& engine, MailSourceChoice source);

// "Serve Chat ": the caption is the setting; the check mark follows it.
void ToggleServeChat(Engine& engine);
// "Notify Chat": on when off; both modes off (silent) when on.
void ChooseNotifyChat(Engine& engine);
// "IM": always on afterwards, "Notify Chat" off.
void ChooseInstantMessages(Engine& engine);

// "Kill wait": opens the client's About box and closes it again, which ends a stuck busy
// state. Without a client, a stop box says so.
void KillWait(Engine& engine);
// "Advertise": three lines in the room.
void Advertise(Engine& engine);
// "Help": the help text in an information box.
void ShowHelp(Engine& engine);
// "Minimize": the main window.
void MinimizeMainWindow(Engine& engine);
// "Exit": refused while the server runs; otherwise removes the working files, closes the
// mailbox window of the mail source and ends the program.
void ExitProgram(Engine& engine, CommandHost& host);
// "Pause" / "Unpause", keyed on the item's own caption.
void ToggleMenuPause(Engine& engine);

// The Extras submenu: each item switches its extra on or off; ShowExtras puts the check
// marks where the settings are (also after a scenario set them). Flood ignore switched off
// lets the members it ignores back in.
enum class ExtraChoice { kFairQueue, kMemberCap, kQueueStatus, kSelfRemoval, kPosition, kFlood };
void ToggleExtra(Engine& engine, ExtraChoice extra);
void ShowExtras(Engine& engine);

}  // namespace zorv
