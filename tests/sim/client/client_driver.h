#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/event_loop.h"
#include "platform/window_system.h"
#include "sim/scenario.h"

namespace zorv::sim::testing {

// Works the simulated client's windows the way the robot does: through the window
// system only (finding by class and caption, window order, messages, menus).
class ClientDriver {
 public:
  ClientDriver(WindowSystem& windows, EventLoop& loop) : windows_(windows), loop_(loop) {}

  Hwnd Frame() { return windows_.FindWindow("AOL Frame25", std::nullopt); }
  Hwnd TopLevel(std::string_view class_name, std::optional<std::string_view> caption) {
    return windows_.FindWindow(class_name, caption);
  }
  // First descendant (depth first, child order) whose text begins with `title`.
  Hwnd ChildByTitle(Hwnd parent, std::string_view title);
  // First descendant of the class (case ignored).
  Hwnd ChildByClass(Hwnd parent, std::string_view class_name);
  Hwnd Next(Hwnd window) { return windows_.GetWindow(window, kGwHwndNext); }
  Hwnd Parent(Hwnd window) { return windows_.GetParent(window); }
  std::string ClassOf(Hwnd window) { return windows_.GetClassName(window); }

  std::string Text(Hwnd window);
  void SetText(Hwnd window, const std::string& text);
  // Button down, then up.
  void Click(Hwnd button);
  void Close(Hwnd window) { windows_.SendMessage(window, kWmClose, 0, 0); }
  // Runs the item whose caption begins with `item` in the menu captioned `menu`;
  // false when there is none.
  bool RunMenu(std::string_view menu, std::string_view item);
  // The caption of every item of the menu captioned `menu`.
  std::vector<std::string> MenuItems(std::string_view menu);

  // Lets virtual time run until `found` holds (at most `limit` seconds).
  bool WaitFor(const std::function<bool()>& found, double limit = 5);
  // Waits for a descendant of the frame titled `title`; 0 when it never comes.
  Hwnd WaitForChild(std::string_view title, double limit = 5);
  Hwnd WaitForTopLevel(std::string_view class_name, std::string_view caption, double limit = 5);
  // Lets `seconds` of virtual time pass.
  void Settle(double seconds = 2) { loop_.Pause(Seconds(seconds)); }

  WindowSystem& windows() { return windows_; }

 private:
  template <typename Match>
  Hwnd Search(Hwnd parent, const Match& match);

  WindowSystem& windows_;
  EventLoop& loop_;
};

// A world for client tests: signed on as "ZorvBot" and in the room; mails
//   0 "Elvis - live 1977" (FlashMail), 1 "Beatles bootleg" (New Mail),
//   2 "Gone for good" (FlashMail, dead), 3 "Stones" (both boxes);
// members Alice (ok, IMs on), Bob (mailbox full, IMs off), Carol (IMs offline), all in
// the room, and Dave (mailbox full, not in the room); private room "vip", full twice.
Scenario ClientTestScenario(int generation = 3);

}  // namespace zorv::sim::testing
