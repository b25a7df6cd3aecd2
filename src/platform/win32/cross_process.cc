#include "platform/win32/cross_process.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace zorv::win32 {

DWORD ProcessOf(HWND window) {
  DWORD process_id = 0;
  GetWindowThreadProcessId(window, &process_id);
  return process_id;
}

SendResult SendWithTimeout(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                           unsigned timeout_ms, bool abort_if_hung, bool wide) {
  DWORD_PTR result = 0;
  SetLastError(0);
  const UINT flags = abort_if_hung ? SMTO_ABORTIFHUNG : SMTO_NORMAL;
  const LRESULT sent =
      wide ? SendMessageTimeoutW(window, message, wparam, lparam, flags, timeout_ms, &result)
           : SendMessageTimeoutA(window, message, wparam, lparam, flags, timeout_ms, &result);
  if (sent != 0) {
    return {SendOutcome::kAnswered, static_cast<LRESULT>(result)};
  }
  const DWORD error = GetLastError();
  // A hung window fails at once with no error set; both are a client that did not answer.
  if (error == ERROR_TIMEOUT || error == 0) return {SendOutcome::kTimedOut, 0};
  return {SendOutcome::kFailed, 0};
}

RemoteBuffer::RemoteBuffer(DWORD process_id, std::size_t size) : size_(size) {
  process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE |
                             PROCESS_QUERY_INFORMATION,
                         FALSE, process_id);
  if (process_ == nullptr) return;
  address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

RemoteBuffer::~RemoteBuffer() {
  if (address_ != nullptr) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
  if (process_ != nullptr) CloseHandle(process_);
}

bool RemoteBuffer::Write(const void* data, std::size_t size) {
  SIZE_T written = 0;
  return ok() && size <= size_ &&
         WriteProcessMemory(process_, address_, data, size, &written) && written == size;
}

bool RemoteBuffer::Read(void* data, std::size_t size) {
  SIZE_T read = 0;
  return ok() && size <= size_ &&
         ReadProcessMemory(process_, address_, data, size, &read) && read == size;
}

namespace {

// LB_ADDSTRING, LB_INSERTSTRING: the text goes over first.
SendResult SendText(HWND window, Msg message, WParam wparam, const char* text,
                    unsigned timeout_ms) {
  const std::size_t size = std::strlen(text) + 1;
  RemoteBuffer buffer(ProcessOf(window), size);
  if (!buffer.Write(text, size)) return {SendOutcome::kFailed, 0};
  return SendWithTimeout(window, message, wparam, buffer.address(), timeout_ms);
}

// LB_GETTEXT: the caller's buffer has room for the entry, as it has on the platform; the
// entry's length is asked first to size the buffer over there.
SendResult ReceiveText(HWND window, WParam index, char* out, unsigned timeout_ms) {
  const SendResult length = SendWithTimeout(window, kLbGetTextLen, index, 0, timeout_ms);
  if (length.outcome != SendOutcome::kAnswered || length.result < 0) return length;
  const std::size_t size = static_cast<std::size_t>(length.result) + 1;
  RemoteBuffer buffer(ProcessOf(window), size);
  std::vector<char> zeros(size, '\0');
  if (!buffer.Write(zeros.data(), size)) return {SendOutcome::kFailed, 0};
  const SendResult got = SendWithTimeout(window, kLbGetText, index, buffer.address(), timeout_ms);
  if (got.outcome != SendOutcome::kAnswered || got.result < 0) return got;
  std::vector<char> copy(size, '\0');
  if (!buffer.Read(copy.data(), size)) return {SendOutcome::kFailed, 0};
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(got.result), size - 1);
  std::memcpy(out, copy.data(), n);
  out[n] = '\0';
  return got;
}

constexpr UINT kCodePage = 1252;

SendResult SetTextWide(HWND window, const char* text, unsigned timeout_ms) {
  const int n = static_cast<int>(std::strlen(text));
  std::wstring wide(static_cast<std::size_t>(n) + 1, L'\0');
  MultiByteToWideChar(kCodePage, 0, text, n, wide.data(), n);
  return SendWithTimeout(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()),
                         timeout_ms, true, true);
}

// At most size - 1 bytes and a NUL, as the 16-bit platform copies; 1252 text has one
// UTF-16 unit per byte.
SendResult GetTextWide(HWND window, WParam size, char* out, unsigned timeout_ms) {
  if (size == 0 || out == nullptr) return {SendOutcome::kAnswered, 0};
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  SendResult got = SendWithTimeout(window, WM_GETTEXT, size,
                                   reinterpret_cast<LPARAM>(wide.data()), timeout_ms, true, true);
  if (got.outcome != SendOutcome::kAnswered) return got;
  const int units = static_cast<int>(std::min<LRESULT>(std::max<LRESULT>(got.result, 0),
                                                       static_cast<LRESULT>(size - 1)));
  const int bytes = WideCharToMultiByte(kCodePage, 0, wide.data(), units, out,
                                        static_cast<int>(size - 1), nullptr, nullptr);
  out[bytes] = '\0';
  got.result = bytes;
  return got;
}

}  // namespace

SendResult SendAcross(HWND window, Msg message, WParam wparam, LParam lparam,
                      unsigned timeout_ms) {
  if (message == kWmGetTextLength) {
    return SendWithTimeout(window, WM_GETTEXTLENGTH, 0, 0, timeout_ms, true, true);
  }
  if (message == kWmSetText && lparam != 0) {
    return SetTextWide(window, reinterpret_cast<const char*>(lparam), timeout_ms);
  }
  if (message == kWmGetText) return GetTextWide(window, wparam, reinterpret_cast<char*>(lparam), timeout_ms);
  if (lparam != 0) {
    // 0x0401 is also BM_SETCHECK, whose lParam is always 0.
    if (message == kLbAddString || message == kLbInsertString) {
      return SendText(window, message, wparam, reinterpret_cast<const char*>(lparam), timeout_ms);
    }
    if (message == kLbGetText) {
      return ReceiveText(window, wparam, reinterpret_cast<char*>(lparam), timeout_ms);
    }
  }
  return SendWithTimeout(window, message, wparam, static_cast<LPARAM>(lparam), timeout_ms);
}

}  // namespace zorv::win32
