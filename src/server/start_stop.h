#pragma once

#include "platform/window_types.h"

namespace zorv {

struct Engine;
struct Desktop;

// Hooks the room's transcript `view`: every line the client writes into it goes to the
// intake. Only one hook is ever attached; a new one replaces the last.
void AttachChatHook(Engine& engine, Hwnd view);

// The run state: the click on Picture13 runs StartServer when Label19 reads "Start",
// StopServer when it reads "Stop"; Picture27 runs TogglePause.
void StartServer(Engine& engine);
void StopServer(Engine& engine);
void TogglePause(Engine& engine);

// The pieces of a pause that the Pause menu item shares: the box that refuses a pause of
// a server not started, and the pause and resume themselves (Label20, the room told, the
// timers off; on again unless the server has stopped meanwhile).
void ShowPauseRefusal(Desktop& desk);
void PauseServing(Engine& engine);
void ResumeServing(Engine& engine);

}  // namespace zorv
