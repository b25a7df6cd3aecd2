#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "client/client_frame.h"
#include "client/menu_cache.h"
#include "forms/front_end.h"
#include "platform/busy_scope.h"
#include "platform/client_library.h"
#include "platform/event_loop.h"
#include "platform/settings.h"
#include "platform/window_system.h"

namespace zorv {

// What the robot's client operations reach: the window system the chat client lives on,
// the client's helper library, the event loop, the desktop of the robot's own windows and
// the settings. Operations keep no window handle between calls but the bound client frame.
struct Desktop {
  EventLoop& loop;
  WindowSystem& windows;
  ClientLibrary& client_library;
  FrontEnd& front_end;
  Settings& settings;
  // Runs after each line the robot says in the room; whoever owns the robot's windows
  // decides what follows (the chat console takes the focus back).
  std::function<void()> after_chat_line = {};
  // Instant-message steps under way (a message sent and its answer read, or a late answer
  // dismissed). A look for a late answer waits while one is: it could otherwise take,
  // during that step's pauses, the very box the step is dismissing.
  BusyScope instant_message_step{"instant-message step"};
  // The switch of the robot's own instant messages ("$im_on"/"$im_off") asked for while an
  // instant-message step was at work: it goes out once the step is over, the last asked
  // for winning.
  std::optional<std::string> held_im_switch = std::nullopt;
  // The last instant message sent whose answer may still come: the client answers in the
  // order it was sent, and a box names only the member, so a box is this message's only
  // while no later one has gone out.
  struct AwaitedAnswer {
    std::uint64_t serial = 0;
    std::string recipient;
    std::string text;
    std::string decoration;
    Hwnd window = kNoWindow;  // the window it was sent from
  };
  std::optional<AwaitedAnswer> awaited_answer = std::nullopt;
  std::uint64_t instant_messages_sent = 0;
  // The client frame the robot is bound to (see FindClientFrame).
  ClientBinding client_binding = {};
  // The client frame's menus, read once while the frame and its menus stay the same.
  ClientMenuCache client_menus = {};
};

}  // namespace zorv
