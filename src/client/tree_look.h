#pragma once

#include <cstdint>
#include <optional>

#include "platform/window_system.h"

namespace zorv {

// A repeated look for windows that depends only on the window tree (which windows there
// are, their order and their texts): once it has found nothing it need not run again while
// the window system's TreeSerial stays. Across processes that spares a poll its search.
class TreeLook {
 public:
  // Whether the look must run: the tree has moved since it last found nothing (or it never
  // ran). The serial is read now, before the look, so a change during it is seen next time.
  bool Due(WindowSystem& windows) {
    serial_ = windows.TreeSerial();
    return !nothing_at_ || *nothing_at_ != serial_;
  }
  // The look that was due found nothing.
  void FoundNothing() { nothing_at_ = serial_; }

 private:
  std::uint64_t serial_ = 0;
  std::optional<std::uint64_t> nothing_at_;
};

}  // namespace zorv
