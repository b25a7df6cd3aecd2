#pragma once

#include "client/shared_flags.h"
#include "forms/front_end.h"
#include "platform/client_library.h"
#include "platform/event_loop.h"
#include "platform/settings.h"
#include "platform/window_system.h"

namespace zorv {

// What the robot's client operations reach: the window system the chat client lives on,
// the client's helper library, the event loop, the desktop of the robot's own windows,
// the settings and the flags the robot's windows share. Operations keep no window handle between calls.
struct Platform {
  EventLoop& loop;
  WindowSystem& windows;
  ClientLibrary& client_library;
  FrontEnd& front_end;
  Settings& settings;
  SharedFlags& flags;
};

}  // namespace zorv
