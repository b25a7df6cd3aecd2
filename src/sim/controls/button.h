#pragma once

#include <functional>
#include <memory>

#include "platform/window_host.h"

namespace zorv::sim {

// A push button: WM_LBUTTONDOWN followed by WM_LBUTTONUP is a click. An up without a
// down before it does nothing; a down alone waits for its up.
class Button {
 public:
  // Creates the window from `description` (its proc is replaced). hwnd() is 0 when the window
  // could not be made.
  static std::shared_ptr<Button> Create(WindowHost& host, WindowDescription description);

  Hwnd hwnd() const { return hwnd_; }
  bool pressed() const { return pressed_; }

  // Runs inside the WM_LBUTTONUP that completes a click; may destroy the button.
  std::function<void()> on_click;

  LResult HandleMessage(Hwnd window, Msg message, WParam wparam, LParam lparam);

 private:
  explicit Button(WindowHost& host) : host_(host) {}

  WindowHost& host_;
  Hwnd hwnd_ = kNoWindow;
  bool pressed_ = false;
};

}  // namespace zorv::sim
