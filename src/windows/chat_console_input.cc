#include "windows/chat_console_input.h"

#include <string>

#include "client/chat_room.h"
#include "client/window_actions.h"

namespace zorv {
namespace {

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

}  // namespace

void LoadChatConsole(ChatConsoleContext& ctx) {
  ChatConsole& chat = ctx.chat;
  if (!chat.form.visible) {
    chat.Text1.text = "\r\n";
    chat.Text1.sel_start = 0;
    chat.Text2.text.clear();
    chat.Text2.sel_start = 0;
    ctx.flags.ChatWindowOpen = true;
    chat.form.visible = true;
    CenterWindow(ctx.desk, chat.form);
  }
  KeepOnTop(ctx.desk, chat.form);
}

void EchoIntoChatConsole(ChatConsoleContext& ctx, std::string_view line) {
  if (!ctx.flags.ChatWindowOpen) return;
  TextBox& log = ctx.chat.Text1;
  log.text += line;
  log.sel_start = static_cast<int>(log.text.size());
}

void FocusChatConsole(ChatConsoleContext& ctx) {
  if (ctx.flags.ChatWindowOpen) ctx.desk.front_end.FocusForm(ctx.chat.form);
}

void SendConsoleInput(ChatConsoleContext& ctx) {
  ChatConsole& chat = ctx.chat;
  std::string line = chat.Text2.text;
  for (int i = 0; i < 2 && !line.empty() && IsLineBreak(line.front()); ++i) line.erase(0, 1);
  for (int i = 0; i < 2 && !line.empty() && IsLineBreak(line.back()); ++i) line.pop_back();
  SendChatLine(ctx.desk, line);
  ctx.desk.front_end.FocusForm(chat.form);
  chat.Text2.text.clear();
  chat.Text2.sel_start = 0;
}

void CloseChatConsole(ChatConsoleContext& ctx) {
  ctx.server.form.window_state = WindowState::kNormal;
  ctx.flags.ChatWindowOpen = false;
  ctx.chat.form.visible = false;
}

void WireChatConsole(ChatConsoleContext& ctx) {
  ChatConsoleContext* r = &ctx;
  ctx.chat.Text2.on_key_press = [r](int& key_ascii) {
    if (key_ascii != 13) return;
    key_ascii = 0;  // the line is sent, not broken
    SendConsoleInput(*r);
  };
  ctx.chat.Panel3D3.on_click = [r] { CloseChatConsole(*r); };
  ctx.chat.form.on_close = [r] { CloseChatConsole(*r); };
}

}  // namespace zorv
