#pragma once

#include <cstddef>

#include "platform/window_types.h"

namespace zorv {

// The chat client's own helper library.
class ClientLibrary {
 public:
  virtual ~ClientLibrary() = default;

  // Writes the screen name of the room member at `position` (from 0), ended by a NUL,
  // into `buffer` of `size` bytes; the rest of the buffer keeps what it held. Writes
  // nothing when there is no member there or no room. Returns the name's length.
  virtual int AOLGetList(int position, char* buffer, std::size_t size) = 0;

  // The frame of the client the robot serves, whenever the robot binds one: a library that
  // reaches the client from outside asks that client, not whichever runs beside it.
  virtual void FollowClientFrame(Hwnd /*frame*/) {}
};

}  // namespace zorv
