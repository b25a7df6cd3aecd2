// zorv-client: the simulated chat client and service on real Win32 windows, in a process
// of their own, playing a scenario's members, mails and client events in real time.
//
//   zorv-client SCENARIO.toml [--seed N] [--events FILE] [--quiet] [--ready-event NAME]
//               [--quit-event NAME]
//
// The robot (`zorv simulate --client-process`) starts it with the two event names: it is
// told "ready" once the client's windows are up, and ends the run through "quit". Both
// processes start their clocks at "ready", so that their records have one time base. The
// records are written to the events file as they happen: a client killed mid-run has
// written all it did.
//
// ZORV_CLIENT_FAULT, for the end-to-end checks of a client that fails mid-run: "exit@T"
// ends the process at T seconds of its clock at once, as if it were killed; "hang@T"
// stops its window thread there (no message is handled) until it is told to quit.
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "platform/event_loop.h"
#include "platform/settings.h"
#include "platform/win32/hook_protocol.h"
#include "platform/win32/win32_window_system.h"
#include "sim/hosted_world.h"
#include "sim/scenario.h"

namespace {

struct Arguments {
  std::string scenario;
  std::optional<long> seed;  // overrides the scenario's
  std::optional<std::string> events;
  std::optional<std::string> ready_event;
  std::optional<std::string> quit_event;
  bool quiet = false;
};

std::optional<Arguments> Parse(int argc, char** argv) {
  Arguments args;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::optional<std::string>& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    if (arg == "--seed") {
      std::optional<std::string> text;
      if (!value(text)) return std::nullopt;
      char* end = nullptr;
      args.seed = std::strtol(text->c_str(), &end, 10);
      if (text->empty() || *end != '\0') return std::nullopt;
    } else if (arg == "--events") {
      if (!value(args.events)) return std::nullopt;
    } else if (arg == "--ready-event") {
      if (!value(args.ready_event)) return std::nullopt;
    } else if (arg == "--quit-event") {
      if (!value(args.quit_event)) return std::nullopt;
    } else if (arg == "--quiet") {
      args.quiet = true;
    } else if (args.scenario.empty() && !arg.starts_with("--")) {
      args.scenario = arg;
    } else {
      return std::nullopt;
    }
  }
  if (args.scenario.empty()) return std::nullopt;
  return args;
}

// Told to quit, the client runs as long as the robot does; this much past the scenario's
// end it stops anyway.
constexpr double kQuitMargin = 60;

struct Fault {
  bool hang = false;  // else exit
  double at = 0;
};

std::optional<Fault> ParseFault(const char* text) {
  if (text == nullptr) return std::nullopt;
  const std::string setting = text;
  const std::size_t at = setting.find('@');
  if (at == std::string::npos) return std::nullopt;
  const std::string kind = setting.substr(0, at);
  if (kind != "exit" && kind != "hang") return std::nullopt;
  char* end = nullptr;
  const double seconds = std::strtod(setting.c_str() + at + 1, &end);
  if (end == setting.c_str() + at + 1 || *end != '\0') return std::nullopt;
  if (!std::isfinite(seconds) || seconds < 0) return std::nullopt;  // "exit@nan", "hang@inf"
  return Fault{kind == "hang", seconds};
}

// Answers the robot's member-list requests for the open room, from this process's sink.
bool AnswerMemberRequest(zorv::sim::HostedWorld& world, HWND sink, const COPYDATASTRUCT& cds) {
  using zorv::win32::MemberRequest;
  constexpr std::size_t kProof = zorv::win32::kProofSize;
  if (cds.dwData != zorv::win32::kMemberRequest || cds.cbData < kProof + sizeof(MemberRequest)) {
    return false;
  }
  MemberRequest request;
  std::memcpy(&request, static_cast<const char*>(cds.lpData) + kProof, sizeof request);
  std::string name(request.size == 0 ? 1 : request.size, '\0');
  const int n = world.client().AOLGetList(request.position, name.data(), name.size());
  name.resize(static_cast<std::size_t>(n > 0 ? n : 0));
  zorv::win32::Win32WindowSystem::ReplyToSink(
      reinterpret_cast<HWND>(static_cast<std::uintptr_t>(request.sink)), sink, cds,
      zorv::win32::kMemberReply, name, 2000);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Arguments> args = Parse(argc, argv);
  if (!args) {
    std::cerr << "usage: zorv-client SCENARIO.toml [--seed N] [--events FILE] [--quiet] "
                 "[--ready-event NAME] [--quit-event NAME]\n";
    return 2;
  }
  zorv::sim::ScenarioLoadResult loaded = zorv::sim::LoadScenarioFile(args->scenario);
  if (loaded.error) {
    std::cerr << "zorv-client: bad scenario: " << loaded.error->ToString() << "\n";
    return 2;
  }
  zorv::sim::Scenario scenario = std::move(*loaded.scenario);
  if (args->seed) scenario.seed = *args->seed;

  zorv::Settings settings;
  zorv::EventLoop loop(zorv::ClockKind::kSystem, settings);
  std::ofstream events_out;
  if (args->events) {
    events_out.open(*args->events, std::ios::binary | std::ios::trunc);
    if (!events_out) {
      std::cerr << "zorv-client: cannot write the event stream to " << *args->events << "\n";
      return 1;
    }
  }
  zorv::win32::Win32WindowSystem windows(loop);
  zorv::sim::HostedWorld world(scenario, loop, windows, windows,
                               settings.private_room_link_prefix);
  // What the client did while it was put up, then each record as it is made.
  if (args->events) {
    world.recorder().WriteJsonLines(events_out);
    events_out.flush();
    world.recorder().StreamTo(&events_out);
  }
  world.recorder().set_keep_records(false);
  world.recorder().set_on_record([&](const zorv::sim::EventRecorder::Record& record) {
    if (args->events) events_out.flush();
    if (!args->quiet) {
      std::cout << zorv::sim::EventRecorder::FormatReadable(record) << "\n" << std::flush;
    }
  });
  windows.set_copy_data_handler(
      [&world, &windows](zorv::Hwnd, HWND, const COPYDATASTRUCT& cds) {
        return AnswerMemberRequest(world, windows.sink(), cds);
      });

  HANDLE quit = args->quit_event ? OpenEventA(SYNCHRONIZE, FALSE, args->quit_event->c_str()) : nullptr;
  // Lives as long as the loop: each look posts the next by reference to it.
  std::function<void()> look;
  if (quit != nullptr) {
    // The robot ends the run: looked at a few times a second.
    look = [&] {
      if (WaitForSingleObject(quit, 0) == WAIT_OBJECT_0) {
        loop.Quit();
      } else {
        loop.PostTask(zorv::Seconds(0.1), look);
      }
    };
    loop.PostTask(zorv::Seconds(0.1), look);
  }
  if (const std::optional<Fault> fault = ParseFault(std::getenv("ZORV_CLIENT_FAULT"))) {
    loop.PostTaskAt(zorv::Seconds(fault->at), [&loop, quit, hang = fault->hang] {
      if (!hang) TerminateProcess(GetCurrentProcess(), 3);
      if (quit != nullptr) {
        WaitForSingleObject(quit, INFINITE);
      } else {
        Sleep(INFINITE);
      }
      loop.Quit();
    });
  }
  if (args->ready_event) {
    if (HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, args->ready_event->c_str())) {
      // The robot's clock starts as it sees this: the scenario's times are the same moments
      // in both processes.
      loop.RestartClock();
      SetEvent(ready);
      CloseHandle(ready);
    }
  }

  const double end = scenario.duration + (quit != nullptr ? kQuitMargin : 0);
  loop.PostTaskAt(zorv::Seconds(end), [&] { loop.Quit(); });
  loop.RunUntil(zorv::Seconds(end));
  if (quit != nullptr) CloseHandle(quit);
  if (args->events) {
    world.recorder().StreamTo(nullptr);
    events_out.close();
    if (!events_out) {
      std::cerr << "zorv-client: cannot write the event stream to " << *args->events << "\n";
      return 1;
    }
  }
  return 0;
}
