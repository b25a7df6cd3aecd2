// The intake of one line of the room's transcript, on a serving robot built on a simulated
// world: never crashes, and one line queues at most one request, in one queue, for the
// member who said it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "client/desktop.h"
#include "forms/headless_front_end.h"
#include "platform/event_loop.h"
#include "platform/settings.h"
#include "robot/robot.h"
#include "server/request_intake.h"
#include "sim/scenario.h"
#include "sim/sim_world.h"

namespace {

constexpr char kScenario[] =
    "[client]\nscreen_name = \"ZorvBot\"\nlatency = 0.05\n"
    "[[member]]\nname = \"Alice\"\n"
    "[[mail]]\nsubject = \"Elvis - live 1977\"\n";

// The robot, loaded and serving, kept for the whole fuzzing run.
struct ServingRobot {
  ServingRobot()
      : world(*zorv::sim::LoadScenarioText(kScenario, "fuzz.toml").scenario, loop),
        desktop{loop, world.window_system(), world.client_library(), front_end, settings},
        robot(desktop) {
    settings.data_dir = std::filesystem::temp_directory_path();
    loop.RunFor(zorv::Seconds(0.5));
    robot.Load();
    robot.server.ServingEnabled = true;
  }

  zorv::Settings settings;
  zorv::EventLoop loop{zorv::ClockKind::kVirtual, settings};
  zorv::HeadlessFrontEnd front_end;
  zorv::sim::SimWorld world;
  zorv::Desktop desktop;
  zorv::Robot robot;
};

int Count(const zorv::ServerWindow& s) {
  return s.List3.ListCount() + s.List4.ListCount() + s.List5.ListCount();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static ServingRobot* const serving = new ServingRobot();  // lives to the process's end
  zorv::ServerWindow& s = serving->robot.server;
  if (size == 0) return 0;

  // The first byte chooses between the raw line and a request line of the usual shape
  // around the rest, so that both the line's framing and the commands get explored.
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string line;
  if (data[0] & 1) {
    line = std::string(rest);
  } else {
    const std::size_t colon = rest.find(':');
    const std::string_view speaker = rest.substr(0, std::min<std::size_t>(colon, 12));
    line = "\r\n" + std::string(speaker) + ":\t!ZorvBot " + std::string(rest.substr(speaker.size()));
  }
  if (data[0] & 2) s.List8.Clear();  // the member may ask for the list again

  const int before = Count(s);
  zorv::TakeChatText(serving->robot.engine, line);
  const int after = Count(s);
  if (after < before || after > before + 1) std::abort();
  if (s.List3.ListCount() > 0 && s.List3.List(s.List3.ListCount() - 1).find(" - SEND ") ==
                                     std::string::npos) {
    std::abort();
  }
  for (zorv::ListBox* list : {&s.List3, &s.List4, &s.List5, &s.List13, &s.List15}) list->Clear();
  return 0;
}
