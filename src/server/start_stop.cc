#include "server/start_stop.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "client/instant_messages.h"
#include "client/window_actions.h"
#include "client/window_locator.h"
#include "client/window_search.h"
#include "server/request_intake.h"
#include "server/robot.h"
#include "server/room_notices.h"
#include "windows/aux_window_handlers.h"

namespace zorv {
namespace {

constexpr std::string_view kPausedIndicator = "  Un";

// The client is signed on when its welcome window's caption is a whole greeting.
bool SignedOn(Platform& p, Hwnd frame) {
  const Hwnd welcome = findchildbytitle(p.windows, frame, "Welcome");
  std::string caption(255, '\0');
  return p.windows.GetWindowText(welcome, caption.data(), 250) >= 8;
}

// Hooks the room's transcript: every line the client writes into it goes to the intake.
// Only one hook is ever attached.
void AttachChatHook(Robot& robot, Hwnd view) {
  ServerWindow& server = robot.server;
  if (server.ChatHook != 0) robot.p.windows.RemoveMessageHook(server.ChatHook);
  server.ChatHook = robot.p.windows.SetMessageHook(
      view, {kWmSetText},
      [&robot](Hwnd, Msg, WParam, LParam text_address) { TakeChatLine(robot, text_address); });
}

void SetTimers(ServerWindow& server, bool enabled) {
  server.Timer1.set_enabled(enabled);
  server.Timer2.set_enabled(enabled);
}

void SetMailSourceEnabled(MenuForm& menu, bool enabled) {
  menu.itemNewMail.enabled = enabled;
  menu.itemFlashMail.enabled = enabled;
}

}  // namespace

void StartServer(Robot& robot) {
  Platform& p = robot.p;
  ServerWindow& server = robot.server;
  MenuForm& menu = robot.menu_form;

  PlaySoundFile(p, "zorv2.wav");
  menu.gdhdfhdfh.enabled = true;
  robot.form3.form.visible = true;
  KeepOnTop(p, robot.form3.form);
  if (menu.itemMChat.checked) {
    server.form.window_state = WindowState::kMinimized;
    LoadChatConsole(robot);
  }
  if (menu.itemIM.checked) SwitchInstantMessages(p, "$im_off");

  if (server.Label11.caption != "0") return;
  const Hwnd frame = FindClientFrame(p);
  if (frame == kNoWindow) return;
  if (!SignedOn(p, frame)) return;
  if (server.List2.ListCount() == 0) {
    p.front_end.ShowMessageBox(" Get Mail", " You need To get Mail before Starting...!!!",
                               MessageBoxIcon::kInformation);
    return;
  }
  const Hwnd view = findchildbyclass(p.windows, frame, "_AOL_VIEW");
  const Hwnd edit = findchildbyclass(p.windows, frame, "_AOL_EDIT");
  const Hwnd list = findchildbyclass(p.windows, frame, "_AOL_LISTBOX");
  if (view == kNoWindow || edit == kNoWindow || list == kNoWindow) return;

  AttachChatHook(robot, view);
  server.Label11.caption = "1";
  server.Label19.caption = "Stop";
  AnnounceStart(robot);
  // A stop given while the start was being announced wins.
  if (server.Label11.caption != "1") return;

  server.List1.Clear();
  server.List3.Clear();
  server.List4.Clear();
  server.List5.Clear();
  server.Label10.caption = std::to_string(server.List1.ListCount()) + " Commands Completed";
  server.Label9.caption = std::to_string(server.List3.ListCount()) + " Commands Waiting";
  server.ServingEnabled = true;
  SetTimers(server, true);
  server.Label14.caption = "0";
  SetMailSourceEnabled(menu, false);
  std::error_code ignored;
  std::filesystem::remove(robot.DataFile("zorv.log"), ignored);
  Pause(p, 2);
}

void StopServer(Robot& robot) {
  ServerWindow& server = robot.server;
  robot.menu_form.gdhdfhdfh.enabled = false;
  server.Timer2.set_enabled(false);
  robot.form3.form.visible = false;
  if (server.Label20.caption == kPausedIndicator) server.Label20.caption = "Pause";
  AnnounceStop(robot);
  server.ServingEnabled = false;
  server.Label11.caption = "0";
  SetTimers(server, false);
  server.Label14.caption = "1";
  server.Label19.caption = "Start";
  SetMailSourceEnabled(robot.menu_form, true);
  if (robot.menu_form.itemIM.checked) SwitchInstantMessages(robot.p, "$im_on");
}

void TogglePause(Robot& robot) {
  ServerWindow& server = robot.server;
  if (server.Label19.caption == "Start") {
    robot.p.front_end.ShowMessageBox(
        "Start the server", " How the fuck you gonna Pause the server when you didnt start it?",
        MessageBoxIcon::kInformation);
    return;
  }
  if (server.Label20.caption == "Pause") {
    server.Label20.caption = std::string(kPausedIndicator);
    AnnouncePause(robot);
    SetTimers(server, false);
  } else if (server.Label20.caption == kPausedIndicator) {
    server.Label20.caption = "Pause";
    AnnounceUnpause(robot);
    // A stop given while the resume was being announced keeps the timers off.
    if (server.ServingEnabled) SetTimers(server, true);
  }
}

}  // namespace zorv
