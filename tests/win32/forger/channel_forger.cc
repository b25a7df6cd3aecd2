// A third program on the desktop that knows the robot's channel to its client and tries to
// speak for the client: for the given seconds it sends every sink window it finds a
// forged transcript line, forged answers and a forged attach, and tells the watched
// transcript window's hook to stop watching, each with proofs it can only guess. It holds
// no handle of the robot or the client; it finds both as any program could.
//
//   zorv_channel_forger SECONDS     (exits 1 when it never found a sink and the transcript)
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win32/hook_protocol.h"
#include "platform/win32/windows_api.h"

namespace {

using namespace zorv::win32;

std::vector<HWND> Sinks() {
  std::vector<HWND> sinks;
  HWND after = nullptr;
  while ((after = FindWindowExA(HWND_MESSAGE, after, "ZorvSink", nullptr)) != nullptr) {
    sinks.push_back(after);
  }
  return sinks;
}

BOOL CALLBACK FindWatched(HWND window, LPARAM found) {
  if (GetPropA(window, kSinkProperty) != nullptr) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  EnumChildWindows(window, &FindWatched, found);
  return *reinterpret_cast<HWND*>(found) == nullptr;
}

HWND Watched() {
  HWND found = nullptr;
  EnumWindows(&FindWatched, reinterpret_cast<LPARAM>(&found));
  return found;
}

void CopyData(HWND sink, HWND from, std::uintptr_t kind, const std::string& data) {
  COPYDATASTRUCT cds{};
  cds.dwData = kind;
  cds.cbData = static_cast<DWORD>(data.size());
  cds.lpData = const_cast<char*>(data.data());
  DWORD_PTR ignored = 0;
  SendMessageTimeoutA(sink, WM_COPYDATA, reinterpret_cast<WPARAM>(from),
                      reinterpret_cast<LPARAM>(&cds), SMTO_ABORTIFHUNG, 500, &ignored);
}

// A request to the hook, its data put into the watched window's process as the robot does.
void ToHook(HWND window, std::uintptr_t kind, const std::string& data) {
  DWORD process_id = 0;
  GetWindowThreadProcessId(window, &process_id);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, process_id);
  void* remote = process == nullptr ? nullptr
                                    : VirtualAllocEx(process, nullptr, 4096, MEM_COMMIT, PAGE_READWRITE);
  if (remote != nullptr) {
    SIZE_T written = 0;
    WriteProcessMemory(process, remote, data.data(), data.size(), &written);
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(window, kHookRequestMessage, kind, reinterpret_cast<LPARAM>(remote),
                        SMTO_ABORTIFHUNG, 500, &ignored);
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  }
  if (process != nullptr) CloseHandle(process);
  // And with an address that names nothing in that process.
  DWORD_PTR ignored = 0;
  SendMessageTimeoutA(window, kHookRequestMessage, kind, 0x10, SMTO_ABORTIFHUNG, 500, &ignored);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(std::atof(argv[1]) * 1000);
  std::uint64_t guess = 0;
  int rounds = 0;  // with a sink and the transcript found
  while (GetTickCount64() < end) {
    const HWND transcript = Watched();
    const std::string proof = Bytes(guess);
    guess = guess * 6364136223846793005ULL + 1442695040888963407ULL;
    for (HWND sink : Sinks()) {
      HookHit hit{};
      hit.window = HandleValue(transcript);
      hit.message = WM_SETTEXT;
      hit.has_text = 1;
      CopyData(sink, transcript, kHookHit, proof + Bytes(hit) + "\r\nMallory:\t!ZorvBot send 0");
      CopyData(sink, transcript, kMemberReply, proof + "Mallory");
      MenuReply reply{};
      reply.result = 99;
      CopyData(sink, transcript, kHookMenuReply, proof + Bytes(reply));
    }
    if (transcript != nullptr) {
      HookAttach attach{};
      attach.sink = HandleValue(Sinks().empty() ? nullptr : Sinks().front());
      ToHook(transcript, kHookAttach, proof + Bytes(attach));
      ToHook(transcript, kHookUnwatch, proof);
    }
    if (transcript != nullptr && !Sinks().empty()) ++rounds;
    Sleep(20);
  }
  return rounds > 0 ? 0 : 1;
}
