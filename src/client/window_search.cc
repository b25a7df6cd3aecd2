#include "client/window_search.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/text.h"

namespace zorv {
namespace {

// Pushes the window's children so that the first child is popped first.
void PushChildren(WindowSystem& windows, Hwnd window, std::vector<Hwnd>& pending) {
  const std::size_t mark = pending.size();
  for (Hwnd child = windows.GetWindow(window, kGwChild); child != kNoWindow;
       child = windows.GetWindow(child, kGwHwndNext)) {
    pending.push_back(child);
  }
  std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(mark), pending.end());
}

template <typename Match>
Hwnd SearchDescendants(WindowSystem& windows, Hwnd parent, const Match& match) {
  if (parent == kNoWindow) return kNoWindow;
  // An explicit stack keeps deep trees off the call stack.
  std::vector<Hwnd> pending;
  PushChildren(windows, parent, pending);
  while (!pending.empty()) {
    const Hwnd window = pending.back();
    pending.pop_back();
    if (match(window)) return window;
    PushChildren(windows, window, pending);
  }
  return kNoWindow;
}

// The window after `window` in the same order as SearchDescendants, without a stack: its
// first child, else its next sibling, else the next sibling of the nearest ancestor below
// `parent` that has one. For a match that sends no message, so the tree stands still.
Hwnd NextDescendant(WindowSystem& windows, Hwnd parent, Hwnd window) {
  if (const Hwnd child = windows.GetWindow(window, kGwChild); child != kNoWindow) return child;
  for (Hwnd w = window; w != parent && w != kNoWindow; w = windows.GetParent(w)) {
    if (const Hwnd next = windows.GetWindow(w, kGwHwndNext); next != kNoWindow) return next;
  }
  return kNoWindow;
}

}  // namespace

Hwnd findchildbyclass(WindowSystem& windows, Hwnd parent, std::string_view class_name) {
  // Called on every housekeeping and serving tick: it allocates nothing.
  if (parent == kNoWindow) return kNoWindow;
  for (Hwnd w = windows.GetWindow(parent, kGwChild); w != kNoWindow;
       w = NextDescendant(windows, parent, w)) {
    if (EqualsIgnoreCase(windows.GetClassName(w), class_name)) return w;
  }
  return kNoWindow;
}

Hwnd findchildbytitle(WindowSystem& windows, Hwnd parent, std::string_view title) {
  // A prefix compare needs no more of each text than the title's length: one buffer of
  // that size serves every window, however long their texts are.
  std::string buffer(title.size() + 1, '\0');
  return SearchDescendants(windows, parent, [&](Hwnd w) {
    const LResult copied =
        windows.SendMessage(w, kWmGetText, static_cast<WParam>(buffer.size()),
                            reinterpret_cast<LParam>(buffer.data()));
    const std::size_t n = copied > 0 ? static_cast<std::size_t>(copied) : 0;
    return std::string_view(buffer.data(), std::min(n, title.size())) == title;
  });
}

}  // namespace zorv
