#include "server/start_stop.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "client/chat_room.h"
#include "client/instant_messages.h"
#include "client/window_actions.h"
#include "client/window_locator.h"
#include "server/request_intake.h"
#include "server/engine.h"
#include "server/engine_observer.h"
#include "server/flood_watch.h"
#include "server/queue_edits.h"
#include "server/room_notices.h"

namespace zorv {
namespace {

constexpr std::string_view kPausedIndicator = "  Un";

void SetTimers(ServerWindow& server, bool enabled) {
  server.Timer1.set_enabled(enabled);
  server.Timer2.set_enabled(enabled);
}

void SetMailSourceEnabled(MenuForm& menu, bool enabled) {
  menu.itemNewMail.enabled = enabled;
  menu.itemFlashMail.enabled = enabled;
}

// Empties the queues of the run before and counts the new one.
void BeginRun(Engine& engine) {
  ServerWindow& server = engine.server;
  ++engine.run;
  // What the run before left waiting is cleared, and the observer told so first.
  for (const std::string& entry : server.List3.items()) {
    ReportEnded(engine, RequestKind::kSend, entry, RequestEnd::kCleared);
  }
  for (const std::string& entry : server.List4.items()) {
    ReportEnded(engine, RequestKind::kList, entry, RequestEnd::kCleared);
  }
  for (const std::string& entry : server.List5.items()) {
    ReportEnded(engine, RequestKind::kFind, entry, RequestEnd::kCleared);
  }
  // Members still waiting for a list from the last run never got it: they may ask again.
  for (const std::string& member : server.List4.items()) RemoveFirstEqual(server.List8, member);
  server.List1.Clear();
  server.List3.Clear();
  engine.fair_turns = {};
  server.List4.Clear();
  server.List5.Clear();
  server.Label10.caption = std::to_string(server.List1.ListCount()) + " Commands Completed";
  server.Label9.caption = std::to_string(server.List3.ListCount()) + " Commands Waiting";
  if (engine.observer) engine.observer->RunBegun();
}

enum class StartCheck { kStop, kNoMailList, kGoOn };

// The checks a start must pass (a client signed on, a mail list, an open chat room); on
// kGoOn, `view` is the room's transcript.
StartCheck CheckStart(Engine& engine, Hwnd& view) {
  Desktop& desk = engine.desk;
  const Hwnd frame = FindClientFrame(desk);
  if (frame == kNoWindow || !IsSignedOn(desk)) return StartCheck::kStop;
  if (engine.server.List2.ListCount() == 0) return StartCheck::kNoMailList;
  view = FindRoomTranscript(desk);
  return view == kNoWindow ? StartCheck::kStop : StartCheck::kGoOn;
}

}  // namespace

void AttachChatHook(Engine& engine, Hwnd view) {
  ServerWindow& server = engine.server;
  if (server.ChatHook != 0) engine.desk.windows.RemoveMessageHook(server.ChatHook);
  server.ChatHook = engine.desk.windows.SetMessageHook(
      view, {kWmSetText},
      [&engine](Hwnd, Msg, WParam, LParam text_address) { TakeChatLine(engine, text_address); });
}

void StartServer(Engine& engine) {
  Desktop& desk = engine.desk;
  ServerWindow& server = engine.server;
  MenuForm& menu = engine.menu;
  // A press of Start while stopped begins a new run at once: a request heard while the
  // start is still under way (switching instant messages, announcing) is the new run's.
  // A start that will stop at its checks changes no queue.
  Hwnd view = kNoWindow;
  if (server.Label11.caption == "0" && CheckStart(engine, view) == StartCheck::kGoOn) {
    BeginRun(engine);
  }

  PlaySoundFile(desk, "zorv2.wav");
  menu.gdhdfhdfh.enabled = true;
  engine.status.form.visible = true;
  KeepOnTop(desk, engine.status.form);
  if (menu.itemMChat.checked) {
    server.form.window_state = WindowState::kMinimized;
    engine.host.LoadChatConsole();
  }
  const std::uint64_t stops_before = engine.stops;
  if (menu.itemIM.checked) SwitchInstantMessages(desk, "$im_off");
  // A stop given while the switch waited came after this start, and wins.
  if (engine.stops != stops_before) return;

  if (server.Label11.caption != "0") return;
  const StartCheck check = CheckStart(engine, view);
  if (check == StartCheck::kNoMailList) {
    desk.front_end.ShowMessageBox(" Get Mail", " You need To get Mail before Starting...!!!",
                               MessageBoxIcon::kInformation);
  }
  if (check != StartCheck::kGoOn) return;

  AttachChatHook(engine, view);
  server.Label11.caption = "1";
  server.Label19.caption = "Stop";
  AnnounceStart(engine);
  // A stop given while the start was being announced wins.
  if (server.Label11.caption != "1") return;

  server.ServingEnabled = true;
  // A pause given while the start was being announced holds until Unpause.
  if (server.Label20.caption != kPausedIndicator) SetTimers(server, true);
  server.Label14.caption = "0";
  SetMailSourceEnabled(menu, false);
  std::error_code ignored;
  std::filesystem::remove(engine.DataFile("zorv.log"), ignored);
  Pause(desk, 2);
}

void StopServer(Engine& engine) {
  ServerWindow& server = engine.server;
  engine.menu.gdhdfhdfh.enabled = false;
  server.Timer2.set_enabled(false);
  engine.status.form.visible = false;
  ++engine.stops;
  if (server.Label20.caption == kPausedIndicator) server.Label20.caption = "Pause";
  AnnounceStop(engine);
  // A pause given while the stop was being announced ends with the stop, as one given
  // before it does: the next start serves.
  if (server.Label20.caption == kPausedIndicator) server.Label20.caption = "Pause";
  server.ServingEnabled = false;
  // Nothing is counted while stopped: the flood-ignored members are let back in now.
  EndFloodIgnores(engine);
  server.Label11.caption = "0";
  SetTimers(server, false);
  server.Label14.caption = "1";
  server.Label19.caption = "Start";
  SetMailSourceEnabled(engine.menu, true);
  if (engine.menu.itemIM.checked) SwitchInstantMessages(engine.desk, "$im_on");
}

void ShowPauseRefusal(Desktop& desk) {
  desk.front_end.ShowMessageBox(
      "Start the server", " How the fuck you gonna Pause the server when you didnt start it?",
      MessageBoxIcon::kInformation);
}

void PauseServing(Engine& engine) {
  engine.server.Label20.caption = std::string(kPausedIndicator);
  AnnouncePause(engine);
  SetTimers(engine.server, false);
}

void ResumeServing(Engine& engine) {
  ServerWindow& server = engine.server;
  server.Label20.caption = "Pause";
  AnnounceUnpause(engine);
  // A stop given while the resume was being announced keeps the timers off.
  if (server.ServingEnabled) SetTimers(server, true);
}

void TogglePause(Engine& engine) {
  ServerWindow& server = engine.server;
  if (server.Label19.caption == "Start") {
    ShowPauseRefusal(engine.desk);
    return;
  }
  if (server.Label20.caption == "Pause") {
    PauseServing(engine);
  } else if (server.Label20.caption == kPausedIndicator) {
    ResumeServing(engine);
  }
}

}  // namespace zorv
