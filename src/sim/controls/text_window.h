#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/window_host.h"

namespace zorv::sim {

// A plain text window (edit box, static text, transcript view): DefWindowProc keeps its
// text; the owner may watch WM_SETTEXT.
class TextWindow {
 public:
  // Creates the window from `description` (its proc is replaced).
  static std::shared_ptr<TextWindow> Create(WindowHost& host, WindowDescription description);

  Hwnd hwnd() const { return hwnd_; }
  // The text as stored; "" once the window is gone.
  std::string text() const { return host_.WindowCaption(hwnd_); }

  // Called after WM_SETTEXT has stored the text, with that text.
  std::function<void(const std::string& text)> on_text_set;

  LResult HandleMessage(Hwnd window, Msg message, WParam wparam, LParam lparam);

 private:
  explicit TextWindow(WindowHost& host) : host_(host) {}

  WindowHost& host_;
  Hwnd hwnd_ = kNoWindow;
};

}  // namespace zorv::sim
