#pragma once

#include <functional>
#include <string_view>

#include "platform/event_loop.h"
#include "platform/window_types.h"

namespace zorv {

struct Engine;

// The waits of the serving tick and the mail list build, each with its own ending.

// A polling wait of the serving tick: also ends (kStopped) when the server stops or the
// engine ends.
WaitResult ServingWait(Engine& engine, const std::function<bool()>& found, Duration limit);
// A polling wait for the client's answer to something it has already been asked to finish
// (a sent mail's outcome, an error window being dismissed): Stop does not end it, only
// its limit and the end of the program do, since an answer left unhandled would be taken
// for the next request's.
WaitResult ClientAnswerWait(Engine& engine, const std::function<bool()>& found, Duration limit);
// True when the server no longer serves (Stop) or the program ends.
bool ServingStopped(const Engine& engine);

// After Stop ended a wait for a window the client had been asked to open: waits for the
// window `find` finds (at most the window wait limit, as ClientAnswerWait) and closes it.
// Left open, it would be the first the next request finds.
void CloseWhenItComes(Engine& engine, const std::function<Hwnd()>& find);

}  // namespace zorv
