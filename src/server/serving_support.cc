#include "server/serving_support.h"

#include "client/platform.h"
#include "client/window_actions.h"
#include "client/window_locator.h"
#include "client/window_search.h"
#include "server/robot.h"

namespace zorv {

bool ServingStopped(const Robot& robot) { return !robot.server.ServingEnabled || robot.ended; }

WaitResult ServingWait(Robot& robot, const std::function<bool()>& found, Duration limit) {
  return robot.p.loop.Wait(found, limit, [&robot] { return ServingStopped(robot); });
}

WaitResult ClientAnswerWait(Robot& robot, const std::function<bool()>& found, Duration limit) {
  return robot.p.loop.Wait(found, limit, [&robot] { return robot.ended; });
}

void CloseWhenItComes(Robot& robot, std::string_view title, Closing closing) {
  Platform& p = robot.p;
  Hwnd window = kNoWindow;
  ClientAnswerWait(
      robot,
      [&] {
        window = findchildbytitle(p.windows, FindClientFrame(p), title);
        return window != kNoWindow;
      },
      p.settings.window_wait_limit);
  if (closing == Closing::kItsParent) window = p.windows.GetParent(window);
  SendWindowClose(p, window);
}

void FocusChatConsole(Robot& robot) {
  if (robot.p.flags.ChatWindowOpen) robot.p.front_end.FocusForm(robot.chat.form);
}

void SetWindowText(Platform& p, Hwnd window, std::string_view text) {
  const std::string copy(text);
  p.windows.SendMessage(window, kWmSetText, 0, reinterpret_cast<LParam>(copy.c_str()));
}

std::string IndexText(long long n) { return " " + std::to_string(n); }

std::string TrimTrailingSpaces(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
}

}  // namespace zorv
