#pragma once

namespace zorv {

struct Engine;
class CommandHost;

// The menu commands about the program itself: Help, Minimize, Exit and Pause. Each runs
// as the item's click.

// "Help": the help text in an information box.
void ShowHelp(Engine& engine);
// "Minimize": the main window.
void MinimizeMainWindow(Engine& engine);
// "Exit": refused while the server runs; otherwise removes the working files, closes the
// mailbox window of the mail source and ends the program.
void ExitProgram(Engine& engine, CommandHost& host);
// "Pause" / "Unpause", keyed on the item's own caption.
void ToggleMenuPause(Engine& engine);

}  // namespace zorv
