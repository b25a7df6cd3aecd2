#include "sim/controls/button.h"

#include "sim/controls/control_window.h"

namespace zorv::sim {

std::shared_ptr<Button> Button::Create(WindowHost& host, WindowDescription description) {
  return CreateControlWindow(host, std::move(description),
                             std::unique_ptr<Button>(new Button(host)), &Button::hwnd_);
}

LResult Button::HandleMessage(Hwnd window, Msg message, WParam wparam, LParam lparam) {
  switch (message) {
    case kWmLButtonDown:
      pressed_ = true;
      return 0;
    case kWmLButtonUp:
      if (pressed_) {
        pressed_ = false;
        if (on_click) {
          const std::function<void()> click = on_click;  // the handler may replace itself
          click();
        }
      }
      return 0;
    default:
      return host_.DefWindowProc(window, message, wparam, lparam);
  }
}

}  // namespace zorv::sim
