#pragma once

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/win32/windows_api.h"

// zorv-client.exe (the simulated client on real windows) in a process of its own, for the
// Win32 tests and benchmarks.
namespace zorv::win32 {

// A signed-on client in a room with Alice and Bob, reacting at once, with one mail; Alice
// speaks at 6 s.
inline constexpr char kClientScenario[] = R"(
[run]
seed = 3
duration = 120
[client]
generation = 3
screen_name = "ZorvBot"
in_room = true
latency = 0
[[mail]]
subject = "Elvis - live 1977"
[[member]]
name = "Alice"
[[member]]
name = "Bob"
[[event]]
at = 6
who = "Alice"
say = "six seconds in"
)";

// `name` in the folder of this program.
inline std::string BesideThisProgram(const std::string& name) {
  char path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string dir(path, n);
  return dir.substr(0, dir.find_last_of("\\/") + 1) + name;
}

// The client on a scenario, started and up once it signals ready; ended with the object.
class ClientHostProcess {
 public:
  ClientHostProcess() = default;
  ClientHostProcess(const ClientHostProcess&) = delete;
  ClientHostProcess& operator=(const ClientHostProcess&) = delete;
  ~ClientHostProcess() { End(); }

  // Writes `scenario` to `file_name` in the temporary folder and starts the client on it;
  // true once it is ready (within 30 s).
  bool Start(const std::string& scenario, const std::string& file_name) {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    scenario_path_ = std::string(temp) + file_name;
    std::ofstream(scenario_path_) << scenario;
    const std::string ready_name = "ZorvClientReady" + std::to_string(GetCurrentProcessId());
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, ready_name.c_str());
    std::string command = "\"" + BesideThisProgram("zorv-client.exe") + "\" \"" + scenario_path_ +
                          "\" --quiet --ready-event " + ready_name;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    bool up = CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, &startup, &info_) != 0;
    if (up) {
      HANDLE waits[2] = {ready, info_.hProcess};
      up = WaitForMultipleObjects(2, waits, FALSE, 30'000) == WAIT_OBJECT_0;
    }
    CloseHandle(ready);
    return up;
  }
  // Kills the client if it still runs.
  void End() {
    if (info_.hProcess != nullptr) {
      TerminateProcess(info_.hProcess, 0);
      WaitForSingleObject(info_.hProcess, 10'000);
      CloseHandle(info_.hThread);
      CloseHandle(info_.hProcess);
      info_ = {};
    }
    if (!scenario_path_.empty()) std::remove(scenario_path_.c_str());
    scenario_path_.clear();
  }
  PROCESS_INFORMATION& info() { return info_; }

 private:
  PROCESS_INFORMATION info_{};
  std::string scenario_path_;
};

}  // namespace zorv::win32
