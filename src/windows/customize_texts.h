#pragma once

#include "client/desktop.h"
#include "server/server_window.h"
#include "windows/customize_window.h"

namespace zorv {

// What the customize window works with: its own window, the main window whose texts it
// sets, and the desktop.
struct CustomizeContext {
  CustomizeWindow& heeh;
  ServerWindow& server;
  Desktop& desk;
};

// Wires the customize window: the decoration choices, "X", and dragging by the title or
// the background.
void WireCustomizeWindow(CustomizeContext& ctx);
// Loads the customize window with its own defaults, centred and kept on top.
void LoadCustomizeWindow(CustomizeContext& ctx);
// "X": applies the disclaimer, closing words and decoration to the main window, restores
// the main window and unloads the customize window.
void ApplyCustomTexts(CustomizeContext& ctx);

}  // namespace zorv
