#include "app/client_process_run.h"

#include <iostream>

#ifdef _WIN32
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/data_dir.h"
#include "app/desktop_robot.h"
#include "app/interrupt_watch.h"
#include "app/operator_actions.h"
#include "app/operator_recording.h"
#include "app/robot_world.h"
#include "app/run_outputs.h"
#include "app/state_dump.h"
#include "platform/event_loop.h"
#include "platform/settings.h"
#include "robot/robot.h"
#include "sim/event_recorder.h"
#include "sim/scenario.h"
#endif

namespace zorv {

#ifndef _WIN32

int RunClientProcessSimulation(const SimulationOptions&) {
  std::cerr << "zorv: --client-process needs the Windows build (scripts/win32.sh run ...)\n";
  return 1;
}

#else

namespace {

// How long the client gets to put its windows up, and to end once told to.
constexpr DWORD kClientStartMs = 30'000;
constexpr DWORD kClientEndMs = 15'000;

std::string Quoted(const std::string& arg) { return "\"" + arg + "\""; }

std::string BesideThisProgram(const std::string& name) {
  char path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string dir(path, n);
  const std::size_t slash = dir.find_last_of("\\/");
  return slash == std::string::npos ? name : dir.substr(0, slash + 1) + name;
}

// One process of the client, ended (politely, then not) when this goes.
class ClientProcess {
 public:
  // Both processes' clocks start as the client says it is ready: one time base.
  bool Start(const SimulationOptions& options, const std::optional<std::string>& events_path) {
    const std::string id = std::to_string(GetCurrentProcessId());
    ready_name_ = "ZorvClientReady" + id;
    quit_name_ = "ZorvClientQuit" + id;
    ready_ = CreateEventA(nullptr, TRUE, FALSE, ready_name_.c_str());
    quit_ = CreateEventA(nullptr, TRUE, FALSE, quit_name_.c_str());
    std::string command = Quoted(BesideThisProgram("zorv-client.exe")) + " " +
                          Quoted(options.scenario_path) + " --ready-event " + ready_name_ +
                          " --quit-event " + quit_name_;
    if (options.seed) command += " --seed " + std::to_string(*options.seed);
    if (events_path) command += " --events " + Quoted(*events_path);
    if (options.quiet) command += " --quiet";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
      std::cerr << "zorv: cannot start " << BesideThisProgram("zorv-client.exe") << "\n";
      return false;
    }
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    HANDLE waits[2] = {ready_, process_};
    if (WaitForMultipleObjects(2, waits, FALSE, kClientStartMs) != WAIT_OBJECT_0) {
      std::cerr << "zorv: the chat client did not start\n";
      return false;
    }
    return true;
  }
  bool Ended() const { return process_ == nullptr || WaitForSingleObject(process_, 0) == WAIT_OBJECT_0; }
  void End() {
    if (process_ == nullptr) return;
    SetEvent(quit_);
    if (WaitForSingleObject(process_, kClientEndMs) != WAIT_OBJECT_0) TerminateProcess(process_, 1);
    CloseHandle(process_);
    process_ = nullptr;
  }
  ~ClientProcess() {
    End();
    if (ready_ != nullptr) CloseHandle(ready_);
    if (quit_ != nullptr) CloseHandle(quit_);
  }

 private:
  std::string ready_name_;
  std::string quit_name_;
  HANDLE ready_ = nullptr;
  HANDLE quit_ = nullptr;
  HANDLE process_ = nullptr;
};

struct Line {
  double t;
  std::string text;
};

std::vector<Line> ReadLines(std::istream& in) {
  std::vector<Line> lines;
  std::string text;
  while (std::getline(in, text)) {
    if (text.empty()) continue;
    const nlohmann::json event = nlohmann::json::parse(text, nullptr, false);
    if (event.is_discarded()) continue;
    lines.push_back({event.value("t", 0.0), text});
  }
  return lines;
}

// Both processes' records in time order (the robot's first among equals), its end last.
bool WriteMergedEvents(const std::string& path, const std::string& client_path,
                       const sim::EventRecorder& robot) {
  std::stringstream robot_lines;
  robot.WriteJsonLines(robot_lines);
  std::vector<Line> lines = ReadLines(robot_lines);
  std::optional<Line> end;
  if (!lines.empty()) {
    end = lines.back();
    lines.pop_back();
  }
  std::ifstream client_in(client_path, std::ios::binary);
  for (Line& line : ReadLines(client_in)) lines.push_back(std::move(line));
  std::stable_sort(lines.begin(), lines.end(),
                   [](const Line& a, const Line& b) { return a.t < b.t; });
  if (end) lines.push_back(*end);
  std::ofstream out(path, std::ios::binary);
  for (const Line& line : lines) out << line.text << '\n';
  out.close();
  if (!out) std::cerr << "zorv: cannot write the event stream to " << path << "\n";
  return static_cast<bool>(out);
}

// The robot's load step, then the scenario's operator actions in order; those scripted
// before the load step finished are delivered at once.
void PostStart(EventLoop& loop, Robot& robot, sim::EventRecorder& recorder,
               const sim::Scenario& scenario) {
  loop.PostTask(Duration::zero(), [&loop, &robot, &recorder, &scenario] {
    robot.Load();
    for (const sim::ScenarioEvent& event : scenario.events) {
      if (!IsOperatorAction(event)) continue;
      loop.PostTaskAt(std::max(Seconds(event.at), loop.Now()), [&robot, &recorder, event] {
        RecordOperatorAction(recorder, event);
        if (!DeliverOperatorAction(robot, event)) {
          recorder.Note("No such control or menu item: " + event.target);
        }
      });
    }
  });
}

// A client that goes away mid-run is told to the operator once; the robot goes on.
struct WatchClient {
  EventLoop& loop;
  ClientProcess& client;
  sim::EventRecorder& recorder;

  void Post() {
    loop.PostTask(Seconds(0.5), [this] {
      if (client.Ended()) {
        recorder.Note("The chat client's process has ended.");
        return;
      }
      Post();
    });
  }
};

// Both processes' event streams, merged into one, and the client's own taken away.
bool WriteEvents(const std::string& path, const std::string& client_path,
                 const sim::EventRecorder& recorder) {
  const bool written = WriteMergedEvents(path, client_path, recorder);
  std::error_code ignored;
  std::filesystem::remove(client_path, ignored);
  return written;
}

bool WriteState(const std::string& path, Robot& robot) {
  std::ofstream out(path, std::ios::binary);
  WriteRobotState(robot, out);
  out << "\n";
  // The close flushes: a full disk shows only there.
  out.close();
  if (!out) std::cerr << "zorv: cannot write the state dump to " << path << "\n";
  return static_cast<bool>(out);
}

}  // namespace

int RunClientProcessSimulation(const SimulationOptions& options) {
  std::optional<sim::Scenario> loaded = LoadScenarioOrReport(options.scenario_path, std::cerr);
  if (!loaded) return 2;
  sim::Scenario scenario = std::move(*loaded);
  if (options.seed) scenario.seed = *options.seed;
  Settings settings;
  settings.durable_working_files = false;
  if (!UseDataDir(settings, options.data_dir, std::cerr)) return 1;
  {
    // An output that cannot be written is told before the client starts; the files are
    // written whole at the end (the event stream merged from both processes').
    RunOutputs outputs(options.events_path, options.state_path);
    if (!outputs.Open(std::cerr)) return 1;
  }
  std::optional<std::string> client_events;
  if (options.events_path) client_events = *options.events_path + ".client";

  ClientProcess client;
  if (!client.Start(options, client_events)) return 1;
  DesktopRobot desktop(settings);
  EventLoop& loop = desktop.loop();
  Robot& robot = desktop.robot();
  sim::EventRecorder& recorder = desktop.recorder();
  if (!options.quiet) {
    recorder.set_on_record([](const sim::EventRecorder::Record& record) {
      std::cout << sim::EventRecorder::FormatReadable(record) << "\n" << std::flush;
    });
  }
  ApplyRobotTable(robot, scenario.robot);
  if (!ScenarioTargetsExist(robot, scenario, std::cerr)) {
    client.End();
    return 2;
  }
  PostStart(loop, robot, recorder, scenario);
  WatchClient watch{loop, client, recorder};
  watch.Post();

  InterruptWatch interrupt(loop);
  loop.PostTaskAt(Seconds(scenario.duration), [&] { loop.Quit(); });
  loop.RunUntil(Seconds(scenario.duration));
  recorder.End(interrupt.interrupted() ? interrupt.reason() : robot.ended() ? "exit" : "duration");
  client.End();

  bool written = true;
  if (options.events_path) written &= WriteEvents(*options.events_path, *client_events, recorder);
  if (options.state_path) written &= WriteState(*options.state_path, robot);
  if (!written) return 1;
  return interrupt.interrupted() ? interrupt.exit_code() : 0;
}

#endif

}  // namespace zorv
