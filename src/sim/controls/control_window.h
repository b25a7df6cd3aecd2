#pragma once

#include <memory>
#include <utility>

#include "platform/window_host.h"

namespace zorv::sim {

// What a control's window procedure knows of its control: whether it still lives and how
// many of its procedures are running. The window system runs on one thread, so nothing
// here is counted atomically (a weak_ptr's lock would be, on every message).
template <typename Control>
struct ControlLife {
  Control* control = nullptr;  // null once destroyed
  int running = 0;             // its procedures now on the stack
  bool released = false;       // its owners have let go of it
};

// Makes `made` a shared control with a window from `description` whose procedure is
// `control->HandleMessage` for as long as the control lives; after that the window falls
// back to DefWindowProc. The window does not own the control: when its owners let go
// while one of its procedures runs (a callback of it destroys its owner), it lives until
// that procedure returns. Sets the control's `hwnd` member to the window.
template <typename Control>
std::shared_ptr<Control> CreateControlWindow(WindowHost& host, WindowDescription description,
                                             std::unique_ptr<Control> made,
                                             Hwnd Control::*hwnd) {
  auto life = std::make_shared<ControlLife<Control>>();
  life->control = made.get();
  std::shared_ptr<Control> control(made.release(), [life](Control* gone) {
    life->released = true;
    if (life->running == 0) {
      life->control = nullptr;
      delete gone;
    }
  });
  // Controls keep their text as the window's caption.
  description.default_text = true;
  description.proc = [life, host_ptr = &host](Hwnd window, Msg message, WParam wparam,
                                              LParam lparam) -> LResult {
    // A copy, not a lock: the life stays even should a host drop this procedure meanwhile.
    const std::shared_ptr<ControlLife<Control>> keep = life;
    ControlLife<Control>& state = *keep;
    if (state.control == nullptr) return host_ptr->DefWindowProc(window, message, wparam, lparam);
    struct Running {
      ControlLife<Control>& state;
      explicit Running(ControlLife<Control>& s) : state(s) { ++state.running; }
      ~Running() {
        if (--state.running == 0 && state.released && state.control != nullptr) {
          Control* gone = std::exchange(state.control, nullptr);
          delete gone;
        }
      }
    } running(state);
    return state.control->HandleMessage(window, message, wparam, lparam);
  };
  (*control).*hwnd = host.CreateWindow(description);
  return control;
}

}  // namespace zorv::sim
