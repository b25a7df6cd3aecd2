#pragma once

#include "platform/window_types.h"

namespace zorv {

// The chat client's frame and the process that owns it. A frame of another process, even
// under the same handle, is another client.
struct ClientFrameId {
  Hwnd frame = kNoWindow;
  ProcessId process = kNoProcess;

  bool empty() const { return frame == kNoWindow; }
  friend bool operator==(const ClientFrameId&, const ClientFrameId&) = default;
};

// The client the robot serves: bound to the first frame it finds and kept while that frame
// lives. It is the one window handle the robot keeps from one operation to the next.
struct ClientBinding {
  // Empty before the first client was found, and after the bound one went away.
  ClientFrameId bound;
  // Whether a client was ever bound: once one was, a new frame is taken only on purpose
  // (the robot follows its client through a restart), never by a lookup.
  bool ever_bound = false;

  bool lost() const { return ever_bound && bound.empty(); }
};

}  // namespace zorv
