#pragma once

#include "forms/form.h"

namespace zorv {

// The chat console "Chat": follows the room and sends what the operator types.
class ChatConsole {
 public:
  ChatConsole();
  ChatConsole(const ChatConsole&) = delete;
  ChatConsole& operator=(const ChatConsole&) = delete;

  Form form{"Chat"};

  Panel3D& Panel3D1;  // fills the window
  TextBox& Text1;     // the chat log
  Panel3D& Panel3D2;  // along the bottom
  TextBox& Text2;     // the operator's input line
  Panel3D& Panel3D3;  // "Exit"
};

}  // namespace zorv
