#pragma once

namespace zorv {

struct Engine;

// Wires the main window's mouse handlers and its three timers.
void WireMainWindow(Engine& engine);
// The main window's load step: defaults, room list, mail options, sound, announcement.
void MainWindowLoad(Engine& engine);
// Shows every normal button picture and hides every highlighted one.
void ResetButtons(Engine& engine);
// Places the status window against the main window's right edge.
void DockStatusWindow(Engine& engine);
// A left-button press on a drag area moves the main window.
void DragWindow(Engine& engine);

}  // namespace zorv
