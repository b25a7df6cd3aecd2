#pragma once

#include <cstdint>

#include "platform/menu_bar.h"
#include "platform/window_system.h"

namespace zorv {

// The client frame's menus as last read, kept while that frame lives and its menus stay:
// a frame of another handle or process (a client that quit and started again, a second
// client), or menus whose items changed (the window system's MenuSerial moved), are read
// again. The frame's handle is the only window handle kept between operations.
class ClientMenuCache {
 public:
  // `frame`'s menus as they are now: those kept while the frame and its MenuSerial are
  // the same, else read whole. No menus for frame 0 or a window that is gone.
  const MenuBar& Current(WindowSystem& windows, Hwnd frame);
  // How many times the menus were read whole.
  int reads() const { return reads_; }

 private:
  bool Holds(WindowSystem& windows, Hwnd frame) const;

  Hwnd frame_ = kNoWindow;
  std::uint32_t process_ = 0;
  MenuBar bar_;
  int reads_ = 0;
};

}  // namespace zorv
