#pragma once

#include <functional>
#include <memory>

#include "platform/window_host.h"

namespace zorv::sim {

// A check box: BM_SETCHECK (wParam 0 clears, non-zero sets), BM_GETCHECK (0 or 1), and a
// click (WM_LBUTTONDOWN then WM_LBUTTONUP) toggles it.
class CheckBox {
 public:
  // Creates the window from `description` (its proc is replaced).
  static std::shared_ptr<CheckBox> Create(WindowHost& host, WindowDescription description,
                                          bool checked = false);

  Hwnd hwnd() const { return hwnd_; }
  bool checked() const { return checked_; }
  // Sets the state without calling on_change.
  void SetChecked(bool checked) { checked_ = checked; }

  // Called with the new state when a message changes it.
  std::function<void(bool checked)> on_change;

  LResult HandleMessage(Hwnd window, Msg message, WParam wparam, LParam lparam);

 private:
  explicit CheckBox(WindowHost& host, bool checked) : host_(host), checked_(checked) {}
  void Change(bool checked);

  WindowHost& host_;
  Hwnd hwnd_ = kNoWindow;
  bool checked_;
  bool pressed_ = false;
};

}  // namespace zorv::sim
