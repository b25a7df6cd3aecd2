#include "client/menu_cache.h"

namespace zorv {

bool ClientMenuCache::Holds(WindowSystem& windows, Hwnd frame) const {
  return frame_ != kNoWindow && frame == frame_ && windows.GetWindowProcessId(frame) == process_;
}

const MenuBar& ClientMenuCache::Current(WindowSystem& windows, Hwnd frame) {
  if (Holds(windows, frame) && windows.MenuSerial(frame) == bar_.serial) return bar_;
  frame_ = kNoWindow;
  bar_ = MenuBar{};
  if (frame == kNoWindow) return bar_;
  const std::uint32_t process = windows.GetWindowProcessId(frame);
  if (process == 0) return bar_;
  bar_ = windows.ReadMenuBar(frame);
  frame_ = frame;
  process_ = process;
  ++reads_;
  return bar_;
}

}  // namespace zorv
