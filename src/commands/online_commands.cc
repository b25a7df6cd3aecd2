// The menu commands that work the client or the room: Kill wait and Advertise.

#include <optional>
#include <string>

#include "client/chat_room.h"
#include "client/client_menus.h"
#include "client/window_actions.h"
#include "client/window_locator.h"
#include "commands/menu_commands.h"
#include "server/robot.h"

namespace zorv {

void KillWait(Robot& robot) {
  Platform& p = robot.p;
  if (FindClientFrame(p) == kNoWindow) {
    p.front_end.ShowMessageBox("zorv-server", "please be on aol and signed on first..",
                               MessageBoxIcon::kStop);
    return;
  }
  RunFirstMenuItemContaining(p, "&About America Online");
  const auto find_modal = [&] { return p.windows.FindWindow("_aol_modal", std::nullopt); };
  const WaitResult result = p.loop.Wait([&] { return find_modal() != kNoWindow; },
                                        p.settings.window_wait_limit,
                                        [&] { return robot.ended; });
  if (result == WaitResult::kGaveUp) {
    p.front_end.Note("Kill wait: the client's About box did not open; nothing was closed.");
  }
  if (result != WaitResult::kFound) return;
  SendWindowClose(p, find_modal());
}

void Advertise(Robot& robot) {
  Platform& p = robot.p;
  // "•§• òrmvàlè fìnàl sèrvèr •§•" and "•§• còdèd by dòvrìn -n- jàlò  •§•".
  SendChatLine(p, "\xA0\xA0     \x95\xA7\x95 \xF2rmv\xE0l\xE8 f\xECn\xE0l s\xE8rv\xE8r \x95\xA7\x95");
  SendChatLine(p, "\xA0\xA0   \x95\xA7\x95 c\xF2" "d\xE8" "d by d\xF2vr\xECn -n- j\xE0l\xF2  \x95\xA7\x95");
  const std::string served = std::to_string(robot.server.List13.ListCount());
  SendChatLine(p, "\xA0\xA0\xA0\xA0\xA0\xA0\xA0\x95\xA7\x95 has server \x95" + served +
                      "\x95 people \x95\xA7\x95 ");
}

}  // namespace zorv
