#include "sim/controls/check_box.h"

#include "sim/controls/control_window.h"

namespace zorv::sim {

std::shared_ptr<CheckBox> CheckBox::Create(WindowHost& host, WindowDescription description, bool checked) {
  return CreateControlWindow(host, std::move(description),
                             std::unique_ptr<CheckBox>(new CheckBox(host, checked)),
                             &CheckBox::hwnd_);
}

void CheckBox::Change(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  if (on_change) {
    const std::function<void(bool)> change = on_change;
    change(checked);
  }
}

LResult CheckBox::HandleMessage(Hwnd window, Msg message, WParam wparam, LParam lparam) {
  switch (message) {
    case kBmSetCheck:
      Change(wparam != 0);
      return 0;
    case kBmGetCheck:
      return checked_ ? 1 : 0;
    case kWmLButtonDown:
      pressed_ = true;
      return 0;
    case kWmLButtonUp:
      if (pressed_) {
        pressed_ = false;
        Change(!checked_);
      }
      return 0;
    default:
      return host_.DefWindowProc(window, message, wparam, lparam);
  }
}

}  // namespace zorv::sim
