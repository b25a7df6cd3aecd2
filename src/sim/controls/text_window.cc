#include "sim/controls/text_window.h"

#include "sim/controls/control_window.h"

namespace zorv::sim {

std::shared_ptr<TextWindow> TextWindow::Create(WindowHost& host, WindowDescription description) {
  return CreateControlWindow(host, std::move(description),
                             std::unique_ptr<TextWindow>(new TextWindow(host)), &TextWindow::hwnd_);
}

LResult TextWindow::HandleMessage(Hwnd window, Msg message, WParam wparam, LParam lparam) {
  const LResult result = host_.DefWindowProc(window, message, wparam, lparam);
  if (message == kWmSetText && on_text_set) {
    const std::function<void(const std::string&)> text_set = on_text_set;
    text_set(host_.WindowCaption(window));
  }
  return result;
}

}  // namespace zorv::sim
