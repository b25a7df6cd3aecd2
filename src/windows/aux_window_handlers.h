#pragma once

namespace zorv {

class Robot;

// Wires the handlers of the room buster, customize window, status window, mail-load
// prompt and chat console.
void WireAuxWindows(Robot& robot);

// Loading (showing with the window's load step) each auxiliary window.
void ShowMailLoadPrompt(Robot& robot);
void LoadRoomBuster(Robot& robot);
void LoadCustomizeWindow(Robot& robot);
void LoadChatConsole(Robot& robot);

}  // namespace zorv
