#pragma once

namespace zorv {

class Robot;

// Wires the chat console: Enter in the input line, and the Exit panel.
void WireChatConsole(Robot& robot);
// Enter in the input line: says the line in the room without its leading and trailing
// line breaks (at most two of each), then clears the input.
void SendConsoleInput(Robot& robot);
// Exit: restores the main window, clears ChatWindowOpen and unloads the console.
void CloseChatConsole(Robot& robot);

}  // namespace zorv
