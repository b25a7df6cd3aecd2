#include "windows/chat_console_input.h"

#include <string>

#include "client/chat_room.h"
#include "client/window_actions.h"
#include "server/robot.h"
#include "windows/aux_window_handlers.h"

namespace zorv {
namespace {

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

}  // namespace

void LoadChatConsole(Robot& robot) {
  ChatConsole& chat = robot.chat;
  if (!chat.form.visible) {
    chat.Text1.text = "\r\n";
    chat.Text1.sel_start = 0;
    chat.Text2.text.clear();
    chat.Text2.sel_start = 0;
    robot.p.flags.ChatWindowOpen = true;
    chat.form.visible = true;
    CenterWindow(robot.p, chat.form);
  }
  KeepOnTop(robot.p, chat.form);
}

void SendConsoleInput(Robot& robot) {
  ChatConsole& chat = robot.chat;
  std::string line = chat.Text2.text;
  for (int i = 0; i < 2 && !line.empty() && IsLineBreak(line.front()); ++i) line.erase(0, 1);
  for (int i = 0; i < 2 && !line.empty() && IsLineBreak(line.back()); ++i) line.pop_back();
  SendChatLine(robot.p, line);
  robot.p.front_end.FocusForm(chat.form);
  chat.Text2.text.clear();
  chat.Text2.sel_start = 0;
}

void CloseChatConsole(Robot& robot) {
  robot.server.form.window_state = WindowState::kNormal;
  robot.p.flags.ChatWindowOpen = false;
  robot.chat.form.visible = false;
}

void WireChatConsole(Robot& robot) {
  Robot* r = &robot;
  robot.chat.Text2.on_key_press = [r](int& key_ascii) {
    if (key_ascii != 13) return;
    key_ascii = 0;  // the line is sent, not broken
    SendConsoleInput(*r);
  };
  robot.chat.Panel3D3.on_click = [r] { CloseChatConsole(*r); };
}

}  // namespace zorv
