#include "commands/online_commands.h"

#include <string>

#include "client/about_box.h"
#include "client/chat_room.h"
#include "client/window_actions.h"
#include "client/window_locator.h"
#include "server/engine.h"
#include "server/robot_texts.h"

namespace zorv {

void KillWait(Engine& engine) {
  Desktop& desk = engine.desk;
  if (FindClientFrame(desk) == kNoWindow) {
    desk.front_end.ShowMessageBox("zorv-server", "please be on aol and signed on first..",
                               MessageBoxIcon::kStop);
    return;
  }
  OpenAboutBox(desk);
  const auto find_modal = [&] { return FindClientModal(desk); };
  const WaitResult result = desk.loop.Wait([&] { return find_modal() != kNoWindow; },
                                        desk.settings.window_wait_limit,
                                        [&] { return engine.ended(); });
  if (result == WaitResult::kGaveUp) {
    desk.front_end.Note("Kill wait: the client's About box did not open; nothing was closed.");
  }
  if (result != WaitResult::kFound) return;
  SendWindowClose(desk, find_modal());
}

void Advertise(Engine& engine) {
  Desktop& desk = engine.desk;
  // "•§• òrmvàlè fìnàl sèrvèr •§•" and "•§• còdèd by dòvrìn -n- jàlò  •§•".
  SendChatLine(desk, "\xA0\xA0     " + std::string(kEmblem) + " " + std::string(kServerName) + " " +
                         std::string(kEmblem));
  SendChatLine(desk, "\xA0\xA0   \x95\xA7\x95 c\xF2" "d\xE8" "d by d\xF2vr\xECn -n- j\xE0l\xF2  \x95\xA7\x95");
  const std::string served = std::to_string(engine.server.List13.ListCount());
  SendChatLine(desk, "\xA0\xA0\xA0\xA0\xA0\xA0\xA0\x95\xA7\x95 has server \x95" + served +
                      "\x95 people \x95\xA7\x95 ");
}

}  // namespace zorv
