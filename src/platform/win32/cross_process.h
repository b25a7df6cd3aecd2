#pragma once

#include <cstdint>
#include <string>

#include "platform/win32/windows_api.h"
#include "platform/window_types.h"

namespace zorv::win32 {

// The process a window belongs to.
DWORD ProcessOf(HWND window);

// How a message to another process's window went.
enum class SendOutcome { kAnswered, kTimedOut, kFailed };

struct SendResult {
  SendOutcome outcome = SendOutcome::kFailed;
  LRESULT result = 0;
};

// Sends with a timeout that gives up early on a window whose thread has stopped taking
// messages (SMTO_ABORTIFHUNG); messages sent to this thread meanwhile are still handled,
// so the hook library's answers arrive during the wait.
SendResult SendWithTimeout(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                           unsigned timeout_ms, bool abort_if_hung = true, bool wide = false);

// Sends a message of the 16-bit numbering to a window of another process. The text
// messages (WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH) go as UTF-16, converted here from and
// to code page 1252: Wine's ANSI sends of them make a second send without the timeout; the list messages
// whose lParam is a buffer (LB_ADDSTRING, LB_INSERTSTRING, LB_GETTEXT) get a buffer in the
// target process's memory, written before and read back after.
SendResult SendAcross(HWND window, Msg message, WParam wparam, LParam lparam,
                      unsigned timeout_ms);

// Memory in another process, freed with the object.
class RemoteBuffer {
 public:
  RemoteBuffer(DWORD process_id, std::size_t size);
  RemoteBuffer(const RemoteBuffer&) = delete;
  RemoteBuffer& operator=(const RemoteBuffer&) = delete;
  ~RemoteBuffer();

  bool ok() const { return address_ != nullptr; }
  LPARAM address() const { return reinterpret_cast<LPARAM>(address_); }
  bool Write(const void* data, std::size_t size);
  bool Read(void* data, std::size_t size);

 private:
  HANDLE process_ = nullptr;
  void* address_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace zorv::win32
