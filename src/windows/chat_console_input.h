#pragma once

#include <string_view>

#include "client/desktop.h"
#include "server/server_window.h"
#include "server/shared_flags.h"
#include "windows/chat_console.h"

namespace zorv {

// What the chat console works with: its own window, the main window it restores, the
// shared flags (ChatWindowOpen) and the desktop.
struct ChatConsoleContext {
  ChatConsole& chat;
  ServerWindow& server;
  SharedFlags& flags;
  Desktop& desk;
};

// Wires the chat console: Enter in the input line, and the Exit panel.
void WireChatConsole(ChatConsoleContext& ctx);
// Loads the console with an empty log and input, sets ChatWindowOpen, and keeps it on top.
void LoadChatConsole(ChatConsoleContext& ctx);
// Appends a line of the room's transcript to the log while the console is open.
void EchoIntoChatConsole(ChatConsoleContext& ctx, std::string_view line);
// Gives the focus back to the console when it is open.
void FocusChatConsole(ChatConsoleContext& ctx);
// Enter in the input line: says the line in the room without its leading and trailing
// line breaks (at most two of each), then clears the input.
void SendConsoleInput(ChatConsoleContext& ctx);
// Exit: restores the main window, clears ChatWindowOpen and unloads the console.
void CloseChatConsole(ChatConsoleContext& ctx);

}  // namespace zorv
