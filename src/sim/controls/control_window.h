#pragma once

#include <memory>
#include <utility>

#include "platform/window_host.h"

namespace zorv::sim {

// Creates a window whose procedure is `control->HandleMessage` for as long as the control
// object lives; after that the window falls back to DefWindowProc. The window holds the
// control only weakly, so the owner decides how long its callbacks may run.
template <typename Control>
Hwnd CreateControlWindow(WindowHost& host, WindowDescription description,
                         const std::shared_ptr<Control>& control) {
  description.proc = [weak = std::weak_ptr<Control>(control), host_ptr = &host](
                  Hwnd window, Msg message, WParam wparam, LParam lparam) -> LResult {
    // The lock keeps the control alive while a callback of it destroys its owner.
    if (const std::shared_ptr<Control> locked = weak.lock()) {
      return locked->HandleMessage(window, message, wparam, lparam);
    }
    return host_ptr->DefWindowProc(window, message, wparam, lparam);
  };
  return host.CreateWindow(description);
}

}  // namespace zorv::sim
