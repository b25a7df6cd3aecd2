#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/window_types.h"

namespace zorv {

using WindowProc = std::function<LResult(Hwnd, Msg, WParam, LParam)>;

struct WindowDescription {
  std::string class_name;
  std::string caption;
  Hwnd parent = kNoWindow;  // 0: a top-level window
  WindowProc proc;          // empty: DefWindowProc alone
  bool visible = true;
  // The program that owns the window (see WindowHost::BeginProcess); kNoProcess: the
  // parent's, or the host's own.
  ProcessId process = kNoProcess;
  // The procedure leaves WM_GETTEXT and WM_GETTEXTLENGTH to DefWindowProc, so a window
  // system may answer them from the caption without calling it (while no hook selects
  // them). A window without a procedure needs no such promise.
  bool default_text = false;
};

// The hosting side of the window system: what a program that owns windows (the
// simulated chat client) uses, together with WindowSystem's SendMessage and PostMessage.
// It never reaches into the window system's internals.
class WindowHost {
 public:
  virtual ~WindowHost() = default;

  // The id of a program that starts on this host: the windows it creates with this id in
  // their description are that process's. A host that is itself one process gives its own
  // id every time and ignores the description's.
  virtual ProcessId BeginProcess() = 0;

  // A new child goes after its last sibling; a new top-level window goes before all
  // other top-level windows. Returns 0 when the parent is given but is not a window.
  virtual Hwnd CreateWindow(const WindowDescription& description) = 0;
  // Destroys the window and its descendants (children first, each gets WM_DESTROY).
  virtual bool DestroyWindow(Hwnd window) = 0;
  // Default handling: WM_SETTEXT stores the caption, WM_GETTEXT copies at most
  // wParam - 1 bytes and a NUL, WM_GETTEXTLENGTH, WM_CLOSE destroys the window.
  virtual LResult DefWindowProc(Hwnd window, Msg message, WParam wparam, LParam lparam) = 0;
  // The caption as stored, without sending a message.
  virtual std::string WindowCaption(Hwnd window) = 0;

  virtual Hmenu CreateMenu() = 0;
  virtual bool DestroyMenu(Hmenu menu) = 0;
  // `id_or_popup` is a command id, or a pop-up menu handle with kMfPopup.
  virtual bool AppendMenu(Hmenu menu, unsigned flags, unsigned id_or_popup,
                          std::string_view text) = 0;
  // Inserts before `position` (by position); past the end appends.
  virtual bool InsertMenu(Hmenu menu, unsigned position, unsigned flags, unsigned id_or_popup,
                          std::string_view text) = 0;
  virtual bool RemoveMenu(Hmenu menu, unsigned item, unsigned flags) = 0;
  virtual bool SetMenu(Hwnd window, Hmenu menu) = 0;
};

}  // namespace zorv
