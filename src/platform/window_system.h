#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/menu_bar.h"
#include "platform/window_types.h"

namespace zorv {

// Sees a selected message before the target window's procedure does.
using MessageHookFn = std::function<void(Hwnd, Msg, WParam, LParam)>;
using HookId = std::uint32_t;

// A window found among the children of a child of the window searched.
struct Grandchild {
  Hwnd child = kNoWindow;
  Hwnd grandchild = kNoWindow;
  bool operator==(const Grandchild&) const = default;
};

// A child and its text.
struct ChildText {
  Hwnd child = kNoWindow;
  std::string text;
  bool operator==(const ChildText&) const = default;
};

// The window-system operations the robot uses to work the chat client. Plain values
// and text buffers cross this interface, so a native 16/32-bit host can implement it.
//
// Every operation accepts handle 0 (and any stale handle) and then does nothing and
// yields 0, "" or false. A handle, once its window is destroyed, never names another
// window while any code could still hold it.
class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // First top-level window whose class equals `class_name` and whose caption equals
  // `caption`, both compared without regard to case; a nullopt argument matches any.
  virtual Hwnd FindWindow(std::optional<std::string_view> class_name,
                          std::optional<std::string_view> caption) = 0;
  virtual Hwnd GetParent(Hwnd window) = 0;
  // kGwHwndNext: the next sibling in child order; kGwChild: the first child; also
  // kGwHwndFirst, kGwHwndLast, kGwHwndPrev among siblings.
  virtual Hwnd GetWindow(Hwnd window, unsigned relation) = 0;
  Hwnd GetNextWindow(Hwnd window, unsigned relation) { return GetWindow(window, relation); }
  virtual bool IsWindow(Hwnd window) = 0;
  // The process that owns the window; kNoProcess for 0 or a window that is gone.
  virtual ProcessId GetWindowProcessId(Hwnd window) = 0;
  virtual std::string GetClassName(Hwnd window) = 0;

  // Gives the focus to `window`; returns the window that had it.
  virtual Hwnd SetFocus(Hwnd window) = 0;
  virtual Hwnd GetFocus() = 0;
  virtual bool ShowWindow(Hwnd window, int command) = 0;
  virtual bool IsWindowVisible(Hwnd window) = 0;
  virtual bool SetWindowPos(Hwnd window, int insert_after, int x, int y, int cx, int cy,
                            unsigned flags) = 0;
  virtual void ReleaseCapture() = 0;

  // Delivers the message to the window's hooks, then its procedure, and returns the
  // procedure's result. Synchronous: the window has acted when this returns.
  virtual LResult SendMessage(Hwnd window, Msg message, WParam wparam, LParam lparam) = 0;
  // Queues the message for the next yield. Text parameters are copied.
  virtual bool PostMessage(Hwnd window, Msg message, WParam wparam, LParam lparam) = 0;
  // WM_GETTEXT into `buffer` of `max_count` bytes: at most max_count - 1 bytes and a NUL.
  virtual int GetWindowText(Hwnd window, char* buffer, int max_count) = 0;

  virtual Hmenu GetMenu(Hwnd window) = 0;
  virtual Hmenu GetSubMenu(Hmenu menu, int position) = 0;
  // -1 for no menu.
  virtual int GetMenuItemCount(Hmenu menu) = 0;
  // kNoMenuItemId for a pop-up entry or a position past the end.
  virtual unsigned GetMenuItemID(Hmenu menu, int position) = 0;
  // Copies at most max_count - 1 bytes of the item's caption and a NUL; returns the
  // number of bytes copied. A separator writes just the NUL and returns 0; a missing
  // item leaves the buffer untouched and returns 0.
  virtual int GetMenuString(Hmenu menu, unsigned item, char* buffer, int max_count,
                            unsigned flags) = 0;

  // The message hook: `fn` sees each of `messages` (all messages when empty) sent to
  // `target` before its procedure does. Removing an unknown id does nothing.
  virtual HookId SetMessageHook(Hwnd target, std::vector<Msg> messages, MessageHookFn fn) = 0;
  virtual void RemoveMessageHook(HookId id) = 0;

  // A number that moves whenever a window is made or destroyed, changes its place among
  // its siblings or has its caption set: a caller that walked the tree and found nothing
  // need not walk it again while the number stays. A window system that cannot tell gives
  // a new number on every call, so its callers always walk.
  virtual std::uint64_t TreeSerial() { return ++untracked_tree_serial_; }

  // The first child of `parent` after `after` (0: from the first child), in child order,
  // whose whole text is `text` (as GetWindowText gives it with room for one character
  // more); 0 when none. This one reads the children's texts one by one; a window system
  // that can look in one go does.
  virtual Hwnd FindChildWithText(Hwnd parent, std::string_view text, Hwnd after = kNoWindow);
  // Every child of each child of `parent` whose whole text is `text`, as FindChildWithText
  // finds them, in child order (each child's, then its next sibling's). This one asks
  // FindChildWithText child by child; a window system that can search in one go does.
  virtual std::vector<Grandchild> FindGrandchildrenWithText(Hwnd parent, std::string_view text);
  // `parent`'s children in child order, each with its text as GetWindowText copies it into
  // a buffer of `max_count` bytes (at most max_count - 1 of them). This one reads them one
  // by one; a window system that can read them in one go does.
  virtual std::vector<ChildText> ReadChildTexts(Hwnd parent, int max_count);
  // A number that stays while `window`'s menu bar and the pop-up menus of its entries keep
  // every caption, id and position, and moves when any of them changes: a caller that read
  // them need not read them again while it stays. A window system that cannot tell gives a
  // new number on every call.
  virtual std::uint64_t MenuSerial(Hwnd window);
  // `window`'s menu bar and the pop-up menus of its entries, whole, with the MenuSerial
  // they were read under; no menus for no window or a window without a menu. This one
  // reads them item by item with the functions above; a window system that can read them
  // in one go does.
  virtual MenuBar ReadMenuBar(Hwnd window);

 private:
  std::uint64_t untracked_tree_serial_ = 0;
  std::uint64_t untracked_menu_serial_ = 0;
};

// The zero-terminated text at a message's lParam address.
std::string agGetStringFromLPSTR(LParam address);

}  // namespace zorv
