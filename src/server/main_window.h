#pragma once

namespace zorv {

class Robot;

// Wires the main window's mouse handlers and its three timers.
void WireMainWindow(Robot& robot);
// The main window's load step: defaults, room list, mail options, sound, announcement.
void MainWindowLoad(Robot& robot);
// Shows every normal button picture and hides every highlighted one.
void ResetButtons(Robot& robot);
// Places the status window against the main window's right edge.
void DockStatusWindow(Robot& robot);
// A left-button press on a drag area moves the main window.
void DragWindow(Robot& robot);

}  // namespace zorv
