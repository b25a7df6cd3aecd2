#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/event_loop.h"
#include "platform/window_types.h"

namespace zorv {

class Robot;
struct Platform;

// Small pieces shared by the sections of the serving tick and the mail list build.

// A polling wait of the serving tick: also ends (kStopped) when the server stops or the
// robot ends.
WaitResult ServingWait(Robot& robot, const std::function<bool()>& found, Duration limit);
// True when the server no longer serves (Stop) or the program ends.
bool ServingStopped(const Robot& robot);

// Gives the focus back to the robot's chat console when it is open.
void FocusChatConsole(Robot& robot);
// WM_SETTEXT with a NUL-terminated copy of `text`.
void SetWindowText(Platform& p, Hwnd window, std::string_view text);
// A non-negative number with one leading blank, the place of its sign: " 0", " 12".
std::string IndexText(long long n);
// `text` without the blanks at its end.
std::string TrimTrailingSpaces(std::string_view text);

}  // namespace zorv
