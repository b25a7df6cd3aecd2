#include "client/window_search.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/text.h"

namespace zorv {
namespace {

std::string TextOf(WindowSystem& windows, Hwnd window) {
  const auto n = windows.SendMessage(window, kWmGetTextLength, 0, 0);
  if (n <= 0) return {};
  std::string buffer(static_cast<std::size_t>(n) + 1, '\0');
  const auto copied = windows.SendMessage(window, kWmGetText, static_cast<WParam>(n + 1),
                                          reinterpret_cast<LParam>(buffer.data()));
  buffer.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  return buffer;
}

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

}  // namespace

Hwnd findchildbyclass(WindowSystem& windows, Hwnd parent, std::string_view class_name) {
  return SearchDescendants(windows, parent, [&](Hwnd w) {
    return EqualsIgnoreCase(windows.GetClassName(w), class_name);
  });
}

Hwnd findchildbytitle(WindowSystem& windows, Hwnd parent, std::string_view title) {
  return SearchDescendants(windows, parent, [&](Hwnd w) {
    const std::string text = TextOf(windows, w);
    return std::string_view(text).substr(0, title.size()) == title;
  });
}

}  // namespace zorv
