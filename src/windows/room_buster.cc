#include "windows/room_buster.h"

#include <charconv>
#include <string>
#include <string_view>

#include "client/chat_room.h"
#include "client/client_menus.h"
#include "client/favorites_editor.h"
#include "client/message_boxes.h"
#include "client/window_actions.h"

namespace zorv {
namespace {

// The Go To menu entry the buster plants and then runs.
constexpr std::string_view kEntryName = "Jalo";
constexpr double kLateRefusalLookSeconds = 0.5;

bool BustStopped(RoomBusterContext& ctx) {
  return ctx.bust.stop_requested || ctx.program_ended || ctx.desk.loop.quitting();
}

int Attempts(const Label& counter) {
  int value = 0;
  const std::string& text = counter.caption;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

void BackToIdle(RoomBusterWindow& bust) {
  bust.Label1.caption = "Start";
  bust.Label4.caption = "0";
}

// Waits for the editor to be up (`open`) or gone, for at most the window wait limit. Stop
// and Exit do not cut it short: the editor the bust opened gets its entry and is closed.
WaitResult WaitForEditor(RoomBusterContext& ctx, bool open) {
  Desktop& desk = ctx.desk;
  return desk.loop.Wait([&] { return (FindFavoritesEditor(desk) != kNoWindow) == open; },
                     desk.settings.window_wait_limit, [&] { return ctx.program_ended; });
}

// Writes the entry with the room's link into the client's Go To menu through its editor.
// False when it could not (the operator has been told) or the ctx is ending.
bool PlantGoToEntry(RoomBusterContext& ctx) {
  Desktop& desk = ctx.desk;
  RoomBusterWindow& bust = ctx.bust;
  OpenGoToMenuEditor(desk);
  bust.Timer1.set_enabled(true);
  Pause(desk, 0.11);
  // The client may take longer than the pause to put its editor up.
  const WaitResult opened = WaitForEditor(ctx, /*open=*/true);
  if (opened == WaitResult::kGaveUp) {
    BackToIdle(bust);
    desk.front_end.Note("Room buster: the client's Favorite Places editor did not open; the bust "
                     "was stopped.");
  }
  if (opened != WaitResult::kFound) return false;

  const Hwnd editor = FindFavoritesEditor(desk);
  const Hwnd save = FindFavoritesSaveButton(desk, editor);
  const Hwnd entry = FindFavoritesNameBox(desk, editor);
  const Hwnd link = desk.windows.GetWindow(entry, kGwHwndNext);
  Pause(desk, 0.11);
  SetWindowText(desk, entry, std::string(kEntryName));
  Pause(desk, 0.001);
  SetWindowText(desk, link, desk.settings.private_room_link_prefix + bust.Text1.text);
  Pause(desk, 0.11);
  desk.windows.SendMessage(save, kWmLButtonDown, 13, 0);
  desk.windows.SendMessage(save, kWmLButtonUp, 13, 0);
  Pause(desk, 0.11);
  // Until the editor has closed the entry is not in the menu yet.
  const WaitResult saved = WaitForEditor(ctx, /*open=*/false);
  if (saved == WaitResult::kGaveUp) {
    SendWindowClose(desk, FindFavoritesEditor(desk));
    BackToIdle(bust);
    desk.front_end.Note("Room buster: the client's Favorite Places editor did not save the room "
                     "link; the bust was stopped.");
  }
  return saved == WaitResult::kFound;
}

void Bust(RoomBusterContext& ctx) {
  Desktop& desk = ctx.desk;
  RoomBusterWindow& bust = ctx.bust;
  bust.Label1.caption = "Stop";
  bust.stop_requested = false;
  SendWindowClose(desk, FindChatRoom(desk));
  if (!PlantGoToEntry(ctx)) return;

  // Bounded by the operator alone (Stop or Exit), as a full room may stay full for long.
  while (FindChatRoom(desk) == kNoWindow && !BustStopped(ctx)) {
    desk.loop.Yield();
    // A Stop handled in that yield gets no further attempt, nor a count on its "0".
    if (BustStopped(ctx)) break;
    RunMenuItemsContaining(desk, kEntryName);
    bust.Label4.caption = std::to_string(Attempts(bust.Label4) + 1);
    Pause(desk, 0.4);
  }
  if (BustStopped(ctx)) return;  // Stop or Exit has set the window back
  Pause(desk, 0.9);
  BackToIdle(bust);
}

// Attempts still out when Exit stops the timer are answered after it: their refusals are
// closed as they come, for as long as the client may take to answer.
void CloseLateRefusals(Desktop& desk, int looks_left) {
  desk.loop.PostTask(Seconds(kLateRefusalLookSeconds), [&desk, looks_left] {
    SendWindowClose(desk, FindRoomFullBox(desk));
    if (looks_left > 1) CloseLateRefusals(desk, looks_left - 1);
  });
}

void ShowNormalStartButton(RoomBusterWindow& bust) {
  bust.Picture2.visible = true;
  bust.Picture1.visible = false;
}

void ShowNormalExitButton(RoomBusterWindow& bust) {
  bust.Picture4.visible = true;
  bust.Picture3.visible = false;
}

// Moving over a normal image lights its button, with a sound.
void Highlight(RoomBusterContext& ctx, Picture& normal, Picture& lit) {
  if (!normal.visible) return;
  normal.visible = false;
  lit.visible = true;
  PlaySoundFile(ctx.desk, "zorv2.wav");
}

}  // namespace

void StartOrStopBust(RoomBusterContext& ctx) {
  RoomBusterWindow& bust = ctx.bust;
  if (bust.Text1.text.empty()) {
    ctx.desk.front_end.ShowMessageBox("Ormvale Final", " Yo Dumbass..Put in a room name",
                                     MessageBoxIcon::kInformation);
    return;
  }
  if (bust.Label1.caption == "Start") {
    Bust(ctx);
  } else if (bust.Label1.caption == "Stop") {
    bust.stop_requested = true;
    BackToIdle(bust);
  }
}

void ExitRoomBuster(RoomBusterContext& ctx) {
  RoomBusterWindow& bust = ctx.bust;
  bust.Timer1.set_enabled(false);
  bust.stop_requested = true;
  ctx.server.form.window_state = WindowState::kNormal;
  bust.form.visible = false;
  const Duration limit = ctx.desk.settings.window_wait_limit;
  CloseLateRefusals(ctx.desk, static_cast<int>(limit / Seconds(kLateRefusalLookSeconds)) + 1);
}

void CloseClientMessageBox(RoomBusterContext& ctx) {
  // A dead-mail box or an instant message's answer is read by the step that waits for it.
  if (FirstHeld({&ctx.serving_tick, &ctx.desk.instant_message_step}) != nullptr) return;
  SendWindowClose(ctx.desk, FindFrontClientMessageBox(ctx.desk));
}

// The stop request is left alone: a bust still unwinding from before an Exit must end.
void LoadRoomBuster(RoomBusterContext& ctx) {
  RoomBusterWindow& bust = ctx.bust;
  if (!bust.form.visible) {
    bust.Text1.text.clear();
    bust.Text1.sel_start = 0;
    BackToIdle(bust);
    ShowNormalStartButton(bust);
    ShowNormalExitButton(bust);
    CenterWindow(ctx.desk, bust.form);
    bust.form.visible = true;
    bust.Timer1.set_enabled(true);
  }
  KeepOnTop(ctx.desk, bust.form);
}

void WireRoomBuster(RoomBusterContext& ctx) {
  RoomBusterContext* r = &ctx;
  RoomBusterWindow& bust = ctx.bust;
  bust.Picture1.on_click = [r] { StartOrStopBust(*r); };
  bust.Picture3.on_click = [r] { ExitRoomBuster(*r); };
  bust.Timer1.set_on_timer([r] { CloseClientMessageBox(*r); });

  bust.Picture2.on_mouse_move = [r](int, int, int) {
    Highlight(*r, r->bust.Picture2, r->bust.Picture1);
  };
  bust.Picture4.on_mouse_move = [r](int, int, int) {
    Highlight(*r, r->bust.Picture4, r->bust.Picture3);
  };
  for (Control* both : {static_cast<Control*>(&bust.Panel3D1), static_cast<Control*>(&bust.Image1),
                        static_cast<Control*>(&bust.Text1), static_cast<Control*>(&bust.Label1)}) {
    both->on_mouse_move = [r](int, int, int) {
      ShowNormalStartButton(r->bust);
      ShowNormalExitButton(r->bust);
    };
  }
  for (Label* label : {&bust.Label2, &bust.Label3, &bust.Label4}) {
    label->on_mouse_move = [r](int, int, int) { ShowNormalExitButton(r->bust); };
  }
}

}  // namespace zorv
